// What the Duskan amplifier's switches and codes reach in its path: the front of the
// clean channel against a reference built from copies of its prepared stages, which
// stages each switch setting plays, the tone-stack codes, and the reverb sum with the
// reverb off.

#include "qelDuskanTestKit.h"

#include "engine/qelParamCodes.h"

#include <functional>
#include <memory>

namespace {

namespace pc = qelParamCode;

constexpr float kRate = 44100.0f;

// The amplifier with its protected stages in view and in reach.
template <typename T, int P>
struct AmpProbe : amp_brennixDuskan<T, P> {
  using amp_brennixDuskan<T, P>::amp_brennixDuskan;
  using amp_brennixDuskan<T, P>::front;
  const qelcSignalIO<T, P>& signalIO() const { return this->m_power.m_signalIO; }
  const qelcTonestack<T, P>& cleanTonestack() const { return this->m_cleanTonestack; }
  qelcSignalSplit<T, P>& cleanGainSplit() { return this->m_cleanGainSplit; }
  qelcGenfilter<T, P>& voicingFilter(int k) { return this->m_voicing[k]; }
  T& cleanGainFactorRef() { return this->m_cleanGainFactor; }
  bool bright() const { return this->m_bBright; }
  bool gainBoost() const { return this->m_bGainBoost; }
};

template <typename T, int P>
using Rig = qelDuskanRig<T, P, AmpProbe>;

// The clean channel from the input to the grid of V1B without the volume network:
// filter 22's output.
template <typename T, int P>
class CleanFront {
 public:
  explicit CleanFront(AmpProbe<T, P>& m) : m_io(m.signalIO()), m_stack(m.cleanTonestack()) {
    static_cast<II_qelcTube&>(m_v1a).setup(kRate, &m.state().tubes[kDuskanV1A]);
    for (int k : {0, 13, 21, 22}) m_f[k] = m.voicing(k);
  }
  T filter22(T x, int c) {
    const T a = m_io.processInput(x, c);
    const T t = static_cast<T>(m_v1a.process(static_cast<double>(0.95f) * static_cast<double>(a), 1.0, c));
    T u = m_f[0].processFirstOrder(t, c);
    u = m_stack.process(static_cast<T>(0.465f) * u, c);
    return m_f[22].processFirstOrder(m_f[21].processFirstOrder(m_f[13].processFirstOrder(u, c), c), c);
  }

 private:
  qelcSignalIO<T, P> m_io;
  qelcTonestack<T, P> m_stack;
  qelcTube3<double, 1> m_v1a;
  qelcGenfilter<T, P> m_f[26];
};

// Clean channel, bright off: V1B gets 4 times filter 22's output times the gain pot
// factor (1 at gain 10, 0.0225 at gain 0).
template <typename T, int P>
void expectCleanFrontWithoutBright() {
  for (float gain : {10.0f, 0.0f}) {
    Rig<T, P> r;
    r.model->setBool(pc::kFeature1, false);
    r.model->setFloat(pc::kGain1, gain);
    r.model->prepare();
    const T factor = r.model->cleanGainFactor();
    EXPECT_NEAR(static_cast<double>(factor), gain == 10.0f ? 1.0 : 0.0225, 1e-7);
    CleanFront<T, P> ref(*r.model);
    const std::vector<double> di = qelPluckedStringDI(3000, kRate);
    double energy = 0;
    for (size_t i = 0; i < di.size(); ++i) {
      const T x = static_cast<T>(di[i]);
      const T u = ref.filter22(x, 0);
      ASSERT_EQ(r.model->front(x, 0), T(4) * (u * factor)) << "gain " << gain << " frame " << i;
      energy += std::fabs(static_cast<double>(u));
    }
    EXPECT_GT(energy, 1e-3);
  }
}

// One rendered second of a DI through an amplifier, after an optional change to its
// prepared stages.
template <typename T, int P>
std::vector<T> render(bool clean, bool bright, bool boost, const std::function<void(Rig<T, P>&)>& change) {
  Rig<T, P> r;
  r.model->setBool(pc::kClean, clean);
  r.model->setBool(pc::kFeature1, bright);
  r.model->setBool(pc::kFeature3, boost);
  if (change) change(r);  // record changes before the prepare
  r.model->prepare();
  EXPECT_EQ(r.model->bright(), bright);
  EXPECT_EQ(r.model->gainBoost(), boost);
  if (change) change(r);  // stage changes after it
  return r.play(qelPluckedStringDI(22050, kRate));
}

}  // namespace

TEST(DuskanPath, CleanFrontWithoutBrightIsFourTimesFilter22TimesThePot) {
  expectCleanFrontWithoutBright<float, 0>();
  expectCleanFrontWithoutBright<double, 1>();
}

// Each switch setting plays its own stages: a change to a stage in the path changes
// the output, a change to one outside it changes nothing.
TEST(DuskanPath, SwitchesChooseTheirStages) {
  using R = Rig<float, 0>;
  using Change = std::function<void(R&)>;
  const Change split = [](R& r) { r.model->cleanGainSplit().setPosition(0.3f); };
  const Change pot = [](R& r) { r.model->cleanGainFactorRef() = 0.3f; };
  const Change filter20 = [](R& r) { r.model->voicingFilter(20).setGainDB(-12.0f); };
  const Change v1bCap = [](R& r) { r.state().tubes[kDuskanV1BCap].fRp = 47.0f; };
  const Change v1bNoCap = [](R& r) { r.state().tubes[kDuskanV1BNoCap].fRp = 47.0f; };
  struct Row {
    const char* what;
    bool clean, bright, boost;
    const Change* change;
    bool heard;
  };
  const Row rows[] = {
      {"bright: the volume network", true, true, false, &split, true},
      {"bright: not the pot factor", true, true, false, &pot, false},
      {"bright off: the pot factor", true, false, false, &pot, true},
      {"bright off: not the volume network", true, false, false, &split, false},
      {"boost: filter 20", false, false, true, &filter20, true},
      {"boost: V1B Cap", false, false, true, &v1bCap, true},
      {"boost: not V1B No Cap", false, false, true, &v1bNoCap, false},
      {"no boost: not filter 20", false, false, false, &filter20, false},
      {"no boost: not V1B Cap", false, false, false, &v1bCap, false},
      {"no boost: V1B No Cap", false, false, false, &v1bNoCap, true},
  };
  for (const Row& row : rows) {
    const std::vector<float> base = render<float, 0>(row.clean, row.bright, row.boost, nullptr);
    const std::vector<float> changed = render<float, 0>(row.clean, row.bright, row.boost, *row.change);
    EXPECT_EQ(base != changed, row.heard) << row.what;
  }
}

// Bass, mid and treble (the plain and the amp tone codes) reach the selected channel's stack only.
TEST(DuskanPath, ToneCodesReachTheSelectedStack) {
  struct Row {
    int32_t code;
    float qelTonestackSettings::*field;
  };
  const Row rows[] = {{pc::kBass, &qelTonestackSettings::fBass},     {pc::kAmpBass, &qelTonestackSettings::fBass},
                      {pc::kMid, &qelTonestackSettings::fMid},       {pc::kAmpMid, &qelTonestackSettings::fMid},
                      {pc::kTreble, &qelTonestackSettings::fTreble}, {pc::kAmpTreble, &qelTonestackSettings::fTreble}};
  for (bool clean : {true, false}) {
    for (const Row& row : rows) {
      Rig<double, 1> r;
      r.model->setBool(pc::kClean, clean);
      r.model->prepare();
      const qelcTonestack<double, 1>& chosen = clean ? r.model->cleanTonestack() : r.model->leadTonestack();
      const qelcTonestack<double, 1>& other = clean ? r.model->leadTonestack() : r.model->cleanTonestack();
      const float before = other.m_settings.*row.field;
      qelcTonestack<double, 1> was = chosen;
      r.model->setFloat(row.code, 1.25f);
      qelcTonestack<double, 1> now = chosen;
      EXPECT_EQ(chosen.m_settings.*row.field, 1.25f) << row.code << " clean " << clean;
      EXPECT_EQ(other.m_settings.*row.field, before) << row.code << " clean " << clean;
      // Its response follows.
      double diff = 0;
      for (int n = 0; n < 2000; ++n) {
        const double x = n == 0 ? 1.0 : 0.0;
        diff += std::fabs(now.process(x, 0) - was.process(x, 0));
      }
      EXPECT_GT(diff, 1e-3) << row.code << " clean " << clean;
    }
  }
}

// Reverb amount 0: the reverb adds exactly nothing, s = d * 0.242875949283, bit for bit
// as without any reverb file.
TEST(DuskanPath, ReverbAmountZeroLeavesTheDrySum) {
  auto play = [](bool withReverb) {
    std::unique_ptr<qelDuskanDataDir> data;
    if (withReverb) data = std::make_unique<qelDuskanDataDir>();
    Rig<double, 1> r;
    r.model->setFloat(pc::kReverbAmount, 0.0f);
    r.model->prepare();
    EXPECT_EQ(r.model->reverb().loads(), withReverb ? 1 : 0);
    return r.play(qelPluckedStringDI(16384, kRate));
  };
  EXPECT_EQ(play(true), play(false));
}
