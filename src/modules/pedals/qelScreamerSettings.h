#pragma once

// The overdrive pedal's stored parameter block (92 bytes, all fields 32-bit little-endian).

#include <cstddef>
#include <cstdint>

struct qelScreamerSettings {
  float fDrive;        // knob 0..10
  float fTone;         // knob 0..10
  float fVolume;       // dB
  int32_t iGermanium;  // switch word: 2006 germanium diodes, anything else silicon
  float fMix;          // percent of the processed signal
  float fBass;         // dB
  float fMid;          // dB
  int32_t reserved[16];
};
static_assert(sizeof(qelScreamerSettings) == 92);
static_assert(offsetof(qelScreamerSettings, fTone) == 4);
static_assert(offsetof(qelScreamerSettings, fVolume) == 8);
static_assert(offsetof(qelScreamerSettings, iGermanium) == 12);
static_assert(offsetof(qelScreamerSettings, fMix) == 16);
static_assert(offsetof(qelScreamerSettings, fBass) == 20);
static_assert(offsetof(qelScreamerSettings, fMid) == 24);
static_assert(offsetof(qelScreamerSettings, reserved) == 28);
