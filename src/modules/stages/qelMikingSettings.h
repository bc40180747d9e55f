#pragma once

// How a modelled cabinet is miked.

#include <cstddef>
#include <cstdint>

inline constexpr int32_t QEL_MIKE_MODELS = 20;

struct qelMikingSettings {
  float distance;  // inches x 20 / 100
  float position;  // 0 at the cone .. 1 at the speaker's edge
  float angle;     // radians between the two virtual microphones in stereo
  int32_t on;      // non-zero: a microphone is set
  int32_t model;   // 0..19 while on; kept as it was while off
};
static_assert(sizeof(qelMikingSettings) == 20);
static_assert(offsetof(qelMikingSettings, on) == 12);
static_assert(offsetof(qelMikingSettings, model) == 16);
