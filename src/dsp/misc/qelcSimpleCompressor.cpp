/*
 * Prepares the gain table and envelope smoother that gainFor uses for each sample. setup tabulates
 * the level curve through transfer, then divides it by the input level, so a lookup yields a
 * factor rather than a level. setTimeMs changes just the smoother and needs no rebuild.
 */
#include "dsp/misc/qelcSimpleCompressor.h"

#include "framework/qelNumeric.h"

template <typename T, int P>
qelcSimpleCompressor<T, P>::qelcSimpleCompressor() : m_smoother(1, T(44100)) {}

template <typename T, int P>
T qelcSimpleCompressor<T, P>::transfer(T x) {
  if (x <= m_threshold) return x;
  return static_cast<T>(m_threshold + m_invCompression * std::log(T(1) + m_compression * (x - m_threshold)));
}

template <typename T, int P>
void qelcSimpleCompressor<T, P>::setup(T fs, const qelSimpleCompressorSettings& s, bool reset) {
  m_sampleRate = fs;
  if (reset) m_envelope = T(0);
  m_smoother.setLowpass(fs, T(1), T(0.5f));
  const float time = qelSafeFloat(s.fTimeMs);
  // 50 ms gives 20 Hz; a time of zero or less falls back to 100 Hz.
  const T cornerHz = time > 0.0f ? T(1000) / static_cast<T>(time) : T(100);
  m_smoother.setFrequency(cornerHz);

  // A negative k (from a stored block) would take the logarithm of a negative number
  // above the knee: it acts as 1, the least a compression setting stores.
  const float stored = qelSafeFloat(s.fCompression);
  const T k = static_cast<T>(stored < 0.0f ? 1.0f : stored);
  m_compression = k;
  m_invCompression = k != T(0) ? T(1) / k : T(1);
  m_threshold = static_cast<T>(static_cast<float>(qelDbToLinear(qelSafeFloat(s.fThresholdDb))));

  m_lut.build(T(0), T(kRange), this, false, 0);
  // Gain factors: the curve over its abscissa, 1 at x = 0.
  T* row = m_lut.m_pRowTable[0];
  // Must equal the spacing build used, so that row[j] is divided by its own x. With a = 1 and k =
  // 1, j = 1024 is x = 10: (1 + ln 10) / 10, about 0.33.
  const T step = T(kRange) / T(kTableSize);
  row[0] = T(1);
  for (int j = 1; j < kTableSize; ++j) row[j] = row[j] / (static_cast<T>(j) * step);
  // The end slopes still describe the undivided curve until this refresh.
  m_lut.scaleRow(0, T(1));
  m_bPrepared = true;
}

template <typename T, int P>
void qelcSimpleCompressor<T, P>::setTimeMs(T timeMs) {
  // 10 ms gives 100 Hz, the corner setup also falls back to.
  if (!(timeMs > T(0)) && !std::isnan(timeMs)) timeMs = T(10);
  m_smoother.setFrequency(T(1000) / timeMs);
}

template <typename T, int P>
double qelcSimpleCompressor<T, P>::gainReductionDb() const {
  // Before setup the table's row pointer is null and must not be read.
  if (!m_bPrepared) return 0.0;
  const T g = m_lut.lookup(m_envelope, 0);
  return qelLinearToDb(static_cast<float>(g));
}

template class qelcSimpleCompressor<float, 0>;
template class qelcSimpleCompressor<double, 1>;
