// The Duskan preamp's path, sample for sample: a reference built here from copies of the
// preamp's prepared filters, tone stacks, gate and shaping, its own tube stages set up
// from the same records and its own reverb, with the constants between the stages as
// the preamp forms them: 0.95 and the lead channel's 0.66 as single-precision factors,
// every other constant in double precision, rounded to the sample type once.

#include "qelDuskanTestKit.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"

#include <memory>

namespace {

namespace pc = qelParamCode;

constexpr float kRate = 44100.0f;

// The preamp with its protected stages in view.
template <typename T, int P>
struct PreProbe : pre_brennixDuskan<T, P> {
  using pre_brennixDuskan<T, P>::pre_brennixDuskan;
  const qelcSignalIO<T, P>& signalIO() const { return this->m_power.m_signalIO; }
  const qelcTonestack<T, P>& cleanTonestack() const { return this->m_cleanTonestack; }
  const qelcSignalSplit<T, P>& cleanGainSplit() const { return this->m_cleanGainSplit; }
  const qelcDiodeGate<T, P>& diodeGate() const { return this->m_diodeGate; }
  const qelcGenfilter<T, P>& postGateFilter() const { return this->m_postGateFilter; }
};

template <typename T>
T wide(double v) {
  return static_cast<T>(v);
}

// The path of one prepared, unplayed preamp, run beside it.
template <typename T, int P>
class Reference {
 public:
  Reference(PreProbe<T, P>& m, qelTestEngine& engine)
      : m_io(m.signalIO()), m_cleanStack(m.cleanTonestack()), m_leadStack(m.leadTonestack()),
        m_split(m.cleanGainSplit()), m_gate(m.diodeGate()), m_postGate(m.postGateFilter()) {
    qelDuskanState& s = m.state();
    for (int k = 0; k < kDuskanTubes; ++k) {
      m_tubes[k] = std::make_unique<qelcTube3<T, P>>();
      static_cast<II_qelcTube&>(*m_tubes[k]).setup(kRate, &s.tubes[k]);
    }
    for (int k = 0; k < 26; ++k) m_f[k] = m.voicing(k);
    m_reverb.prepare(kRate, s.reverb, engine);
    m_reverb.setAmount(s.reverb.fMix);
    m_clean = qelIsOn(s.cleanChannel);
    m_bright = qelIsOn(s.bright);
    m_boost = qelIsOn(s.gainBoost);
    m_cleanGain = m.cleanGainFactor();
    m_leadGain = m.leadGainFactor();
    m_divider = m.leadVolumeFactor();
    m_out = m.outputGain();
  }

  T step(T x, int c) {
    auto F = [&](int k, T v) { return m_f[k].processFirstOrder(v, c); };
    x = m_io.processInput(x, c);
    x = tube(kDuskanV1A, x * static_cast<T>(0.95f), c);
    T o;
    if (m_clean) {
      x = wide<T>(static_cast<double>(F(0, x)) * 0.465);
      x = m_cleanStack.process(x, c);
      x = F(22, F(21, F(13, x)));
      x = m_bright ? m_split.process(x, c) : x * m_cleanGain;
      x = tube(kDuskanV1BNoCap, x * T(4), c);
      o = wide<T>(static_cast<double>(F(1, x)) * 0.8550150000000001 * 0.69095179032);
    } else {
      x = F(10, F(9, F(16, F(3, F(2, x))))) * m_leadGain;
      x = m_boost ? F(20, tube(kDuskanV1BCap, x, c)) : tube(kDuskanV1BNoCap, x, c);
      x = F(17, F(11, F(5, F(4, F(12, x)))));
      const T g = tube(kDuskanV2A, x, c);
      x = m_gate.process(g, g, c);
      x = tube(kDuskanV2B, m_postGate.processFirstOrder(x, c), c);
      x = m_leadStack.process(F(18, F(6, x)), c);
      x = F(25, F(24, F(23, x)));
      o = x * m_divider * static_cast<T>(0.66f);
    }
    const T w = m_reverb.processSample(wide<T>(static_cast<double>(o) * 0.32 * 0.66), c);
    T r = wide<T>((static_cast<double>(w) + static_cast<double>(o)) * 0.242875949283);
    r = F(8, F(7, r));
    return m_io.processOutput(r, c) * m_out;
  }

 private:
  T tube(int k, T x, int c) { return m_tubes[k]->process(x, T(1), c); }

  qelcSignalIO<T, P> m_io;
  qelcTonestack<T, P> m_cleanStack, m_leadStack;
  qelcSignalSplit<T, P> m_split;
  qelcDiodeGate<T, P> m_gate;
  qelcGenfilter<T, P> m_postGate;
  std::unique_ptr<qelcTube3<T, P>> m_tubes[kDuskanTubes];
  qelcGenfilter<T, P> m_f[26];
  qelcBuiltInReverb<T, P> m_reverb;
  bool m_clean, m_bright, m_boost;
  T m_cleanGain, m_leadGain, m_divider, m_out;
};

struct Setting {
  bool clean, bright, gainBoost;
  float gain, reverb;
};

template <typename T, int P>
void expectPathMatches(const Setting& k) {
  qelDuskanRig<T, P, PreProbe> r;
  r.model->setBool(pc::kClean, k.clean);
  r.model->setBool(pc::kFeature1, k.bright);
  r.model->setBool(pc::kFeature3, k.gainBoost);
  r.model->setFloat(pc::kGain1, k.gain);
  r.model->setFloat(pc::kReverbAmount, k.reverb);
  r.model->prepare();
  ASSERT_EQ(r.model->reverb().loads(), 1);
  Reference<T, P> ref(*r.model, r.engine);
  const std::vector<double> di = qelPluckedStringDI(6000, kRate);
  const std::vector<T> out = r.play(di);
  for (size_t i = 0; i < di.size(); ++i)
    ASSERT_EQ(out[i], ref.step(static_cast<T>(di[i]), 0))
        << "frame " << i << " clean " << k.clean << " bright " << k.bright << " boost " << k.gainBoost;
}

}  // namespace

TEST(DuskanPrePath, EveryBranchWithThePreampsConstants) {
  qelDuskanDataDir data;
  const Setting settings[] = {
      {true, true, false, 6.0f, 40.0f},    // clean, bright: the volume network
      {true, false, false, 6.0f, 40.0f},   // clean, bright off: the pot factor
      {false, false, false, 7.0f, 40.0f},  // lead
      {false, false, true, 7.0f, 0.0f},    // lead with the gain boost, no reverb
  };
  for (const Setting& k : settings) {
    expectPathMatches<float, 0>(k);
    expectPathMatches<double, 1>(k);
  }
}
