#pragma once

// The cabinet module's parameter block as presets, bank programs and module parameter
// files store it: little-endian, no gaps. Switch words hold 2006 (on) or 0.

#include <cstddef>
#include <cstdint>

struct qelCabinetSettings {
  uint8_t szImpulseFile[1024];  // impulse name, UTF-32BE, zero-filled, at most 255 characters
  int32_t iRelativePath;        // on: the name is relative to the impulse folder
  int32_t iForceDownsampling;   // on: the convolution runs at half the module rate
  int32_t iHiRes;               // on: trim at -48 dB instead of -32 dB
  float fBass;                  // bass shelf gain, dB
  float fTreble;                // treble shelf gain, dB
  float fTypeA;                 // speaker stress A
  float fTypeB;                 // speaker stress B
  uint8_t reserved1[16];        // carried through presets, never read
  int32_t iSpare1;
  int32_t iSpare2;
  float fBassFrequency;         // bass shelf corner, Hz
  float fTrebleFrequency;       // treble shelf corner, Hz
  float fSpareFrequency1;       // repaired at preparation, otherwise unused
  float fSpareFrequency2;
  uint8_t reserved2[40];        // carried through presets, never read
};

static_assert(sizeof(qelCabinetSettings) == 1132);
static_assert(offsetof(qelCabinetSettings, iRelativePath) == 1024);
static_assert(offsetof(qelCabinetSettings, iForceDownsampling) == 1028);
static_assert(offsetof(qelCabinetSettings, iHiRes) == 1032);
static_assert(offsetof(qelCabinetSettings, fBass) == 1036);
static_assert(offsetof(qelCabinetSettings, fTreble) == 1040);
static_assert(offsetof(qelCabinetSettings, fTypeA) == 1044);
static_assert(offsetof(qelCabinetSettings, fTypeB) == 1048);
static_assert(offsetof(qelCabinetSettings, reserved1) == 1052);
static_assert(offsetof(qelCabinetSettings, iSpare1) == 1068);
static_assert(offsetof(qelCabinetSettings, fBassFrequency) == 1076);
static_assert(offsetof(qelCabinetSettings, fSpareFrequency2) == 1088);
static_assert(offsetof(qelCabinetSettings, reserved2) == 1092);
