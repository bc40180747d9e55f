#pragma once

// Output-transformer settings as the models keep them in their parameter blocks (stored in presets).

#include <cstddef>
#include <cstdint>

struct qelTransformerSettings {
  int32_t iMatching;          // matching integer n (M = 3000 n); 0 bypasses; -1 when fMatching is used
  float fPrimaryHighpassHz;   // primary winding's high-pass corner
  float fSecondaryLowpassHz;  // secondary winding's low-pass corner
  float fDirectContribution;  // share of the signal that bypasses the core
  float fMatching;            // matching coefficient c (M = 9000 e^(6 (c - 0.5))); -1 when unused
  float fFluxLeakage;         // flux integrator leak per sample at 44.1 kHz; 0 means 0.0003
};
static_assert(sizeof(qelTransformerSettings) == 24);
static_assert(offsetof(qelTransformerSettings, fPrimaryHighpassHz) == 4);
static_assert(offsetof(qelTransformerSettings, fDirectContribution) == 12);
static_assert(offsetof(qelTransformerSettings, fFluxLeakage) == 20);
