#pragma once

// Sweep settings of the phaser, stored at the start of the swept filter's parameter block.

#include "dsp/filter/qelFilterSettings.h"

#include <cstddef>
#include <cstdint>

struct qelPhaserSettings {
  float fFromFrequency;  // Hz at LFO value 0
  float fToFrequency;    // Hz at LFO value 1
  float fRate;           // LFO frequency, Hz
  float fFeedback;       // factor = min(value, 9.5) * 0.1
  float fDepth;          // wet = value * 0.1
  float fStereoWidth;    // channel 1 lags by value * 0.1 * 0.5 * 6.283185 * 0.5 rad
  int32_t iLinearSweep;  // 2006: LFO value used as it is; otherwise squared
  int32_t iShape;        // 0 sine, 1 ramp
  float fPreDelay;       // ms; above 0 a delay line per channel precedes the stages
  qelFilterSettings colorFilter;
  uint8_t reserved[48];  // rest of the filter slot and spare bytes, carried unread

  static qelPhaserSettings defaults();
};
static_assert(sizeof(qelFilterSettings) == 20);
static_assert(sizeof(qelPhaserSettings) == 104);
static_assert(offsetof(qelPhaserSettings, iLinearSweep) == 24);
static_assert(offsetof(qelPhaserSettings, fPreDelay) == 32);
static_assert(offsetof(qelPhaserSettings, colorFilter) == 36);
static_assert(offsetof(qelPhaserSettings, reserved) == 56);
