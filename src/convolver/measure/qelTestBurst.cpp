/*
 * Generates the two test bursts sample by sample, with the length, phase step and decay computed
 * by small helpers that callers can also use to predict a burst's dimensions. Unusable lengths end
 * as empty vectors.
 */
#include "convolver/measure/qelTestBurst.h"

#include "framework/qelNumeric.h"

#include <cmath>

namespace {

float phaseStep(float frequency, float fs) { return (frequency + frequency) * 3.1415927f / fs; }

int32_t sampleCount(float value) {
  // A count beyond what a run can hold, or not a number, gives an empty burst.
  return value >= 0.0f && value < 1.0e8f ? static_cast<int32_t>(value) : 0;
}

}  // namespace

int32_t qelTestBurst::sineLength(float frequency, float periods, float fs) { return sampleCount(periods * fs / frequency); }

int32_t qelTestBurst::transientLength(float analysisMs, float fs) { return sampleCount(analysisMs * fs / 1000.0f); }

float qelTestBurst::halvingInterval(float transientMs, float fs) { return transientMs * fs / 2000.0f; }

// The factor is the interval-th root of one half: 10 ms at 48000 halves every 240 samples, giving
// about 0.99712 per sample.
float qelTestBurst::decayFactor(float transientMs, float fs) {
  return static_cast<float>(std::exp(std::log(0.5) / static_cast<double>(halvingInterval(transientMs, fs))));
}

std::vector<float> qelTestBurst::sine(float frequency, float levelDb, float periods, float fs) {
  std::vector<float> out(static_cast<size_t>(sineLength(frequency, periods, fs)));
  const float w = phaseStep(frequency, fs);
  const float a = static_cast<float>(qelDbToLinear(levelDb));
  float phase = 0.0f;
  for (float& v : out) {
    v = static_cast<float>(std::sin(static_cast<double>(phase))) * a;
    phase += w;
  }
  return out;
}

std::vector<float> qelTestBurst::transient(float frequency, float levelDb, float transientMs, float analysisMs, float fs) {
  const int32_t n = transientLength(analysisMs, fs);
  std::vector<float> out(static_cast<size_t>(n));
  const float w = phaseStep(frequency, fs);
  const float d = decayFactor(transientMs, fs);
  float a = static_cast<float>(qelDbToLinear(levelDb));
  float phase = 0.0f;
  const float start = 0.25f * static_cast<float>(n);
  for (int32_t i = 0; i < n; ++i) {
    // Phase and amplitude do not advance during the silence, so the tone begins at phase 0 with
    // full amplitude. With 960 samples, it begins at index 240.
    if (static_cast<float>(i) < start) continue;
    out[static_cast<size_t>(i)] = a * static_cast<float>(std::sin(static_cast<double>(phase)));
    phase += w;
    a *= d;
  }
  return out;
}
