#pragma once

// The head both character reverbs store first: length, wet share and predelay, then the
// three character filters that shape the tank's output.

#include "dsp/filter/qelFilterSettings.h"

#include <cstddef>

struct qelTankHead {
  float length;    // ms, 0..3000
  float wet;       // percent
  float predelay;  // ms, 0..100
  qelFilterSettingsSlot character[3];
};
static_assert(sizeof(qelTankHead) == 120);
static_assert(offsetof(qelTankHead, character) == 12);
