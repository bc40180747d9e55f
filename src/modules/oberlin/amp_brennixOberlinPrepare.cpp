// Preparing the Oberlin amplifier: every stage set up again from the record at the
// module's rate, the feedback taps cleared, then the stored channel and levels applied
// again through the parameter hook.

#include "modules/oberlin/amp_brennixOberlin.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelTubeStageSetup.h"

namespace {

namespace pc = qelParamCode;

// The fixed interstage filters; 10 to 12 follow the channel (applyControls).
constexpr qelFilterDesign kInterstageDesigns[] = {
    {0, qelFilterShape::Lowpass, 70000, 0, -0.4f},
    {1, qelFilterShape::HighShelf, 8000, -1, -6.5f},
    {2, qelFilterShape::LowShelf, 80, -2, 0},
    {3, qelFilterShape::LowShelf, 350, -4, 0.5f},
    {4, qelFilterShape::LowShelf, 60, 6, 0},
    {5, qelFilterShape::LowShelf, 560, 1, 0},
    {6, qelFilterShape::LowShelf, 80, -1.5f, 0},
    {7, qelFilterShape::LowShelf, 2500, -2.5f, 0},
    {8, qelFilterShape::LowShelf, 530, 1.5f, 0},
    {9, qelFilterShape::Lowpass, 1700, 0, -7},
    {13, qelFilterShape::LowShelf, 1150, -2.2f, -2.8f},
    {14, qelFilterShape::LowShelf, 250, 0.6f, 0},
    {15, qelFilterShape::Highpass, 18, 0, 0},
    {16, qelFilterShape::HighShelf, 14000, 4, 0},
    {17, qelFilterShape::HighShelf, 6000, -4, 0.8f},
    {18, qelFilterShape::LowShelf, 2500, -4.4f, -4.3f},
    {19, qelFilterShape::HighShelf, 11000, -7, 0},
    {20, qelFilterShape::HighShelf, 220, -5.4f, 0},
    {21, qelFilterShape::HighShelf, 2500, 2, -7},
};

// The feedback normaliser's constant of this model.
constexpr double kFeedbackScale = 4.5;

}  // namespace

template <typename T, int P>
void amp_brennixOberlin<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "amp_brennixOberlin<float, 0>::OnPrepare" : "amp_brennixOberlin<double, 1>::OnPrepare");
  qelOberlinParams& s = this->m_state;
  const float fs = qelStageRate(this->getSampleRate());
  const T rate = static_cast<T>(fs);

  m_signalIO.prepare(rate, s.signalIO);
  m_diodeGate.prepare(fs, s.diodeGate);
  // Comes before the tubes and the transformer, whose setup below reads the supply's dry factor
  // and influence.
  m_powerSupply.prepare(rate, s.powerSupply);
  // Same order as the tube records in s.tubes, since stages and records are paired by position.
  II_qelcTube* const stages[kThreeChannelTubes] = {&m_tubeV1A, &m_tubeV1B, &m_tubeV2A,
                                                   &m_tubeV2B, &m_tubeV3A, &m_tubeV3B,
                                                   &m_tubeLtpPositive, &m_tubeLtpNegative, &m_tubeOutput};
  qelSetupTubeStages(fs, static_cast<float>(m_powerSupply.getDryFactor()), s.tubes, stages, kThreeChannelTubes);
  // Joins the two inverter halves, so both must have been set up by the call above.
  m_tubeLtpPositive.setupLongTailPair(&m_tubeLtpNegative, T(16000));

  m_tonestacks[kAmpClean].prepare(rate, s.tonestackClean);
  m_tonestacks[kAmpCrunch].prepare(rate, s.tonestackCrunch);
  m_tonestacks[kAmpDrive].prepare(rate, s.tonestackLead);
  m_transformer.setup(rate, s.transformer, false, static_cast<float>(m_powerSupply.getInfluence()));
  // Designs 19 of the 22 filters. Slots 10 to 12 depend on the channel and are left to
  // applyControls.
  qelDesignFilters(m_interstage, rate, kInterstageDesigns);

  // Built from the stage gains of the output tube and both inverter halves, so it has to follow
  // the tube setup and be recomputed whenever that runs again.
  m_feedbackFactor = qelLongTailFeedbackFactor(m_tubeOutput.getStageGain(), m_tubeLtpPositive.getStageGain(),
                                               m_tubeLtpNegative.getStageGain(), kFeedbackScale, s.nfbAmount);
  // Drops the signal held from before the prepare, which would otherwise be fed back into the
  // first new samples.
  m_feedbackTap[0] = m_feedbackTap[1] = T(0);
  m_cleanGainSplit.setup(rate, T(1470000), static_cast<T>(1.8e-10), T(1), T(-1), T(-1), 0);

  // Each code comes back through paramStored, which writes the channel's value and runs
  // applyControls, so the tone stacks must already be prepared.
  m_channels.reapply(&s, [this](int32_t code, bool) { this->reapply(code); });
  this->reapply(pc::kPowerOutput);
  this->reapply(pc::kPowerDrive);
  // The calls above may have run this on a partly reapplied record; the last run leaves the gains
  // and filters computed from the complete one.
  applyControls();
}

// The class instantiations are made where this definition is not visible, so OnPrepare needs its
// own for both sample types.
template void amp_brennixOberlin<float, 0>::OnPrepare();
template void amp_brennixOberlin<double, 1>::OnPrepare();
