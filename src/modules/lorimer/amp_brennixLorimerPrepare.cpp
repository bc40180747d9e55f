// Preparing the Lorimer amplifier: every stage and filter set up again from the record
// at the module's rate, the feedback taps cleared, the spring reverb's convolver kept,
// and the stored controls applied again through the parameter hook.

#include "modules/lorimer/amp_brennixLorimer.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelStageRate.h"

#include <cmath>
#include <utility>

namespace pc = qelParamCode;

// Designs the fixed filters, one row per slot of m_filters. A new one needs an enumerator before
// kFixedFilters, which sizes the array, and a row here. The filters that follow the clean and pre
// gain knobs are absent, because paramStored designs them.
template <typename T, int P>
void amp_brennixLorimer<T, P>::designFilters(T fs) {
  const qelFilterDesign table[] = {
      {kNfb, qelFilterShape::LowShelfCentred, 280, static_cast<float>(QEL_DB_FACTOR * std::log(0.3125)), 0},
      {kDryC, qelFilterShape::HighShelf, 2200, -1.75f, -9},
      {kV2A, qelFilterShape::LowShelfCentred, 850, -2.5f, -2.7f},
      {kV2BA, qelFilterShape::HighShelfCentred, 580, -4.4f, -39.5f},
      {kCleanB, qelFilterShape::LowShelfCentred, 150, -1, 0},
      {kCleanA, qelFilterShape::HighShelfCentred, 1850, -5, 0},
      {kDryA, qelFilterShape::HighShelfCentred, 1000, -1, 0.3f},
      {kDryB, qelFilterShape::HighShelfCentred, 6500, -1.6f, 0},
      {kMixA, qelFilterShape::LowShelfCentred, 5000, -10, 0},
      {kMixB, qelFilterShape::LowShelfCentred, 550, -1.4f, 0},
      {kMixC, qelFilterShape::LowShelfCentred, 15, 5, -0.1f},
      {kV1B, qelFilterShape::LowShelfCentred, 300, -0.7f, 0.4f},
      {kGainA, qelFilterShape::HighShelfCentred, 800, -1.6f, -0.5f},
      {kGainB, qelFilterShape::HighShelfCentred, 200, 0.8f, 0},
      {kV2BB, qelFilterShape::HighShelfCentred, 7000, -3.3f, 0},
  };
  qelDesignFilters(m_filters, fs, table);
}

template <typename T, int P>
void amp_brennixLorimer<T, P>::OnPrepare() {
  QEL_SCOPE(m_line.prepareScope[P == 0 ? 0 : 1]);
  qelLorimerParams& s = this->m_state;
  const float fs = qelStageRate(this->getSampleRate());

  // Every record takes the supply's dry factor, also those of the stages the preamp
  // alone does not run.
  m_power.prepare(static_cast<T>(fs), s.signalIO, s.powerSupply);
  m_power.coupleTubes({&s.tubeV1A, &s.tubeV1B, &s.tubeV2A, &s.tubeV2B, &s.tubeV3A, &s.tubeV3B, &s.tubeOutput});
  // Order matters: the preamp sets up the first five entries only, so V3B and the output stage
  // have to stay last.
  const std::pair<qelcTube3<T, P>*, qelTubeStageParams*> tubes[] = {
      {&m_tubeV1A, &s.tubeV1A}, {&m_tubeV1B, &s.tubeV1B}, {&m_tubeV2A, &s.tubeV2A},      {&m_tubeV2B, &s.tubeV2B},
      {&m_tubeV3A, &s.tubeV3A}, {&m_tubeV3B, &s.tubeV3B}, {&m_tubeOutput, &s.tubeOutput}};
  const size_t running = m_line.powerSection ? std::size(tubes) : 5;  // the preamp ends at V3A
  // The records have just received the dry factor from coupleTubes, so setup has to follow it.
  for (size_t k = 0; k < running; ++k) static_cast<II_qelcTube&>(*tubes[k].first).setup(fs, tubes[k].second);

  if (m_line.powerSection) {
    // Scales the feedback by the inverse of the gain of the stages, read once setup has run on the
    // tubes. A product of 1000 gives 0.9 * 0.75 / 1000 = 0.000675 before the record's coefficient.
    T p = m_tubeOutput.getStageGain() * m_tubeV3B.getStageGain() * T(2) * m_tubeV3A.getStageGain();
    // A zero product fails p != 0, but NaN passes it and needs its own test; both fall back to 1,
    // so neither reaches the reciprocal.
    if (!(p != T(0)) || std::isnan(p)) p = T(1);
    m_feedbackFactor = T(1) / p * static_cast<T>(0.9) * static_cast<T>(0.75) *
                       static_cast<T>(qelHeldFeedbackCoefficient(s.nfbAmount));
    // The signal path reads the tap before writing it, so an old value would leak into the first
    // sample.
    m_feedbackTap[0] = m_feedbackTap[1] = T(0);
    m_power.prepareTransformer(static_cast<T>(fs), s.transformer);
  }

  m_tonestack.prepare(static_cast<T>(fs), s.tonestack);
  designFilters(static_cast<T>(fs));
  m_reverb.prepare(fs, s.reverb, this->getEngine());

  // Comes last: the hook sets controls on the tone stack and reverb prepared above, and redesigns
  // the knob filters for the new rate.
  this->reapplyRows();
}

template void amp_brennixLorimer<float, 0>::OnPrepare();
template void amp_brennixLorimer<double, 1>::OnPrepare();
template void amp_brennixLorimer<float, 0>::designFilters(float);
template void amp_brennixLorimer<double, 1>::designFilters(double);
