#pragma once

// The graphic equaliser's stored block: one filter record per band (its gain is the
// knob value), a boost and a cut factor per band, a reserved tail.

#include "dsp/filter/qelFilterSettings.h"

#include <cstddef>
#include <cstdint>

struct qelGraphicEqState {
  qelFilterSettingsSlot bands[8];
  float boostScale[8];  // times a knob value of 0 or above
  float cutScale[8];    // times a knob value below 0
  uint8_t reserved[64];
};
static_assert(sizeof(qelGraphicEqState) == 416);
static_assert(offsetof(qelGraphicEqState, boostScale) == 288);
static_assert(offsetof(qelGraphicEqState, cutScale) == 320);
static_assert(offsetof(qelGraphicEqState, reserved) == 352);
