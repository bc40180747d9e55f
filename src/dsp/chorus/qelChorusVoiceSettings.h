#pragma once

// Settings of one chorus voice: the first 352 bytes of the chorus block, twice in the flanger's.

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/tonestack/qelTonestackSettings.h"

#include <cstddef>
#include <cstdint>

struct qelChorusVoiceSettings {
  float speed;       // LFO rate knob 0..10
  float depth;       // modulation depth knob 0..10
  float feedback;    // feedback knob 0..10
  float delay;       // base delay, ms
  float lineLength;  // delay-line length, ms
  float width;       // phase offset of the second voice 0..10
  float mix;         // dry/wet 0..100
  float coloring;    // share of the filtered wet signal 0..10
  qelFilterSettingsSlot colorFilter1;
  qelFilterSettingsSlot colorFilter2;
  qelFilterSettingsSlot colorFilter3;
  qelTonestackSettings tonestackRecord;
  uint8_t spare[64];

  // The chorus module's default voice: its filter records set, the tone-stack record zero.
  static qelChorusVoiceSettings defaults();
};
static_assert(sizeof(qelChorusVoiceSettings) == 352);
static_assert(offsetof(qelChorusVoiceSettings, lineLength) == 16);
static_assert(offsetof(qelChorusVoiceSettings, colorFilter1) == 32);
static_assert(offsetof(qelChorusVoiceSettings, colorFilter2) == 68);
static_assert(offsetof(qelChorusVoiceSettings, colorFilter3) == 104);
static_assert(offsetof(qelChorusVoiceSettings, tonestackRecord) == 140);
static_assert(offsetof(qelChorusVoiceSettings, spare) == 288);
