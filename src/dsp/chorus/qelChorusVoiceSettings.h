#pragma once

// Settings of one chorus voice: the first 352 bytes of the chorus block, twice in the flanger's.

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/tonestack/qelTonestackSettings.h"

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
};
static_assert(sizeof(qelChorusVoiceSettings) == 352);
