/*
 * Paces and computes a spectrum curve. Each tick lowers a countdown, and when it runs out one
 * analysis passes a block of samples through member buffers that are reused every time, ending in
 * the display curve.
 */
#include "gui/panels/utility/qelAnalyserCycle.h"

#include "framework/qelLog.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kCheckSource = "primitives/qelCrackers";
}

qelAnalyserCycle::qelAnalyserCycle()
    : m_fft(kLength),
      m_window(kLength, qelAlignedBufferPair<float>::kHann),
      m_input(kLength + 8, 0.0f),
      m_spectrum(kLength, 0.0f),
      m_display(kBins, 0.0f),
      m_meanSum(kBins, 0.0f) {}

void qelAnalyserCycle::restartMean() {
  m_iMeanCount = 0;
  std::fill(m_meanSum.begin(), m_meanSum.end(), 0.0f);
}

// An offset of 6 gives the range -102 to -6.
void qelAnalyserCycle::levelRange(float offset, float* low, float* high) {
  *low = -96.0f - offset;
  *high = -offset;
}

qelAnalyserCycle::Cleaned qelAnalyserCycle::clean(float* values, int32_t count) {
  Cleaned c;
  for (int32_t i = 0; i < count; ++i) {
    switch (std::fpclassify(values[i])) {
      case FP_SUBNORMAL: values[i] = 0.0f; ++c.denormals; break;
      case FP_INFINITE: values[i] = 0.5f; ++c.infinities; break;
      case FP_NAN: values[i] = 0.5f; ++c.nans; break;
      default: break;
    }
  }
  if (c.denormals) qelLog(kCheckSource, __LINE__, QEL_LOG_BUG, "Number was denormal (%d values)", c.denormals);
  if (c.infinities) qelLog(kCheckSource, __LINE__, QEL_LOG_BUG, "Number was not finite (%d values)", c.infinities);
  if (c.nans) qelLog(kCheckSource, __LINE__, QEL_LOG_BUG, "Number was NAN (%d values)", c.nans);
  return c;
}

bool qelAnalyserCycle::tick(bool active, bool visible, bool slow, bool buildMean, const Source& source) {
  // While inactive or hidden, each tick resets the count to 15 and leaves it at 14, so nothing
  // runs; after that the fourteenth active, visible tick analyses.
  if (!active || !visible) m_iCountdown = kIdleCountdown;
  --m_iCountdown;
  // The busy flag turns away a tick that arrives from inside source, which would otherwise
  // overwrite the buffers in use.
  if (m_iCountdown > 0 || m_bBusy) return false;
  m_bBusy = true;
  analyse(buildMean, source);
  m_bBusy = false;
  m_iCountdown = slow ? 10 : 1;
  return true;
}

void qelAnalyserCycle::analyse(bool buildMean, const Source& source) {
  const float threshold = std::exp(kFloorDb / kDbPerNeper);
  // With an empty source, or one that writes fewer samples, the rest is analysed as silence.
  std::fill(m_input.begin(), m_input.end(), 0.0f);
  if (source) source(m_input.data(), kLength);
  m_cleaned = clean(m_input.data(), kLength);
  m_window.apply(m_input.data(), m_input.data(), 1, 0);
  m_fft.forward(m_spectrum.data(), m_input.data());
  float* v = m_spectrum.data();
  // The magnitude loop reads the second part of bin j from v[kBins + j], so this slot would
  // otherwise count towards bin 0.
  v[kBins] = 0.0f;  // the Nyquist bin is not shown; bin 0 has no imaginary part
  for (int32_t i = 0; i < kLength; ++i)
    if (std::fpclassify(v[i]) == FP_SUBNORMAL) v[i] = 0.0f;
  for (int32_t j = 0; j < kBins; ++j) {
    const float m = std::sqrt(v[j] * v[j] + v[kBins + j] * v[kBins + j]);
    // Levels overwrite only the lower half, at indexes already read. The threshold is the floor
    // turned back into an amplitude, so a magnitude of 0 gives -192 and never reaches the
    // logarithm.
    v[j] = (m >= threshold) ? kDbPerNeper * std::log(m) : kFloorDb;
  }
  if (buildMean) {
    ++m_iMeanCount;
    const float scale = 1.0f / static_cast<float>(m_iMeanCount);
    for (int32_t j = 0; j < kBins; ++j) {
      // The mean is taken over levels, not amplitudes: -20 and -40 give -30. Turning the mean off
      // keeps the sums, so it resumes from them unless restartMean() clears them.
      m_meanSum[j] += v[j];
      m_display[j] = m_meanSum[j] * scale;
    }
  } else {
    std::copy(v, v + kBins, m_display.begin());
  }
}
