#pragma once

// One program curve of the Bode comparison: the signal a probe recorded.

#include "framework/qelAlignedBuffer.h"

#include <wx/string.h>

#include <cstdint>

struct qelBodeCurve {
  qelAlignedBuffer<double> samples;  // count values
  int32_t count = 0;
  wxString name;
  wxString xUnit;
  float xMaximum = 0;
};
