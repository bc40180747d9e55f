#pragma once

// The stored record of the spectrum analyser tap: the four display settings its panel
// keeps in the module, so that they travel with presets, and 64 bytes kept for later.

#include <cstddef>
#include <cstdint>

struct qelAnalyzerState {
  float fALinearity;   // the graph's linearity control (kAnalyzerLinearity)
  float fDbOffset;     // dB offset of the graph's scale (kAnalyzerDbOffset)
  int32_t iBuildMean;  // switch word (kAnalyzerMean)
  int32_t iSlow;       // switch word (kAnalyzerSlow)
  uint8_t reserved[64];
};
static_assert(sizeof(qelAnalyzerState) == 80);
static_assert(offsetof(qelAnalyzerState, fDbOffset) == 4);
static_assert(offsetof(qelAnalyzerState, iBuildMean) == 8);
static_assert(offsetof(qelAnalyzerState, iSlow) == 12);
static_assert(offsetof(qelAnalyzerState, reserved) == 16);
