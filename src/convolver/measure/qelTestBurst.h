#pragma once

// The oscilloscope's sine burst and the transient view's decaying tone burst, in single
// precision as they are plotted.

#include <cstdint>
#include <vector>

class qelTestBurst {
 public:
  // trunc(periods * fs / frequency) samples of sin(phase) * exp(level / 8.656) from phase 0.
  static std::vector<float> sine(float frequency, float levelDb, float periods, float fs);
  // trunc(analysisMs * fs / 1000) samples: the first quarter silent, then a tone from phase 0
  // whose amplitude halves every transientMs / 2.
  static std::vector<float> transient(float frequency, float levelDb, float transientMs, float analysisMs, float fs);
  static int32_t sineLength(float frequency, float periods, float fs);
  static int32_t transientLength(float analysisMs, float fs);
  // Halving interval in samples and the decay factor per sample.
  static float halvingInterval(float transientMs, float fs);
  static float decayFactor(float transientMs, float fs);
};
