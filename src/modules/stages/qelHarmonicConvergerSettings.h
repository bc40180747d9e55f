#pragma once

// The harmonic converger record some maker models carry in their parameter blocks: the
// block stores and restores it; no stage reads it.

#include <cstddef>

struct qelHarmonicConvergerSettings {
  float lowpassHz;
  float q;
  float levelDb;
  float drive;
};
static_assert(sizeof(qelHarmonicConvergerSettings) == 16);

// {6500, 0.7, -5, 1.0}.
inline void setDefaultHarmonicConvergerSettings(qelHarmonicConvergerSettings* out) {
  if (out == nullptr) return;
  *out = {6500.0f, 0.7f, -5.0f, 1.0f};
}
