// Preparing the Fenmore amplifier: every stage set up again from the record at the
// module's rate, the fixed filters of both paths designed, the feedback cleared, then
// the output level, the rhythm switches and the channel replayed.

#include "modules/fenmore/amp_brennixFenmore.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelTubeStageSetup.h"

namespace {
namespace pc = qelParamCode;

// Each row names its filter by enum index. Four filters are left out: kRhythmHighpass4600 is
// designed separately in OnPrepare, and the crunch shelf, crunch top shelf and bright shelf get
// their designs from updateRhythmVoicing, because they depend on the switches.
constexpr qelFilterDesign kFixed[] = {
    {kRhythmShelf680, qelFilterShape::LowShelfCentred, 680, -3.2f, -2.8f},
    {kLeadShelf30, qelFilterShape::LowShelfCentred, 30, 7.0f, 0},
    {kLeadShelf220, qelFilterShape::LowShelfCentred, 220, 5.2f, 0},
    {kLeadShelf3000, qelFilterShape::HighShelfCentred, 3000, 4.0f, -30.7f},
    {kRhythmShelf3800, qelFilterShape::HighShelfCentred, 3800, -4.0f, 0},
    {kLeadShelf4300, qelFilterShape::HighShelfCentred, 4300, -1.7f, 0},
    {kLeadShelf300, qelFilterShape::LowShelfCentred, 300, -0.7f, 0.2f},
    {kLeadShelf470, qelFilterShape::HighShelfCentred, 470, -3.8f, 0},
    {kLeadShelf600, qelFilterShape::LowShelfCentred, 600, 1.2f, 0},
    {kHighpass20, qelFilterShape::Highpass, 20, 0, 0},
    {kRhythmShelf180, qelFilterShape::HighShelfCentred, 180, -10.2f, -14.5f},
    {kRhythmHighpass170, qelFilterShape::Highpass, 170, 0, 0},
    {kRhythmShelf200, qelFilterShape::HighShelfCentred, 200, -1.5f, 0.2f},
    {kRhythmShelf5600, qelFilterShape::HighShelfCentred, 5600, -1.3f, 0},
    {kLowpass11500, qelFilterShape::Lowpass, 11500, 0, 0},
    {kLeadShelf240, qelFilterShape::HighShelfCentred, 240, 1.2f, 0},
    {kLeadShelf2740, qelFilterShape::HighShelfCentred, 2740, -1.0f, 0},
    {kLeadLowpass2000, qelFilterShape::Lowpass, 2000, 0, -2.5f},
    {kLeadShelf19300, qelFilterShape::LowShelfCentred, 19300, -15.3f, 0},
    {kLeadShelf2, qelFilterShape::LowShelfCentred, 2, 23.3f, 0},
    {kLeadShelf2700, qelFilterShape::HighShelfCentred, 2700, -1.5f, -1.05f},
    {kLeadShelf620, qelFilterShape::HighShelfCentred, 620, 0.9f, 0},
    // The lead gain's high-pass starts at its full-gain corner, 1 / (2 pi 470 pF 500 kOhm).
    {kLeadGainHighpass, qelFilterShape::Highpass, 677.2551f, 0, 0},
};

// Feedback normaliser of the model's power section.
constexpr double kNfbNormaliser = 6.0;

}  // namespace

// Everything here derives from the record and the rate, so it can run again after either changes.
// Stage set-up comes first and the replay of the rows last, because the replay adjusts objects
// that must already be set up.
template <typename T, int P>
void amp_brennixFenmore<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "amp_brennixFenmore<float, 0>::OnPrepare" : "amp_brennixFenmore<double, 1>::OnPrepare");
  qelFenmoreParams& s = this->m_state;
  const T fs = qelStageRate(static_cast<T>(this->getSampleRate()));

  // The supply comes first: its dry factor goes into the tube set-up, and the power section is
  // prepared with the supply itself.
  m_powerSupply.prepare(fs, s.powerSupply);
  m_signalIO.prepare(fs, s.signalIO);
  // Two parallel arrays, filled with the same index, so that each stage is set up from its own
  // record.
  qelTubeStageParams* records[kFenmorePreampTubes];
  II_qelcTube* stages[kFenmorePreampTubes];
  for (int k = 0; k < kFenmorePreampTubes; ++k) {
    records[k] = &tubeRecord(k);
    stages[k] = &m_tubes[k];
  }
  qelSetupTubeStages(static_cast<float>(fs), static_cast<float>(m_powerSupply.getDryFactor()), records, stages,
                     kFenmorePreampTubes);
  m_power.prepare(fs, {&s.tubeLtpPositive, &s.tubeLtpNegative, &s.tubeOutput, &s.transformer}, m_powerSupply,
                  s.nfbAmount, kNfbNormaliser);

  // Must precede the replay: setLeadGain only moves the corner of a high-pass that is designed
  // here.
  qelDesignFilters(m_filters, fs, kFixed);
  // A third-order high-pass whose level is mixed back (the type-11 design).
  m_filters[kRhythmHighpass4600].setHighpassMix(fs, T(4600), T(-15), static_cast<T>(0.5));
  m_tonestackLead.prepare(fs, s.tonestackLead);
  m_tonestackRhythm.prepare(fs, s.tonestackRhythm);
  // A starting state with a linear position, so a knob at 5 gives 0.5. The replayed switches run
  // updateRhythmVoicing, which sets the network up again with the tapered position and with 1 MOhm
  // or 22 kOhm, depending on crunch.
  m_rhythmGainPot.setup(fs, T(1000000), static_cast<T>(6.8e-11), static_cast<T>(0.1f * qelSafeFloat(s.rhythmPre)),
                        T(-1), T(-1), 0);

  // The per-channel knobs are replayed for the selected channel; the other channel's post gain
  // follows when paramStored handles a switch to it.
  this->reapplyRows();
}

// The class instantiation in amp_brennixFenmore.cpp covers only members defined there, and the
// header's extern template declarations suppress implicit ones, so OnPrepare is instantiated here
// for both precisions.
template void amp_brennixFenmore<float, 0>::OnPrepare();
template void amp_brennixFenmore<double, 1>::OnPrepare();
