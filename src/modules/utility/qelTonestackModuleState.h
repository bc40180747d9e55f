#pragma once

// The stored record of the tone stack module: the stack's control record (controls,
// stack type and the fields the stack reads beyond them), then 64 bytes kept for later.

#include "dsp/tonestack/qelTonestackSettings.h"

#include <cstddef>
#include <cstdint>

struct qelTonestackModuleState {
  qelTonestackSettings tonestack;  // bass, mid, treble (kBass, kMid, kTreble), fourth control, type
  uint8_t reserved[64];
};
static_assert(sizeof(qelTonestackModuleState) == 212);
static_assert(offsetof(qelTonestackModuleState, reserved) == 148);
static_assert(offsetof(qelTonestackSettings, fMid) == 4);
static_assert(offsetof(qelTonestackSettings, fTreble) == 8);
static_assert(offsetof(qelTonestackSettings, fReserved) == 12);
