#pragma once

// Gain computer of the simple compressor, the limiter and the generic power-amp stage: a
// soft-knee logarithmic curve tabulated as gain factors over the envelope range 0..20, and an
// envelope smoother whose corner follows a time in milliseconds. Owners keep one per channel.

#include "dsp/lut/qelcAutoLut.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/lut/qelcLutTransferFunction.h"
#include "dsp/misc/qelSimpleCompressorSettings.h"

#include <cmath>

template <typename T, int P>
class qelcSimpleCompressor : public qelcLutTransferFunction<T, P> {
 public:
  static constexpr int kTableSize = 2048;
  static constexpr float kRange = 20.0f;  // detector input bound and table range

  qelcSimpleCompressor();
  ~qelcSimpleCompressor() override = default;

  // x below the knee, a + m ln(1 + k (x - a)) above it.
  T transfer(T x) override;

  // Designs the smoother and rebuilds the gain table. Allocates.
  void setup(T sampleRate, const qelSimpleCompressorSettings& settings, bool reset);
  // Moves the smoother's corner; the table and the envelope stay.
  void setTimeMs(T timeMs);

  // One detector step and the gain for it; the owner multiplies its sample by the result.
  T gainFor(T x) {
    T d = std::abs(x);
    if (!(d < T(kRange))) d = T(kRange);  // NaN reads as the bound, never as an index
    m_envelope = m_smoother.processFirstOrder(d, 0);
    return m_lut.lookup(m_envelope, 0);
  }

  // Gain reduction of the current envelope in the system's decibel, 0 before the first setup.
  double gainReductionDb() const;

  T m_envelope = T(0);        // smoothed input magnitude
  T m_compression = T(0);     // k
  T m_invCompression = T(1);  // 1 / k, 1 when k is 0
  T m_threshold = T(0);       // knee level a, linear
  T m_sampleRate = T(0);
  bool m_bPrepared = false;
  qelcAutoLut<kTableSize, 1, T, P> m_lut;
  qelcGenfilter<T, P> m_smoother;
};

extern template class qelcSimpleCompressor<float, 0>;
extern template class qelcSimpleCompressor<double, 1>;
