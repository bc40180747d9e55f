#pragma once

// Static clipping curve of a diode pair, tabulated in 8192 points over inputs 0..30: linear up to
// the knee a, then a + ln(1 + k (x - a)) / k. Owners read it at the magnitude of their signal.

#include "dsp/lut/qelcAutoLut.h"
#include "dsp/lut/qelcLutTransferFunction.h"
#include "dsp/misc/qelDiodeSettings.h"

template <typename T, int P>
class qelcDiode : public qelcLutTransferFunction<T, P> {
 public:
  static constexpr int kTableSize = 8192;
  static constexpr float kRange = 30.0f;
  static constexpr int kSmoothHalfWidth = 10;

  qelcDiode();
  ~qelcDiode() override = default;

  T transfer(T x) override;

  // Fills the record for diode types 1..11; other types keep the record's floats.
  static void getPresetParams(int type, qelDiodeSettings& settings);

  // Tabulates the curve, optionally normalised and smoothed. The rate is not used. Allocates.
  void setup(T sampleRate, const qelDiodeSettings& settings, bool smooth);

  qelDiodeSettings m_settings;
  qelcAutoLut<kTableSize, 1, T, P> m_lut;
  T m_compression = T(0);     // k
  T m_invCompression = T(1);  // 1 / k, 1 when k is 0
  T m_knee = T(0);            // a
};

extern template class qelcDiode<float, 0>;
extern template class qelcDiode<double, 1>;
