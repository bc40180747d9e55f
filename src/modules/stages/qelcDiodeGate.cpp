/*
 * Computes the gate's coefficients from its settings: a table with one low-pass per millivolt of
 * envelope, the detector's attack and release sections, and the detector's scale. The per-sample
 * code only looks these up, so a changed setting takes effect through another prepare.
 */
#include "modules/stages/qelcDiodeGate.h"

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelInterpolateBreakpoints.h"
#include "framework/qelNumeric.h"
#include "modules/stages/qelStageRate.h"

#include <algorithm>
#include <cstring>

void setDefaultDiodeGateSettings(qelDiodeGateSettings* out) {
  if (out == nullptr) return;
  out->resistance = 1680000.0f;
  out->potResistance = 1000000.0f;
  out->noiseControl = 0.0f;
  out->capacitance = 1e-9f;
  out->detectorGain = 0.0f;
  out->attackFrequency = 1000.0f;
  out->releaseFrequency = 10.0f;
  out->loadTrim = 0.0f;
}

template <typename T, int P>
double qelcDiodeGate<T, P>::diodeResistance(double v) {
  static constexpr qelBreakpoint kCurve[] = {{0.04f, 12000000.0f}, {0.06f, 8000000.0f}, {0.1f, 4500000.0f},
                                             {0.2f, 1000000.0f},   {0.3f, 150000.0f},   {0.45f, 10000.0f}};
  return qelInterpolateBreakpoints(kCurve, static_cast<float>(v));
}

namespace {

// The first-order section of the filter stage's third-order low-pass at (fs, f, Q 0.5)
// with output gain g.
template <typename T, int P, typename S>
void lowpassSection(qelcGenfilter<T, P>& design, T fs, T f, T g, S& out) {
  design.setLowpass(fs, f, T(0.5));
  design.setOutputGain(g);
  // The caller reuses one design object, so the coefficients are copied out before the next call
  // overwrites them.
  out.a = design.foPole;
  out.b0 = design.foGain;
  out.b1 = design.foZero;
}

}  // namespace

template <typename T, int P>
void qelcDiodeGate<T, P>::prepare(float fs, const qelDiodeGateSettings& settings) {
  // setNoiseControl passes the gate's own copy, and memcpy must not be given overlapping memory.
  if (&settings != &m_settings) std::memcpy(&m_settings, &settings, sizeof m_settings);
  m_sampleRate = qelStageRate(fs);
  const T rate = static_cast<T>(m_sampleRate);
  // The floor keeps the corner's divisor below above zero.
  const double c = std::max(static_cast<double>(qelSafeFloat(settings.capacitance)), 1e-12);
  const double r1 = qelSafeFloat(settings.resistance);
  const double rp = qelSafeFloat(settings.potResistance);
  const double n = std::min(std::max(static_cast<double>(qelSafeFloat(settings.noiseControl)) * 0.1, 0.0), 1.0);
  // The knob's 0 to 10 becomes n from 0 to 1, and the pot follows 0.05^(2(1 - n)): of 1 megohm, 10
  // leaves all, 5 leaves 50 kilohm and 0 leaves 2.5 kilohm.
  const double rpot = rp * std::exp(2.0 * std::log(0.05) * (1.0 - n));
  const double rsh = qelParallelOf(rpot, r1);
  const double rload = r1 * std::exp(static_cast<double>(qelSafeFloat(settings.loadTrim)) / QEL_DB_FACTOR);
  qelcGenfilter<T, P> design;
  for (int i = 0; i < kSections; ++i) {
    // Entry i stands for i millivolts. With the default parts and the knob at 10, entry 40 has a
    // diode of 12 megohm, so r is about 596 kilohm, the corner about 267 Hz and the gain about
    // 0.74. More voltage lowers r, which raises both.
    const double rd = diodeResistance(0.001 * i);
    const double r = qelParallelOf(rd, rsh);
    const double fc = 1.0 / (6.283185 * std::max(r, 1e-12) * c);
    const double t = rload / (r + rload);
    lowpassSection(design, rate, static_cast<T>(fc), static_cast<T>(t), m_section[i]);
  }
  lowpassSection(design, rate, static_cast<T>(qelSafeFloat(settings.releaseFrequency)), T(1), m_release);
  lowpassSection(design, rate, static_cast<T>(qelSafeFloat(settings.attackFrequency)), T(1), m_attack);
  // The factor 1000 puts the envelope in the table's millivolt steps: at a detector gain of 0, a
  // steady side-chain level of 0.1 settles around entry 100.
  m_detectorScale = static_cast<float>(1000.0 * std::exp(static_cast<double>(qelSafeFloat(settings.detectorGain)) / QEL_DB_FACTOR));
}

template class qelcDiodeGate<float, 0>;
template class qelcDiodeGate<double, 1>;
