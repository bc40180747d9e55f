// Preparing the Tarn amplifier: every stage set up again from the record at the
// module's rate, the feedback cleared, the knobs and switches replayed.

#include "modules/tarn/amp_brennixTarn.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelStageRate.h"
#include "modules/stages/qelTubeStageSetup.h"

namespace {
namespace pc = qelParamCode;

// The fixed shaping filters (system dB); m_shape5's output gain is linear and follows.
constexpr qelFilterDesign kFixed[] = {
    {0, qelFilterShape::HighShelfCentred, 10000, -3.0f, -0.25f}, {3, qelFilterShape::LowShelfCentred, 19300, -23.3f, 0},
    {4, qelFilterShape::LowShelfCentred, 2, 23.3f, 0},           {9, qelFilterShape::HighShelfCentred, 2700, -1.5f, -1.05f},
    {10, qelFilterShape::HighShelfCentred, 620, 0.9f, 0},        {5, qelFilterShape::HighShelfCentred, 100, -8.0f, 0},
    {6, qelFilterShape::Highpass, 20, 0, -0.6f},
};

// Feedback normaliser of the line's power section.
constexpr double kNfbNormaliser = 4.02;

}  // namespace

template <typename T, int P>
void amp_brennixTarn<T, P>::OnPrepare() {
  QEL_SCOPE(m_line.prepareScope[P == 0 ? 0 : 1]);
  amp_brennixTarnState& s = this->m_state;
  const T fs = qelStageRate(static_cast<T>(this->getSampleRate()));

  m_powerSupply.prepare(fs, s.powerSupply);
  m_signalIO.prepare(fs, s.signalIO);
  qelTubeStageParams* records[kTarnPreampTubes];
  II_qelcTube* stages[kTarnPreampTubes];
  for (int k = 0; k < kTarnPreampTubes; ++k) {
    records[k] = &tubeRecord(k);
    stages[k] = &m_tubes[k];
  }
  qelSetupTubeStages(static_cast<float>(fs), static_cast<float>(m_powerSupply.getDryFactor()), records, stages,
                     kTarnPreampTubes);
  m_power.prepare(fs, {&s.tubeLtpPositive, &s.tubeLtpNegative, &s.tubeOutput, &s.transformer}, m_powerSupply,
                  s.fNfbCoefficient, kNfbNormaliser);

  m_v2aShape.setLowpass(fs, T(2000), static_cast<T>(0.5));
  m_v2aShape.setGainDB(static_cast<T>(-2.4));
  m_tonestack.prepare(fs, s.tonestack);
  m_gainPot.setup(fs, T(1000000), static_cast<T>(1.8e-10), static_cast<T>(qelSafeFloat(s.fRhythmGain) * 0.1f),
                  T(-1), T(-1), 0);
  qelDesignFilters(m_shape, fs, kFixed);
  m_shape[5].setOutputGain(static_cast<T>(0.07021277));

  this->reapplyRows();
  applyChannelVoicing();
}

template void amp_brennixTarn<float, 0>::OnPrepare();
template void amp_brennixTarn<double, 1>::OnPrepare();
