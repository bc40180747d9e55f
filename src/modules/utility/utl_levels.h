#pragma once

// The level meter: one level adjust and one peak for both channels.

#include "modules/utility/qelcLevelMeter.h"

#include <vector>

template <typename T, int P>
class utl_levels : public qelcLevelMeter<T, P, qelLevelMeterTraits<1>> {
  using qelcLevelMeter<T, P, qelLevelMeterTraits<1>>::qelcLevelMeter;
};

// Appends the record of "utl_levels" (category 6, "Tools").
void utl_levels_register(std::vector<MODULE_CORE_INFO>& cores);
