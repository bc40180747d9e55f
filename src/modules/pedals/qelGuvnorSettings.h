#pragma once

// The distortion pedal's stored parameter block (404 bytes, all fields 32-bit little-endian).

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/tonestack/qelTonestackSettings.h"

#include <cstddef>
#include <cstdint>

struct qelGuvnorSettings {
  qelFilterSettingsSlot preShape;      // Tweak page "Stage 1 pre-shape filter"
  float fGain;                         // knob 0..10
  qelFilterSettingsSlot gainLowpass;   // applied at preparation only
  qelFilterSettingsSlot gainHighpass;  // applied at preparation only
  qelFilterSettingsSlot postFilter;    // Tweak page "Post filter"
  qelFilterSettingsSlot spareFilter;   // stored, used by no stage
  qelTonestackSettings tonestack;      // Tweak page "Tonestack"; bass, mid and treble knobs
  float fLevel;                        // dB
  float fMix;                          // percent of the processed signal
  int32_t reserved[16];
};
static_assert(sizeof(qelTonestackSettings) == 148);
static_assert(sizeof(qelGuvnorSettings) == 404);
static_assert(offsetof(qelGuvnorSettings, fGain) == 36);
static_assert(offsetof(qelGuvnorSettings, gainLowpass) == 40);
static_assert(offsetof(qelGuvnorSettings, gainHighpass) == 76);
static_assert(offsetof(qelGuvnorSettings, postFilter) == 112);
static_assert(offsetof(qelGuvnorSettings, spareFilter) == 148);
static_assert(offsetof(qelGuvnorSettings, tonestack) == 184);
static_assert(offsetof(qelGuvnorSettings, fLevel) == 332);
static_assert(offsetof(qelGuvnorSettings, fMix) == 336);
static_assert(offsetof(qelGuvnorSettings, reserved) == 340);
