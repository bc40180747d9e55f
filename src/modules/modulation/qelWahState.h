#pragma once

// The wah's stored block: the two sweep corners, control mode and response, one Amount
// per mode, overtones, mix and a reserved tail.

#include <cstddef>
#include <cstdint>

struct qelWahState {
  float minFrequency;  // Hz at sweep position 0
  float minQ;          // knob 0..10
  float maxFrequency;  // Hz at sweep position 1
  float maxQ;
  int32_t controlMode;   // 0 BPM, 1 MIDI, 2 SMART, 3 AUTO
  int32_t responseType;  // 0 low-pass, 1 band-pass, 2 high-pass
  float amountBpm;
  float amountMidi;  // pedal position 0..10
  float amountSmart;
  float amountAuto;
  float overtones;  // 0..10
  float mix;        // percent
  uint8_t reserved[64];
};
static_assert(sizeof(qelWahState) == 112);
static_assert(offsetof(qelWahState, controlMode) == 16);
static_assert(offsetof(qelWahState, amountBpm) == 24);
static_assert(offsetof(qelWahState, overtones) == 40);
static_assert(offsetof(qelWahState, reserved) == 48);
