#pragma once

// Tone-stack controls and type as owners keep them in their parameter blocks (stored in presets).

#include <cstddef>
#include <cstdint>

struct qelTonestackSettings {
  float fBass;           // 0..10
  float fMid;            // 0..10
  float fTreble;         // 0..10
  float fReserved;       // owners may write a value; the stack ignores it
  int32_t iType;         // stack type id
  int32_t iReservedSwitch;
  float fReserved2;
  uint8_t reserved[120];
};
static_assert(sizeof(qelTonestackSettings) == 148);
static_assert(offsetof(qelTonestackSettings, iType) == 16);
static_assert(offsetof(qelTonestackSettings, reserved) == 28);

// One RC section: a high-pass part (R1, C1; absent when C1 is 0) and a low-pass part (R2, C2;
// absent when C2 is 0) with a linear output gain.
struct qelTonestackSection {
  float fR1;
  float fC1;
  float fR2;
  float fC2;
  float fGain;
};
static_assert(sizeof(qelTonestackSection) == 20);
