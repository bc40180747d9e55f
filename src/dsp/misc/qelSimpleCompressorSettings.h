#pragma once

// The first three floats of the simple compressor's and the limiter's parameter blocks.

struct qelSimpleCompressorSettings {
  float fThresholdDb;  // knee level in dB
  float fCompression;  // k, per unit of linear amplitude
  float fTimeMs;       // smoothing time; corner = 1000 / time Hz
};
static_assert(sizeof(qelSimpleCompressorSettings) == 12);
