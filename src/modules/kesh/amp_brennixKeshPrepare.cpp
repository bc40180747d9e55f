// Preparing a Kesh model: every stage set up again from the record at the module's
// rate, the feedback taps cleared, then the stored channel, levels, presence and
// resonance applied again through the parameter hook.

#include "modules/kesh/amp_brennixKesh.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelTubeStageSetup.h"

namespace {

namespace pc = qelParamCode;

using S = qelFilterShape;

// The first number of a row is the filter's index, so the order of rows is free: 3 stands before 2
// here, while sample() still runs them 0, 1, 2, 3.
constexpr qelFilterDesign kCleanDesigns[] = {
    {0, S::HighShelfCentred, 580, -4.4f, -1.3f},
    {1, S::HighShelfCentred, 18000, -1.5f, 0},
    {3, S::HighShelfCentred, 10000, -0.3f, 0},
    {2, S::LowShelfCentred, 50, 1, 0},
};

// The fixed interstage filters; 9 follows the gain control, 8's corner the fat switch,
// 13 and 14 play no part.
constexpr qelFilterDesign kInterstageDesigns[] = {
    {0, S::LowShelfCentred, 30, -1.8f, 0},       {1, S::LowShelfCentred, 450, -0.4f, -1.8f},
    {2, S::HighShelfCentred, 70, -1.2f, -1.6f},  {3, S::HighShelfCentred, 550, -2.5f, 0},
    {4, S::HighShelfCentred, 2000, -1.6f, 0},    {5, S::HighShelfCentred, 40, -3.9f, 0},
    {6, S::HighShelfCentred, 160, 5.4f, -1.8f},  {7, S::HighShelfCentred, 9700, 2.7f, 0},
    {10, S::LowShelfCentred, 13000, -3, -1.4f},  {11, S::LowShelfCentred, 1200, -2.2f, 0},
    {12, S::LowShelfCentred, 270, -2, 0},        {15, S::HighShelfCentred, 200, -7.4f, 0},
    {16, S::HighShelfCentred, 4000, -0.9f, 0},   {17, S::HighShelfCentred, 25, -3, 0},
    {18, S::LowShelfCentred, 25, 6, -0.5f},      {19, S::HighShelfCentred, 90, -0.3f, -1.1f},
    {8, S::Highpass, 1000, 0, 0},
};

// The feedback normaliser's constant of this line.
constexpr double kFeedbackScale = 1.5;

}  // namespace

template <typename T, int P, typename Line>
void amp_brennixKesh<T, P, Line>::OnPrepare() {
  QEL_SCOPE(Line::kPrepareScope[P == 0 ? 0 : 1]);
  qelKeshParams& s = this->m_state;
  const float fs = qelStageRate(this->getSampleRate());
  const T rate = static_cast<T>(fs);

  m_signalIO.prepare(rate, s.signalIO);
  m_noiseGate.prepare(fs, s.noiseGate);
  // The supply has to be prepared before the tubes and the transformer, since both setups take a
  // factor from it.
  m_powerSupply.prepare(rate, s.powerSupply);
  II_qelcTube* const stages[kThreeChannelTubes] = {m_tubes[0], m_tubes[1], m_tubes[2], m_tubes[3], m_tubes[4],
                                                   m_tubes[5], m_tubes[6], m_tubes[7], m_tubes[8]};
  qelSetupTubeStages(fs, static_cast<float>(m_powerSupply.getDryFactor()), s.tubes, stages, kThreeChannelTubes);
  // The inverter's halves are joined only after both have been set up as single stages.
  m_tubeLtpPositive.setupLongTailPair(&m_tubeLtpNegative, T(16000));

  m_tonestacks[kAmpClean].prepare(rate, s.tonestackClean);
  m_tonestacks[kAmpCrunch].prepare(rate, s.tonestackCrunch);
  m_tonestacks[kAmpDrive].prepare(rate, s.tonestackUltra);
  qelDesignFilters(m_cleanFilters, rate, kCleanDesigns);
  // The table has no row for filter 9, and the corner it gives filter 8 is provisional.
  // applyControls sets both, at the latest when a drive channel is selected.
  qelDesignFilters(m_interstage, rate, kInterstageDesigns);
  m_transformer.setup(rate, s.transformer, false, static_cast<float>(m_powerSupply.getInfluence()));

  // The stage gains come from the tubes, so this must follow their setup.
  m_feedbackFactor = qelLongTailFeedbackFactor(m_tubeOutput.getStageGain(), m_tubeLtpPositive.getStageGain(),
                                               m_tubeLtpNegative.getStageGain(), kFeedbackScale, s.nfbAmount);
  // Without this the first sample would receive feedback left over from before the prepare.
  m_feedbackTap[0] = m_feedbackTap[1] = T(0);
  m_presenceSplit.setup(rate, T(39000), static_cast<T>(1.33e-7), static_cast<T>(0.5), T(4700), T(-1), 1);
  m_cleanGainSplit.setup(rate, T(1000000), static_cast<T>(1e-10), T(1), T(-1), T(-1), 0);
  // The corner of 1000 and the gain of 0 are provisional; reapplying the resonance code below
  // replaces both through setResonance.
  m_resonanceFilter.setLowShelf(rate, T(1000), T(0), static_cast<T>(0.5));

  // Stored values are reapplied after the stages are set up, since a later setup would overwrite
  // what they derive.
  m_channels.reapply(&s, [this](int32_t code, bool) { this->reapply(code); });
  // This code is answered by the output level row, so it ends in the kOutputGain case.
  this->reapply(pc::kPowerOutput);
  this->reapply(pc::kPowerDrive);
  this->reapply(pc::kAmpPresence);
  this->reapply(pc::kAmpResonance);
  // The fat code is not among those reapplied by name above. This call sets its corner, and also
  // redesigns filter 9, whose coefficients depend on the new rate.
  applyControls();
}

// OnPrepare has its body here, so each line of the model needs it instantiated here.
#define QEL_KESH_PREPARE(T, P, L) template void amp_brennixKesh<T, P, L>::OnPrepare()
QEL_KESH_INSTANTIATE(QEL_KESH_PREPARE);
