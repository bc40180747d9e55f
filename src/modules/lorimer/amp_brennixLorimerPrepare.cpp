// Preparing the Lorimer amplifier: every stage and filter set up again from the record
// at the module's rate, the feedback taps cleared, the spring reverb's convolver kept,
// and the stored controls applied again through the parameter hook.

#include "modules/lorimer/amp_brennixLorimer.h"

#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelTubeRecordGuard.h"

#include <cmath>

namespace {

template <int P>
const char* prepareScope() {
  return P == 0 ? "amp_brennixLorimer<float, 0>::OnPrepare" : "amp_brennixLorimer<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
void amp_brennixLorimer<T, P>::designFilters(T fs) {
  const qelFilterDesign table[] = {
      {kNfb, qelFilterShape::LowShelfCentred, 280, static_cast<float>(8.656 * std::log(0.3125)), 0},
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
  QEL_SCOPE(prepareScope<P>());
  qelLorimerParams& s = this->m_state;
  const float fs = qelStageRate(this->getSampleRate());

  m_signalIO.prepare(static_cast<T>(fs), s.signalIO);
  m_powerSupply.prepare(static_cast<T>(fs), s.powerSupply);
  qelTubeStageParams* records[] = {&s.tubeV1A, &s.tubeV1B, &s.tubeV2A, &s.tubeV2B,
                                   &s.tubeV3A, &s.tubeV3B, &s.tubeOutput};
  for (qelTubeStageParams* t : records) {
    t->fSupplyScale = static_cast<float>(m_powerSupply.getDryFactor());
    qelGuardTubeRecord(*t);
  }
  qelcTube3<T, P>* stages[] = {&m_tubeV1A, &m_tubeV1B, &m_tubeV2A, &m_tubeV2B, &m_tubeV3A, &m_tubeV3B, &m_tubeOutput};
  for (size_t k = 0; k < std::size(stages); ++k) static_cast<II_qelcTube&>(*stages[k]).setup(fs, records[k]);

  T p = m_tubeOutput.getStageGain() * m_tubeV3B.getStageGain() * T(2) * m_tubeV3A.getStageGain();
  if (!(p != T(0)) || std::isnan(p)) p = T(1);
  m_feedbackFactor = T(1) / p * static_cast<T>(0.9) * static_cast<T>(0.75) * static_cast<T>(qelSafeFloat(s.nfbAmount));
  m_feedbackTap[0] = m_feedbackTap[1] = T(0);

  m_tonestack.prepare(static_cast<T>(fs), s.tonestack);
  m_transformer.setup(static_cast<T>(fs), s.transformer, false, static_cast<float>(m_powerSupply.getInfluence()));
  designFilters(static_cast<T>(fs));
  m_reverb.prepare(fs, s.reverb, this->getEngine());

  this->setFloat(106, qelSafeFloat(s.cleanGain));
  this->setFloat(107, qelSafeFloat(s.preGain));
  this->setFloat(250, qelSafeFloat(s.postGain));
  this->setBool(4, qelIsOn(s.cleanOn));
  this->setBool(180, qelIsOn(s.boostOn));
  this->setFloat(248, qelSafeFloat(s.outputLevel));
  this->setFloat(162, 10.0f * qelSafeFloat(s.reverb.fMix));
}

template void amp_brennixLorimer<float, 0>::OnPrepare();
template void amp_brennixLorimer<double, 1>::OnPrepare();
template void amp_brennixLorimer<float, 0>::designFilters(float);
template void amp_brennixLorimer<double, 1>::designFilters(double);
