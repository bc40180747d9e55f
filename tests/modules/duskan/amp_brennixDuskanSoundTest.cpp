// The Duskan as a guitarist hears it: a clean channel that stays clean at low gain and
// breaks up when turned up, a lead channel that distorts and compresses, and the
// feedback loop that only works through the transformer.

#include "qelDuskanTestKit.h"

#include "engine/qelParamCodes.h"

namespace {

namespace pc = qelParamCode;

constexpr double kRate = 44100.0;

// Amplitude of the component at f over x[from..].
double amplitudeAt(const std::vector<float>& x, size_t from, double f) {
  const double w = 2.0 * M_PI * f / kRate, c = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < x.size(); ++i) {
    const double s0 = x[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) * 2.0 / static_cast<double>(x.size() - from);
}

struct Tone {
  double fundamental;
  double thd;  // harmonics 2..10 relative to the fundamental
};

// One second of a 200 Hz sine at the DI level given, measured over its second half.
Tone play(bool lead, double level, float gain) {
  qelDuskanRig<float, 0> r;
  r.model->setBool(pc::kClean, !lead);
  r.model->setFloat(pc::kGain1, gain);
  r.model->prepare();
  std::vector<double> di(static_cast<size_t>(kRate));
  for (size_t i = 0; i < di.size(); ++i) di[i] = level * std::sin(2.0 * M_PI * 200.0 * static_cast<double>(i) / kRate);
  const std::vector<float> out = r.play(di);
  const size_t from = di.size() / 2;
  Tone t{amplitudeAt(out, from, 200.0), 0.0};
  double h = 0;
  for (int k = 2; k <= 10; ++k) h += std::pow(amplitudeAt(out, from, 200.0 * k), 2);
  t.thd = std::sqrt(h) / t.fundamental;
  return t;
}

}  // namespace

TEST(DuskanSound, CleanChannelStaysCleanUntilTurnedUp) {
  const Tone quiet = play(false, 0.02, 2.0f);
  const Tone normal = play(false, 0.1, 2.0f);
  const Tone cranked = play(false, 0.1, 10.0f);
  EXPECT_LT(normal.thd, 0.03);
  EXPECT_NEAR(normal.fundamental / quiet.fundamental, 5.0, 0.5) << "nearly linear at low gain";
  EXPECT_GT(normal.fundamental, 0.01) << "a usable level at 0 dB output";
  EXPECT_LT(normal.fundamental, 0.5);
  EXPECT_GT(cranked.thd, 0.1) << "breaks up when turned up";
}

TEST(DuskanSound, LeadChannelDistortsAndCompresses) {
  const Tone soft = play(true, 0.02, 5.0f);
  const Tone hard = play(true, 0.3, 5.0f);
  const Tone clean = play(false, 0.3, 5.0f);
  EXPECT_GT(hard.thd, 0.2);
  EXPECT_GT(hard.thd, clean.thd);
  // 23.5 dB more input gives less than 6 dB more output.
  EXPECT_LT(hard.fundamental / soft.fundamental, 2.0);
  EXPECT_LT(hard.fundamental, 1.0);
}

// The feedback tap comes from the transformer: bypassed, the coefficient changes nothing.
TEST(DuskanSound, FeedbackNeedsTheTransformer) {
  auto render = [](int32_t matching, float coefficient) {
    qelDuskanRig<double, 1> r;
    r.state().transformer.iMatching = matching;
    r.state().transformer.fMatching = matching == 0 ? -1.0f : r.state().transformer.fMatching;
    r.state().nfbCoefficient = coefficient;
    r.model->prepare();
    return r.play(qelPluckedStringDI(16384, kRate));
  };
  EXPECT_EQ(render(0, 1.0f), render(0, 0.0f));
  EXPECT_NE(render(5, 1.0f), render(5, 0.0f));
}

// Played, then switched to a bypassed transformer with a loop gain above 1 and prepared
// again (the feedback network keeps its history across a prepare): the bypassed
// transformer has no tap, so nothing circles in the loop and the output stays bounded.
template <typename T, int P>
void expectBypassAfterPlayingStaysBounded() {
  qelDuskanRig<T, P> r;
  r.model->prepare();
  r.play(qelPluckedStringDI(8192, kRate));
  r.state().transformer.iMatching = 0;
  r.state().nfbDepth = -1.0f;  // gain 8 * coefficient
  r.state().nfbCoefficient = 1.0f;
  r.model->unprepare();
  r.model->prepare();
  EXPECT_EQ(r.model->nfbFactor(), T(8));
  const std::vector<T> out = r.play(qelPluckedStringDI(16384, kRate));
  EXPECT_LT(qelFinitePeak(out), 10.0);
  EXPECT_GT(qelRms(out), 1e-4);
}

TEST(DuskanSound, BypassedTransformerAfterPlayingStaysBounded) {
  expectBypassAfterPlayingStaysBounded<float, 0>();
  expectBypassAfterPlayingStaysBounded<double, 1>();
}
