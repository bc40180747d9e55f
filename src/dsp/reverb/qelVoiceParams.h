#pragma once

// Set-up words of the modulated reverb voice, built by the owner on the spot (never stored).

#include <cstdint>

struct qelVoiceParams {
  float fRate;   // oscillator rate, Hz
  float fDepth;  // depth word; the sweep is derived from it
  int32_t reserved[6];
};
static_assert(sizeof(qelVoiceParams) == 32);
