// Preparing the Duskan amplifier: every stage set up again from the record at the
// module's rate, the feedback state cleared, the reverb's convolver kept.

#include "modules/duskan/amp_brennixDuskan.h"

#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/duskan/qelDuskanPresence.h"
#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelStageRate.h"

namespace {

// The fixed voicing filters: what runs is their first-order section.
enum class Design { HighShelf, LowShelf, Highpass, Lowpass };
struct Voicing {
  int index;
  Design design;
  float frequency;
  float gainDb;      // shelves only
  float outputGain;  // dB after the design; 0 leaves it
};
constexpr Voicing kVoicingDesigns[] = {
    {0, Design::HighShelf, 270, -0.8f, -0.2f},    {1, Design::HighShelf, 2800, -1.0f, 0},
    {2, Design::HighShelf, 400, -2.2f, -2.395f},  {3, Design::HighShelf, 750, -0.9f, 0},
    {4, Design::HighShelf, 10, -3.0f, 0},         {5, Design::HighShelf, 3600, -0.65f, 0},
    {6, Design::HighShelf, 2700, -5.9f, -6.73f},  {7, Design::Highpass, 35, 0, 0},
    {8, Design::Lowpass, 7300, 0, 0},             {9, Design::Highpass, 480, 0, 0},
    {10, Design::Lowpass, 2000, 0, -3.25f},       {11, Design::HighShelf, 950, 4.4f, -6.15f},
    {12, Design::Highpass, 150, 0, 0},            {13, Design::LowShelf, 150, 0.4f, 0},
    {14, Design::HighShelf, 15, 6.5f, 0},         {15, Design::HighShelf, 4000, -0.4f, 0},
    {16, Design::HighShelf, 9000, 1.8f, 0},       {17, Design::LowShelf, 120, 0.65f, 0},
    {18, Design::LowShelf, 65, 3.3f, 0},          {20, Design::HighShelf, 130, 2.8f, -0.9f},
    {21, Design::LowShelf, 575, -1.0f, 0},        {22, Design::LowShelf, 180, 1.0f, 0},
};

template <typename T, int P>
void design(qelcGenfilter<T, P>& f, T fs, const Voicing& v) {
  const T half = static_cast<T>(0.5);
  const T freq = static_cast<T>(v.frequency);
  const T gain = static_cast<T>(v.gainDb);
  switch (v.design) {
    case Design::HighShelf: f.setHighShelfCentred(fs, freq, gain, half); break;
    case Design::LowShelf: f.setLowShelfCentred(fs, freq, gain, half); break;
    case Design::Highpass: f.setHighpass(fs, freq, half); break;
    case Design::Lowpass: f.setLowpass(fs, freq, half); break;
  }
  if (v.outputGain != 0.0f) f.setGainDB(static_cast<T>(v.outputGain));
}

}  // namespace

template <typename T, int P>
void amp_brennixDuskan<T, P>::designVoicing(T fs) {
  for (const Voicing& v : kVoicingDesigns) design(m_voicing[v.index], fs, v);
  m_postGateFilter.setHighShelfCentred(fs, T(6000), T(-6), static_cast<T>(0.5));
}

template <typename T, int P>
void amp_brennixDuskan<T, P>::OnPrepare() {
  QEL_SCOPE(m_line.prepareScope[P == 0 ? 0 : 1]);
  qelDuskanState& s = this->m_state;
  auto rate = [this] { return qelStageRate(this->getSampleRate()); };

  m_power.prepare(static_cast<T>(rate()), s.signalIO, s.powerSupply);
  m_diodeGate.prepare(rate(), s.diodeGate);

  // The supply's coupling goes into every tube record before the stages read them.
  m_power.coupleTubes(s.tubes, kDuskanTubes);
  static_cast<II_qelcTube&>(m_tubeV1A).setup(rate(), &s.tubes[kDuskanV1A]);
  for (int k = kDuskanV1BNoCap; k < kDuskanTubes; ++k)
    static_cast<II_qelcTube&>(m_tubes[k - 1]).setup(rate(), &s.tubes[k]);

  m_reverb.prepare(rate(), s.reverb, this->getEngine());
  m_cleanTonestack.prepare(static_cast<T>(rate()), s.cleanTonestack);
  m_leadTonestack.prepare(static_cast<T>(rate()), s.leadTonestack);

  // The preamp alone sets up its last three stages for their pages only.
  if (m_line.powerSection) {
    m_power.prepareTransformer(static_cast<T>(rate()), s.transformer);
    const T g5 = m_tubes[kDuskanV3A - 1].getStageGain();
    const T g6 = m_tubes[kDuskanV3B - 1].getStageGain();
    const T g7 = m_tubes[kDuskanOutput - 1].getStageGain();
    m_nfbFactor = static_cast<T>(qelFeedbackFactor(8.0, 6.5, static_cast<double>(g7 * g5 * g6), s.nfbDepth,
                                                   s.nfbCoefficient));
    m_nfbState[0] = m_nfbState[1] = T(0);
    qelLoadDuskanPresence(m_presence, static_cast<T>(rate()));
  }

  m_cleanGainSplit.setup(static_cast<T>(rate()), T(1000000), static_cast<T>(270e-12), T(1), T(-1), T(-1), 0);
  designVoicing(static_cast<T>(rate()));

  this->setFloat(248, qelSafeFloat(s.outputLevel));
  this->setFloat(162, 10.0f * qelSafeFloat(s.reverb.fMix));
  if (m_line.powerSection) {
    this->setFloat(247, qelSafeFloat(s.presence));
    this->setFloat(261, qelSafeFloat(s.resonance));
  }
  updateControls();
}

template void amp_brennixDuskan<float, 0>::OnPrepare();
template void amp_brennixDuskan<double, 1>::OnPrepare();
template void amp_brennixDuskan<float, 0>::designVoicing(float);
template void amp_brennixDuskan<double, 1>::designVoicing(double);
