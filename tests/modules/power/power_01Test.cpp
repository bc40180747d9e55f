// The generic power amp: its record, the drive and level laws (also beyond the drive's
// range), preparation, the single-ended transformer, the transformer bypass, its Tweak
// pages and a DI through it.

#include "modules/power/power_01.h"

#include "engine/qelParamCodes.h"
#include "modules/tarn/qelTarnTestKit.h"
#include "support/qelPluckedString.h"
#include "framework/II_miscTweakPages.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

using Rig = qelModelRig<float, 0, power_01>;
using RigD = qelModelRig<double, 1, power_01>;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Copies the bytes with memcpy, so the offset needs no alignment and the caller picks the type.
// There is no bounds check: offset plus the size of V must stay within the block.
template <typename V>
V at(const std::vector<uint8_t>& b, size_t offset) {
  V v;
  std::memcpy(&v, &b[offset], sizeof v);
  return v;
}

// The expected drive law, without the clamp a model needs. Drive 0 gives 1 - ln 6 / ln 6 = 0, and
// drive 10 gives 1 - ln 1 / ln 6 = 1. Pass only drives inside 0..10: at 12 the logarithm's
// argument reaches 0 and the result is infinite.
double factorOf(double d) { return 1.0 - std::log(5.0 * (1.0 - 0.1 * d) + 1.0) / std::log(6.0); }

}  // namespace

TEST(Power01State, DefaultBlock) {
  Rig r;
  EXPECT_EQ(r.model->getChunkSize(), 992);
  EXPECT_EQ(r.model->getCategory(), 2);
  EXPECT_STREQ(r.model->getTypeName(), "power_01");
  const std::vector<uint8_t> b = r.model->OnGetPreset();
  // An ASSERT rather than an EXPECT, because every read below indexes the block unchecked.
  ASSERT_EQ(b.size(), 992u);
  EXPECT_EQ(at<float>(b, 0), 3.0f);
  EXPECT_EQ(at<float>(b, 4), 0.0f);
  EXPECT_EQ(at<float>(b, 12), 10.0f);
  EXPECT_EQ(at<float>(b, 628), -48.0f);
  EXPECT_EQ(at<float>(b, 632), 15.0f);
  EXPECT_EQ(at<float>(b, 636), 250.0f);
  EXPECT_EQ(at<int32_t>(b, 672), 1);
  EXPECT_EQ(at<float>(b, 680), 0.025f);
  EXPECT_EQ(at<float>(b, 684), 0.0002f);
  EXPECT_EQ(at<float>(b, 688), 15.0f);
  EXPECT_EQ(at<int32_t>(b, 692), 2006);
  EXPECT_EQ(at<int32_t>(b, 752), 5);
  EXPECT_EQ(at<float>(b, 760), 12000.0f);
  EXPECT_EQ(at<float>(b, 768), -1.0f);
  EXPECT_EQ(at<float>(b, 828), 330.0f);
  EXPECT_EQ(at<int32_t>(b, 844), 2);
  EXPECT_EQ(at<float>(b, 864), 180.0f);
  // The same defaults again through the typed state, which ties its fields to the values in the
  // byte block.
  const power_01State& s = r.state();
  EXPECT_EQ(s.inputStage.iVoicing, 5);
  EXPECT_EQ(s.inputStage.fRg, 220.0f);
  EXPECT_EQ(s.inputStage.fAttenuationDb, -15.0f);
  EXPECT_EQ(s.triodeStage.iVoicing, 4);
  EXPECT_EQ(s.triodeStage.fClipLimit, 3.5f);
  EXPECT_EQ(s.triodeStage.fAttenuationDb, -5.0f);
  EXPECT_EQ(s.outputStage.iTubeType, 8);
  EXPECT_EQ(s.outputStage.iCircuit, 2);
  EXPECT_EQ(s.inputStage.fSupplyScale, 0.85f);
  // Every reserved byte but the three words at 8, 12 and 16 is zero.
  const std::pair<size_t, size_t> reserved[] = {{20, 88}, {640, 672}, {700, 752}, {776, 828}, {848, 864}, {884, 992}};
  // Each pair is half open: {20, 88} covers bytes 20 to 87, and byte 88 already belongs to the
  // input stage's record.
  for (auto [from, to] : reserved) EXPECT_TRUE(qelAllZero(&b[from], to - from)) << from;
}

TEST(Power01State, ResetKeepsReservedBytes) {
  Rig r;
  std::vector<uint8_t> b = r.model->OnGetPreset();
  // One byte in each place is enough to show whether the reset rewrites it. The words at 8 and 12
  // must come back to their defaults, while the bytes from 20 on must survive.
  for (size_t i : {8u, 12u, 16u, 20u, 700u, 900u, 991u}) b[i] = 0x5c;
  b[0] = 0x11;
  ASSERT_EQ(r.model->OnSetPreset(b.data(), 992), 1);
  r.model->resetPreset();
  const std::vector<uint8_t> after = r.model->OnGetPreset();
  for (size_t i : {20u, 700u, 900u, 991u}) EXPECT_EQ(after[i], 0x5c) << i;
  EXPECT_EQ(at<float>(after, 12), 10.0f);
  EXPECT_EQ(at<float>(after, 8), 0.0f);
  EXPECT_EQ(at<float>(after, 0), 3.0f);
}

TEST(Power01Params, DriveAndLevel) {
  RigD r;
  EXPECT_EQ(qelReadFloat(*r.model, pc::kPowerDrive), 3.0f);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kOutputLevel), 0.0f);
  r.model->prepare();
  // Drive 3 gives 5 * 0.7 + 1 = 4.5 inside the logarithm, a factor of about 0.161.
  EXPECT_NEAR(r.model->driveFactor(), 1.0 - std::log(4.5) / std::log(6.0), 1e-7);
  // The gain is exp((level - drive - 32) / 8.656), so level 0 at drive 3 gives the -35. Raising
  // the drive therefore lowers the output gain, as the -32 at drive 0 and the -42 at drive 10
  // show.
  EXPECT_NEAR(r.model->outputGain(), std::exp(-35 / 8.656), 1e-12);
  r.model->setFloat(pc::kPowerDrive, 0.0f);
  EXPECT_EQ(r.model->driveFactor(), 0.0);
  EXPECT_NEAR(r.model->outputGain(), std::exp(-32 / 8.656), 1e-12);
  r.model->setFloat(pc::kPowerDrive, 10.0f);
  EXPECT_NEAR(r.model->driveFactor(), 1.0, 1e-7);
  EXPECT_NEAR(r.model->outputGain(), std::exp(-42 / 8.656), 1e-12);
  r.model->setFloat(pc::kPowerDrive, 0.0f);
  // Level 32 at drive 0 cancels the fixed -32, so the exponent is 0 and the gain is 1. The setters
  // update the gain at once, with no new prepare.
  r.model->setFloat(pc::kPowerOutput, 32.0f);
  EXPECT_NEAR(r.model->outputGain(), 1.0, 1e-12);

  // Both output level codes leave one state.
  r.model->setFloat(pc::kOutputLevel, 5.0f);
  const double via28 = r.model->outputGain();
  r.model->setFloat(pc::kPowerOutput, 5.0f);
  EXPECT_EQ(r.model->outputGain(), via28);

  // A NaN level acts as 0.5 and survives a later drive change in its safe form.
  r.model->setFloat(pc::kPowerDrive, 3.0f);
  r.model->setFloat(pc::kPowerOutput, kNaN);
  // The state keeps the NaN as it was written; the gain and the value read back use 0.5 instead,
  // hence 0.5 - 3 - 32 = -34.5.
  EXPECT_TRUE(std::isnan(r.state().fOutputLevel));
  EXPECT_NEAR(r.model->outputGain(), std::exp(-34.5 / 8.656), 1e-12);
  EXPECT_EQ(qelReadFloat(*r.model, pc::kOutputLevel), 0.5f);
  r.model->setFloat(pc::kPowerDrive, 3.0f);
  EXPECT_EQ(r.model->heldState().fOutputLevel, 0.5f);

  // Drives beyond the knob's range act as its end; none gives a factor that is not finite.
  for (float d : {12.0f, 1e30f, kInf, -kInf, kNaN, -5.0f}) {
    // Unclamped, 12 would take the logarithm of 0 and 1e30 that of a negative number, giving an
    // infinite factor and a NaN.
    r.model->setFloat(pc::kPowerDrive, d);
    EXPECT_TRUE(std::isfinite(r.model->driveFactor())) << d;
    EXPECT_TRUE(std::isfinite(r.model->outputGain())) << d;
  }
  r.model->setFloat(pc::kPowerDrive, 12.0f);
  EXPECT_NEAR(r.model->driveFactor(), factorOf(10.0), 1e-7);
  r.model->setFloat(pc::kPowerDrive, kNaN);
  // A NaN drive also acts as 0.5: 5 * 0.95 + 1 = 5.75 inside the logarithm, a factor of about
  // 0.024.
  EXPECT_NEAR(r.model->driveFactor(), factorOf(0.5), 1e-7);

  const power_01State before = r.state();
  for (int32_t code : {pc::kAmpPresence, pc::kAmpResonance, pc::kGain1, pc::kBass, pc::kReverbAmount}) {
    EXPECT_EQ(r.model->setFloat(code, 5.0f), 0) << code;
    float v = -1.0f;
    EXPECT_EQ(r.model->getFloat(code, &v), 0) << code;
  }
  // Compares bytes, not floats, so a NaN held in the state still equals its own copy. A refused
  // code must leave no trace.
  EXPECT_EQ(std::memcmp(&before, &r.state(), sizeof before), 0);
}

TEST(Power01Prepare, DryFactorSingleEndedAndSupply) {
  struct Row {
    int32_t circuit;
    bool singleEnded;
  };
  // A fresh rig for each row, so nothing prepared for one circuit carries over to the next. Of
  // these three circuits only 3 is single-ended; 2 is the default.
  for (const Row row : {Row{2, false}, Row{0, false}, Row{3, true}}) {
    RigD r;
    r.state().outputStage.iCircuit = row.circuit;
    r.model->prepare();
    EXPECT_EQ(r.model->singleEnded(), row.singleEnded) << row.circuit;
  }
  RigD r;
  // Zeros here make prepare repair the record in place: the capacitor returns to its default 15,
  // and all three tube stages get the same supply scale.
  r.state().powerSupply.capacitor = 0.0f;
  r.state().powerSupply.drainFactor = 0.0f;
  r.model->prepare();
  for (const qelTubeStageParams* t : {&r.state().inputStage, &r.state().triodeStage, &r.state().outputStage})
    EXPECT_EQ(t->fSupplyScale, 0.95f);
  EXPECT_EQ(r.state().powerSupply.capacitor, 15.0f);
  EXPECT_EQ(r.model->powerSupply().getSupplyLevel(), 0.0);
  r.play(std::vector<double>(700, 0.0));
  // Even on silence the level climbs from 0 towards 1, closing 0.0002 of the remaining gap per
  // sample. After 700 samples that is about 0.131.
  EXPECT_NEAR(r.model->powerSupply().getSupplyLevel(), 1.0 - std::pow(1.0 - 0.0002, 700), 1e-7);
}

// With matching 0 the transformer is the 20 Hz one-pole high-pass; the DI still plays.
TEST(Power01Sound, BypassAndDi) {
  for (int32_t matching : {5, 0}) {
    Rig r;
    r.state().transformer.iMatching = matching;
    r.model->prepare();
    EXPECT_EQ(r.model->transformer().m_bBypass, matching == 0);
    const auto out = r.play(qelPluckedStringDI(2 * 44100, 44100.0));
    EXPECT_GT(qelRms(out, 4410), 1e-3) << matching;
    EXPECT_LT(qelFinitePeak(out), 1.5) << matching;
  }
}

namespace {

// The power amp plays first; then a bypassed transformer (matching 0) is the 20 Hz
// one-pole high-pass of what the first "Character" filter hands it. The last "Character"
// filter is flat from the start, so the high-pass's output times the output gain is what
// comes out.
template <typename R>
void expectBypassIsTheHighpass() {
  R r;
  r.state().character2.type = 0;
  r.model->prepare();
  const std::vector<double> di = qelPluckedStringDI(44100, 44100.0);
  // The first quarter second plays with the default transformer, so the switch to the bypass is
  // made on a model that has already run. The other 33075 samples are the ones compared.
  r.play(std::vector<double>(di.begin(), di.begin() + 11025));
  r.model->unprepare();
  r.state().transformer.iMatching = 0;
  r.model->prepare();
  qelExpectBypassIsTheHighpass(r, r.model->transformer(), std::vector<double>(di.begin() + 11025, di.end()),
                               [] { return true; });
}

}  // namespace

TEST(Power01Sound, BypassedTransformerIsTheHighpass) {
  expectBypassIsTheHighpass<Rig>();
  expectBypassIsTheHighpass<RigD>();
}

TEST(Power01Tweak, EightEntries) {
  Rig r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.model->addTweakPages(&pages), 1);
  const qelTweakPageRow rows[] = {
      {TWEAK_PAGE_TUBE, "Input stage", 88, 1},     {TWEAK_PAGE_BITMAP, "", -1, 2},
      {TWEAK_PAGE_TUBE, "Triode", 268, 3},         {TWEAK_PAGE_TUBE, "Output stage", 448, 4},
      {TWEAK_PAGE_FILTER_F, "Character", 864, 5},  {TWEAK_PAGE_FILTER_F, "Character", 828, 6},
      {TWEAK_PAGE_POWER_SUPPLY, "Power supply", 672, 7}, {TWEAK_PAGE_TRANSFORMER, "Output transformer", 752, 7},
  };
  // Offsets count from the start of the held state, so each page must point into the model's own
  // record and not into a copy. The bitmap page has no record and stands at -1.
  qelExpectTweakPages(pages, &r.model->heldState(), sizeof(power_01State), rows);
  EXPECT_EQ(pages.pages[1].file, "tweak_gain.png");
  EXPECT_EQ(pages.pages[4].count, 1);

  // The double model hands over filters of its own precision.
  RigD d;
  qelTweakPageRecorder pagesD;
  d.model->addTweakPages(&pagesD);
  // Page 4 is the first "Character" filter, which the float model hands over as
  // TWEAK_PAGE_FILTER_F.
  EXPECT_EQ(pagesD.pages[4].kind, TWEAK_PAGE_FILTER_D);
}
