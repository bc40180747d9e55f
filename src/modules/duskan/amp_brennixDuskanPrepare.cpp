// Preparing the Duskan amplifier: every stage set up again from the record at the
// module's rate, the feedback state cleared, the reverb's convolver kept.

#include "modules/duskan/amp_brennixDuskan.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/duskan/qelDuskanPresence.h"
#include "modules/stages/qelFilterDesign.h"
#include "modules/stages/qelPowerSection.h"
#include "modules/stages/qelStageRate.h"

namespace {
namespace pc = qelParamCode;

// The fixed voicing filters: what runs is their first-order section.
constexpr qelFilterDesign kVoicingDesigns[] = {
    {0, qelFilterShape::HighShelfCentred, 270, -0.8f, -0.2f},
    {1, qelFilterShape::HighShelfCentred, 2800, -1.0f, 0},
    {2, qelFilterShape::HighShelfCentred, 400, -2.2f, -2.395f},
    {3, qelFilterShape::HighShelfCentred, 750, -0.9f, 0},
    {4, qelFilterShape::HighShelfCentred, 10, -3.0f, 0},
    {5, qelFilterShape::HighShelfCentred, 3600, -0.65f, 0},
    {6, qelFilterShape::HighShelfCentred, 2700, -5.9f, -6.73f},
    {7, qelFilterShape::Highpass, 35, 0, 0},
    {8, qelFilterShape::Lowpass, 7300, 0, 0},
    {9, qelFilterShape::Highpass, 480, 0, 0},
    {10, qelFilterShape::Lowpass, 2000, 0, -3.25f},
    {11, qelFilterShape::HighShelfCentred, 950, 4.4f, -6.15f},
    {12, qelFilterShape::Highpass, 150, 0, 0},
    {13, qelFilterShape::LowShelfCentred, 150, 0.4f, 0},
    {14, qelFilterShape::HighShelfCentred, 15, 6.5f, 0},
    {15, qelFilterShape::HighShelfCentred, 4000, -0.4f, 0},
    {16, qelFilterShape::HighShelfCentred, 9000, 1.8f, 0},
    {17, qelFilterShape::LowShelfCentred, 120, 0.65f, 0},
    {18, qelFilterShape::LowShelfCentred, 65, 3.3f, 0},
    {20, qelFilterShape::HighShelfCentred, 130, 2.8f, -0.9f},
    {21, qelFilterShape::LowShelfCentred, 575, -1.0f, 0},
    {22, qelFilterShape::LowShelfCentred, 180, 1.0f, 0},
};

}  // namespace

// Designs the filters that no control changes. The table leaves out 23 to 25, which updateControls
// sets for the lead channel. The shelf between the diode gate and V2B is a separate member and is
// designed on its own.
template <typename T, int P, typename Forms>
void amp_brennixDuskan<T, P, Forms>::designVoicing(T fs) {
  qelDesignFilters(m_voicing, fs, kVoicingDesigns);
  m_postGateFilter.setHighShelfCentred(fs, T(6000), T(-6), static_cast<T>(0.5));
}

// The order matters: tube records, tube stages, the feedback factor taken from their gains, and
// the stored controls at the end, since those act on stages already set up for the new rate.
template <typename T, int P, typename Forms>
void amp_brennixDuskan<T, P, Forms>::OnPrepare() {
  QEL_SCOPE(m_line.prepareScope[P == 0 ? 0 : 1]);
  qelDuskanState& s = this->m_state;
  auto rate = [this] { return qelStageRate(this->getSampleRate()); };

  m_power.prepare(static_cast<T>(rate()), s.signalIO, s.powerSupply);
  m_diodeGate.prepare(rate(), s.diodeGate);

  // The supply's coupling goes into every tube record before the stages read them.
  m_power.coupleTubes(s.tubes, kDuskanTubes);
  // Each stage is given its entry in the record by address; m_tubes starts at V1B No Cap, hence
  // the index one lower.
  static_cast<II_qelcTube&>(m_tubeV1A).setup(rate(), &s.tubes[kDuskanV1A]);
  for (int k = kDuskanV1BNoCap; k < kDuskanTubes; ++k)
    static_cast<II_qelcTube&>(m_tubes[k - 1]).setup(rate(), &s.tubes[k]);

  m_reverb.prepare(rate(), s.reverb, this->getEngine());
  m_cleanTonestack.prepare(static_cast<T>(rate()), s.cleanTonestack);
  m_leadTonestack.prepare(static_cast<T>(rate()), s.leadTonestack);

  // The preamp alone sets up its last three stages for their pages only.
  if (m_line.powerSection) {
    m_power.prepareTransformer(static_cast<T>(rate()), s.transformer);
    // The gains are known only after the setups above. V3A, V3B and the output stage are the ones
    // inside the feedback loop, so their product goes into the factor.
    const T g5 = m_tubes[kDuskanV3A - 1].getStageGain();
    const T g6 = m_tubes[kDuskanV3B - 1].getStageGain();
    const T g7 = m_tubes[kDuskanOutput - 1].getStageGain();
    m_nfbFactor = static_cast<T>(qelFeedbackFactor(8.0, 6.5, static_cast<double>(g7 * g5 * g6), s.nfbDepth,
                                                   s.nfbCoefficient));
    // Without this, the first sample after a prepare would be fed back output from before it.
    m_nfbState[0] = m_nfbState[1] = T(0);
    // Loaded ahead of reapplyRows, which then puts the stored presence and resonance positions
    // into it.
    qelLoadDuskanPresence(m_presence, static_cast<T>(rate()));
  }

  // Must precede updateControls, which sets the split's position from the clean gain.
  m_cleanGainSplit.setup(static_cast<T>(rate()), T(1000000), static_cast<T>(270e-12), T(1), T(-1), T(-1), 0);
  designVoicing(static_cast<T>(rate()));

  this->reapplyRows();
  // Brings the selected channel in line with the new rate whichever rows were applied before; on
  // the lead channel this also designs filters 23 to 25, which designVoicing leaves alone.
  updateControls();
}

// The class instantiations in amp_brennixDuskan.cpp do not see these bodies, so both members are
// instantiated here for each of the four combinations.
template void amp_brennixDuskan<float, 0>::OnPrepare();
template void amp_brennixDuskan<float, 0>::designVoicing(float);
template void amp_brennixDuskan<double, 1>::OnPrepare();
template void amp_brennixDuskan<double, 1>::designVoicing(double);
template void amp_brennixDuskan<float, 0, qelDuskanPreForms>::OnPrepare();
template void amp_brennixDuskan<float, 0, qelDuskanPreForms>::designVoicing(float);
template void amp_brennixDuskan<double, 1, qelDuskanPreForms>::OnPrepare();
template void amp_brennixDuskan<double, 1, qelDuskanPreForms>::designVoicing(double);
