// The parameter hook the Lorimer amplifier and preamp share: the worked values of the
// gain networks, what each code stores and reads back, the reverb amount, and the
// output level against each model's unity level.

#include "qelLorimerTestKit.h"

#include "convolver/qelcFFTConvolver.h"
#include "engine/qelParamCodes.h"
#include "modules/lorimer/pre_brennixLorimer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

// Runs each test below on both the amplifier and the preamp, through one type that pairs a model
// template with its unity level in dB. The tests set parameter codes on a rig, then check the
// stored block and the values the model derives from it. Most prepare the model first, because the
// derived values depend on the sample rate; the storage test needs no preparation. The double rig
// serves tests of computed values, and the float rig serves exact storage.
template <template <typename, int> class M, int UnityDb>
struct Model {
  using RigD = qelLorimerRig<double, 1, M>;
  using Rig = qelLorimerRig<float, 0, M>;
  // The unity level is an int template argument, widened here so that the expected gains are
  // computed in double.
  static constexpr double kUnityDb = UnityDb;
};

template <typename Tag>
class LorimerHook : public ::testing::Test {};

using Models = ::testing::Types<Model<amp_brennixLorimer, 20>, Model<pre_brennixLorimer, 44>>;
// Instantiates every typed test once for each entry of the list, so an expectation that differs
// between the two models has to come from the type parameter.
TYPED_TEST_SUITE(LorimerHook, Models);

}  // namespace

TYPED_TEST(LorimerHook, GainNetworks) {
  typename TypeParam::RigD r;
  r.model->prepare();
  struct Shelf {
    float knob;
    double corner, dB;
  };
  // The knob goes to the middle, then to the top, then to the bottom, so a shelf that failed to
  // update in either direction would keep a wrong corner.
  for (const Shelf& s : {Shelf{5, 606, -23.27}, {10, 970, -14.85}, {0, 496.8, -32.71}}) {
    r.model->setFloat(pc::kGain1, s.knob);
    EXPECT_NEAR(r.model->cleanVolumeShelf().frequency, s.corner, 0.05) << s.knob;
    EXPECT_NEAR(r.model->cleanVolumeShelf().gainDb, s.dB, 0.01) << s.knob;
  }
  struct Pre {
    float knob;
    double ratio, ratioTolerance, lowpass;
  };
  // At knob 10 the ratio is 1 and the low-pass stands at 0.49 of the 44100 Hz rate, 21609 Hz. A
  // negative lowpass in a row means that the corner is not checked.
  for (const Pre& p : {Pre{5, 0.04894, 1e-5, 7283}, {10, 1.0, 1e-9, 0.49 * 44100}, {0, 0.002497, 1e-6, -1}}) {
    r.model->setFloat(pc::kGain2, p.knob);
    EXPECT_NEAR(r.model->preGainRatio(), p.ratio, p.ratioTolerance) << p.knob;
    if (p.lowpass > 0) {
      EXPECT_NEAR(r.model->preGainLowpass().frequency, p.lowpass, 1) << p.knob;
    }
  }
  // These levels fit 0.3^(2 (1 - knob / 10)): knob 0 gives 0.3^2 = 0.09, 5 gives 0.3 and 10 gives
  // 1. Knobs of 12 and -3 give the same levels as 10 and 0, so the range is held at both ends.
  for (auto [knob, level] : {std::pair{0.0f, 0.09}, {5.0f, 0.3}, {10.0f, 1.0}, {12.0f, 1.0}, {-3.0f, 0.09}}) {
    r.model->setFloat(pc::kPowerDrive2, knob);
    EXPECT_NEAR(r.model->postGainLevel(), level, 1e-6) << knob;
  }
}

// The power output level: exp((v - k) / 8.656) within the knob's -32..32, beyond it the knob's end;
// a stored NaN counts as 0.5 dB.
TYPED_TEST(LorimerHook, OutputLevel) {
  typename TypeParam::RigD r;
  r.model->prepare();
  const double k = TypeParam::kUnityDb;
  // No level has been set yet, so this checks the default of 0 dB: about 0.099 for a unity level
  // of 20 and 0.0062 for 44.
  EXPECT_NEAR(r.model->outputGain(), std::exp(-k / 8.656), 1e-9);
  for (float level : {0.0f, 32.0f, -32.0f, 40.0f, std::numeric_limits<float>::quiet_NaN()}) {
    r.model->setFloat(pc::kPowerOutput, level);
    // NaN is taken out before the min, whose result would otherwise depend on the argument order.
    // Only the upper end needs limiting here, since no row lies below -32. At 32 a unity level of
    // 20 gives exp(12 / 8.656), about 4.
    const double v = std::isnan(level) ? 0.5 : std::min(level, 32.0f);
    EXPECT_NEAR(r.model->outputGain(), std::exp((v - k) / 8.656), 1e-9) << level;
  }
}

TYPED_TEST(LorimerHook, CodesStoreAndReadBack) {
  typename TypeParam::Rig r;
  r.model->setFloat(pc::kGain1, std::numeric_limits<float>::quiet_NaN());
  // The block keeps the raw NaN while the getter returns the substitute, so a saved block can
  // differ from what is read back.
  EXPECT_TRUE(std::isnan(r.state().cleanGain));
  EXPECT_EQ(qelReadFloat(*r.model, pc::kGain1), 0.5f);
  struct Row {
    int32_t code;
    size_t offset;
  };
  const size_t tone = offsetof(qelLorimerParams, tonestack);
  // Each code is tied to the byte offset of its field, so two codes swapped in both the setter and
  // the getter would still fail. The tonestack fields add their offset inside the nested record.
  for (const Row& row : {Row{pc::kGain2, offsetof(qelLorimerParams, preGain)},
                         {pc::kPowerDrive2, offsetof(qelLorimerParams, postGain)},
                         {pc::kAmpBass, tone + offsetof(qelTonestackSettings, fBass)},
                         {pc::kAmpMid, tone + offsetof(qelTonestackSettings, fMid)},
                         {pc::kAmpTreble, tone + offsetof(qelTonestackSettings, fTreble)},
                         {pc::kPowerOutput, offsetof(qelLorimerParams, outputLevel)}}) {
    // 3.25 has an exact binary form, so the stored and returned floats can be compared for
    // equality.
    EXPECT_EQ(r.model->setFloat(row.code, 3.25f), 1);
    float stored;
    std::memcpy(&stored, reinterpret_cast<const unsigned char*>(&r.state()) + row.offset, 4);
    EXPECT_EQ(stored, 3.25f) << row.code;
    EXPECT_EQ(qelReadFloat(*r.model, row.code), 3.25f) << row.code;
  }
  // The switch must reach the block, where on is stored as 2006 and off as 0, and also the live
  // tonestack, without a prepare in between.
  r.model->setBool(pc::kTypeA, true);
  EXPECT_EQ(r.state().boostOn, 2006);
  EXPECT_TRUE(r.model->tonestack().m_bVariant);
  for (bool clean : {false, true}) {
    r.model->setBool(pc::kClean, clean);
    EXPECT_EQ(r.state().cleanOn, clean ? 2006 : 0);
    EXPECT_EQ(qelReadBool(*r.model, pc::kClean), clean);
    // The reverb send is the same on both channels, so switching the channel must not change it.
    EXPECT_NEAR(r.model->reverbSend(), 0.0425, 1e-9);
  }
  // Codes of the line's other models and of other lines: 0, nothing written.
  qelExpectForeignCodes(*r.model, {pc::kBass, pc::kPowerDrive, pc::kAmpPresence, pc::kAmpResonance, pc::kOutputLevel});
}

// The reverb amount stores amount / 10; wet 0.3^(2 (1 - amount / 100)), playing above an amount of 0.2.
TYPED_TEST(LorimerHook, ReverbAmount) {
  // Declared before the rig so that the data folder exists when prepare loads the impulse, and
  // outlives the model.
  qelLorimerDataDir data;
  typename TypeParam::RigD r;
  r.model->setFloat(pc::kReverbAmount, 30.0f);  // before the first prepare: only stored
  EXPECT_EQ(r.state().reverb.fMix, 3.0f);
  EXPECT_EQ(r.model->reverb().convolver(), nullptr);
  r.model->prepare();
  auto* conv = dynamic_cast<const qelcFFTConvolver<double, 1, 9, 512>*>(r.model->reverb().convolver());
  ASSERT_NE(conv, nullptr);
  EXPECT_TRUE(r.engine.shown.empty()) << "the spring impulse loads";
  struct Row {
    float amount, mix, wet;
    bool enabled;
  };
  // An amount of 50 gives 0.3^1 = 0.3, and 1 gives 0.3^1.98 = 0.0922. The pair 0.21 and 0.2 shows
  // that the threshold itself is off. A wet of -1 skips the check where the convolver is disabled.
  for (const Row& row : {Row{1, 0.1f, 0.0922f, true}, {50, 5, 0.3f, true}, {0.21f, 0.021f, 0.0905f, true},
                         {0.2f, 0.02f, -1, false}, {0, 0, -1, false}, {100, 10, 1, true}}) {
    r.model->setFloat(pc::kReverbAmount, row.amount);
    EXPECT_EQ(r.state().reverb.fMix, row.mix) << row.amount;
    EXPECT_EQ(conv->isEnabled(), row.enabled) << row.amount;
    if (row.wet >= 0) {
      EXPECT_NEAR(conv->wet(), row.wet, 1e-4) << row.amount;
    }
  }
  r.model->setFloat(pc::kReverbAmount, 37.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kReverbAmount), 37.0f);
  r.model->prepare();
  EXPECT_EQ(r.model->reverb().convolver(), conv) << "a second prepare keeps the convolver";
}
