#pragma once

// The stereo level meter: a level adjust and a peak for each channel, so the learn
// function can bring each channel's peak to 0 dB on its own.

#include "modules/utility/qelcLevelMeter.h"

#include <vector>

template <typename T, int P>
class utl_stereo_levels : public qelcLevelMeter<T, P, qelLevelMeterTraits<2>> {
  using qelcLevelMeter<T, P, qelLevelMeterTraits<2>>::qelcLevelMeter;
};

// Appends the record of "utl_stereo_levels" (category 6, "Tools").
void utl_stereo_levels_register(std::vector<MODULE_CORE_INFO>& cores);
