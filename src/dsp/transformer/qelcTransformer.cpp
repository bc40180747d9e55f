#include "dsp/transformer/qelcTransformer.h"

#include "framework/qelLog.h"
#include "framework/qelNumeric.h"

#include <cmath>

template <typename T, int P>
qelcTransformer<T, P>::qelcTransformer()
    : m_highpass20(1, T(44100)),
      m_highpass20x2(1, T(44100)),
      m_lowpassHalf(1, T(44100)),
      m_lowpass375(1, T(44100)),
      m_primaryHighpass(1, T(44100)),
      m_secondaryLowpass(1, T(44100)) {}

template <typename T, int P>
T qelcTransformer<T, P>::transfer(T x) {
  const T scaled = x * m_fInvMatching;
  return static_cast<T>(m_fMatching * static_cast<T>(std::atan(static_cast<double>(scaled))));
}

template <typename T, int P>
void qelcTransformer<T, P>::setup(T fs, const qelTransformerSettings& s, bool singleEnded, float level) {
  m_fLevel = static_cast<T>(level);

  float leakage = s.fFluxLeakage;
  leakage = qelSafeFloat(leakage) == 0.0f ? 0.0003f : qelSafeFloat(leakage);
  // Stored values beyond any editor's range: a leak outside 0..1 and a negative corner
  // have no meaning, a coefficient far above 1 overflows the matching factor, and a direct
  // share outside 0..1 (of the signal that bypasses the core) has no meaning either and, far
  // beyond it, makes a power section's feedback loop grow without bound.
  leakage = std::fmin(std::fmax(leakage, 0.0f), 1.0f);
  const float r = 1.0f - leakage;

  m_diffint.setup(fs, T(10), T(20000));
  m_diffint.m_leak = static_cast<T>(std::pow(static_cast<double>(r), 44100.0 / static_cast<double>(fs)));
  m_diffint2x.setup(T(2) * fs, T(10), T(20000));
  m_diffint2x.m_leak = static_cast<T>(std::pow(static_cast<double>(r), 44100.0 / (2.0 * static_cast<double>(fs))));

  m_primaryHighpass.setHighpass(fs, static_cast<T>(std::fmax(qelSafeFloat(s.fPrimaryHighpassHz), 0.0f)), T(0.5f));
  m_secondaryLowpass.setLowpass(fs, static_cast<T>(qelSafeFloat(s.fSecondaryLowpassHz)), T(1.5f));
  m_lowpassHalf.setLowpass(fs, T(0.5f) * fs, T(0.7f));
  m_lowpass375.setLowpass(fs, T(0.75f) * T(0.5f) * fs, T(0.7f));

  m_bBypass = s.iMatching == 0;

  // A coefficient that is zero, denormal or a finite non-positive number means "use the integer".
  float matching;
  const float c = std::fmin(qelSafeFloat(s.fMatching), 4.0f);
  if (c == 0.0f || (std::isfinite(s.fMatching) && s.fMatching <= 0.0f)) {
    QEL_LOG(QEL_LOG_VERBOSE, "Using old matching integer");
    matching = static_cast<float>(s.iMatching) * 3000.0f;
  } else {
    QEL_LOG(QEL_LOG_VERBOSE, "Using new matching coefficient");
    matching = 9000.0f * std::exp((c - 0.5f) * 6.0f);
  }
  m_fMatching = static_cast<T>(singleEnded ? matching * 20.0f : matching);
  m_fInvMatching = m_fMatching != T(0) ? T(1) / m_fMatching : T(1);

  m_lut.build(T(0), T(8) * m_fMatching, this, false, 0);

  m_highpass20.setHighpass(fs, T(20), T(0.5f));
  m_highpass20x2.setHighpass(T(2) * fs, T(20), T(0.5f));
  m_fDirect = static_cast<T>(std::fmin(std::fmax(qelSafeFloat(s.fDirectContribution), 0.0f), 1.0f));
}

template class qelcTransformer<float, 0>;
template class qelcTransformer<double, 1>;
