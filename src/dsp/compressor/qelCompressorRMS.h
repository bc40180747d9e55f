#pragma once

// The RMS compressor core the compressor modules hold by value.

#include "dsp/compressor/SimpleCompRms.h"

template <typename T, int P>
class qelCompressorRMS : public SimpleCompRms<T, P> {};
