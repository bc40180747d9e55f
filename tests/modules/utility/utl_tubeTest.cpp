// The single tube stage module: its record and defaults, the two level adjusts, the
// 25 Hz one-pole after the stage, and its Tweak page and editor binding.

#include "qelUtilityTestKit.h"

#include "engine/qelParamCodes.h"
#include "modules/utility/utl_tube.h"
#include "support/qelTweakEditorRecorder.h"
#include "support/qelTweakPageRows.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
namespace pc = qelParamCode;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

double dbGain(double dB) { return std::exp(dB / static_cast<double>(8.656f)); }

template <typename T, int P>
using TubeRig = qelUtilityRig<utl_tube, T, P>;

}  // namespace

TEST(UtilityTube, RecordAndDefaults) {
  TubeRig<float, 0> r;
  qelExpectToolIdentity(*r.module, "utl_tube", 252, 1);
  EXPECT_EQ(r.read(pc::kInputLevel), 0.0f);
  EXPECT_EQ(r.read(pc::kOutputLevel), -16.0f);
  EXPECT_NEAR(r.module->outputFactor(), 0.157, 1e-3);
  EXPECT_EQ(r.module->inputFactor(), 1.0f);
  qelTubeStageParams type1;
  qelcTube3<float, 0>::getDefaultParams(1, type1);
  EXPECT_EQ(std::memcmp(&r.module->state().tubeParams, &type1, sizeof type1), 0);
  EXPECT_EQ(r.module->state().tubeParams.iTubeType, 1);
  for (uint8_t b : r.module->state().reserved) EXPECT_EQ(b, 0);

  // A reset after edits gives the defaults back and keeps the reserved bytes.
  r.module->setFloat(pc::kInputLevel, 6.0f);
  r.module->setFloat(pc::kOutputLevel, 3.0f);
  r.module->state().tubeParams.fMu = 12.0f;
  r.module->state().reserved[10] = 0x42;
  r.module->OnSetPreset(nullptr, 0);
  EXPECT_EQ(r.read(pc::kInputLevel), 0.0f);
  EXPECT_EQ(r.read(pc::kOutputLevel), -16.0f);
  EXPECT_EQ(std::memcmp(&r.module->state().tubeParams, &type1, sizeof type1), 0);
  EXPECT_EQ(r.module->state().reserved[10], 0x42);
}

// Each adjust: the raw value in the record, its safe form read back and in the factor;
// prepare writes the safe form back. Other codes change nothing.
TEST(UtilityTube, AdjustCodes) {
  struct Case {
    float dB;
    float reads;
    double factor;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1.0},       {-16.0f, -16.0f, dbGain(-16.0)}, {-3.4028235e38f, -3.4028235e38f, 0.0},
      {kNaN, 0.5f, dbGain(0.5)}, {kInf, 0.5f, dbGain(0.5)},       {1e-40f, 0.0f, 1.0},
      {1e10f, 1e10f, dbGain(32.0)},
  };
  for (int32_t code : {pc::kInputLevel, pc::kOutputLevel}) {
    const size_t at = code == pc::kInputLevel ? 0 : 184;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << code << " " << c.dB);
      TubeRig<float, 0> r;
      ASSERT_EQ(r.module->setFloat(code, c.dB), 1);
      float stored;
      std::memcpy(&stored, r.module->OnGetPreset().data() + at, 4);
      EXPECT_EQ(std::memcmp(&stored, &c.dB, 4), 0);
      EXPECT_EQ(r.read(code), c.reads);
      const float factor = code == pc::kInputLevel ? r.module->inputFactor() : r.module->outputFactor();
      EXPECT_NEAR(factor, c.factor, c.factor * 1e-6);
      r.module->prepare();
      std::memcpy(&stored, r.module->OnGetPreset().data() + at, 4);
      EXPECT_EQ(std::memcmp(&stored, &c.dB, 4), 0) << "the record keeps what was set";
      EXPECT_EQ(r.read(code), c.reads);
    }
  }
  TubeRig<float, 0> r;
  qelExpectCodesRefused(*r.module, {0, 1, 29, 201, 203});  // neighbours of the answered codes, as numbers
}

// The one-pole: p = e^(-25 * 6.283 / fs), b0 = (1 + p) / 2, b1 = -b0; at or below 25 / 0.49 Hz
// the corner is 0.49 fs.
TEST(UtilityTube, HighpassCorner) {
  struct Case {
    float rate;
    double corner;
  };
  for (const Case& c : {Case{44100.0f, 25.0}, Case{176400.0f, 25.0}, Case{50.0f, 0.49 * 50.0}}) {
    SCOPED_TRACE(c.rate);
    TubeRig<double, 1> r(c.rate);
    r.module->prepare();
    const double p = std::exp(-c.corner * static_cast<double>(6.283f) / c.rate);
    const qelcGenfilter<double, 1>& f = r.module->outputFilter();
    EXPECT_NEAR(f.foPole, p, 1e-6);
    EXPECT_NEAR(f.foGain, (1.0 + p) / 2.0, 1e-6);
    EXPECT_NEAR(f.foZero, -(1.0 + p) / 2.0, 1e-6);
  }
}

// With both adjusts at 0 dB the module is the stage and the high-pass: a constant input
// decays to nothing; a tone passes with the stage's gain. An output of -FLT_MAX silences it.
template <typename T, int P>
void expectStageThenHighpass() {
  TubeRig<T, P> r;
  r.module->setFloat(pc::kOutputLevel, 0.0f);
  r.module->prepare();
  const std::vector<T> dc = r.run1(qelConstant<T>(44100 * 2, 0.1));
  double tail = 0;
  for (size_t i = dc.size() - 4410; i < dc.size(); ++i) tail = std::fmax(tail, std::fabs(static_cast<double>(dc[i])));
  EXPECT_LT(tail, 1e-4);

  TubeRig<T, P> tone;
  tone.module->setFloat(pc::kOutputLevel, 0.0f);
  tone.module->prepare();
  std::vector<T> x(8820);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<T>(0.01 * std::sin(6.283185307 * 440.0 * i / 44100.0));
  const std::vector<T> y = tone.run1(x);
  double peak = 0;
  for (size_t i = 4410; i < y.size(); ++i) peak = std::fmax(peak, std::fabs(static_cast<double>(y[i])));
  EXPECT_GT(peak, 0.01);  // a preamp triode amplifies

  tone.module->setFloat(pc::kOutputLevel, -3.4028235e38f);
  for (T v : tone.run1(x)) ASSERT_EQ(v, T(0));
}

TEST(UtilityTube, StageThenHighpass) {
  expectStageThenHighpass<float, 0>();
  expectStageThenHighpass<double, 1>();
}

// The input adjust drives the stage, the output adjust scales its result linearly.
TEST(UtilityTube, AdjustsActWithoutPrepare) {
  std::vector<float> x(4410);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(0.05 * std::sin(6.283185307 * 220.0 * i / 44100.0));
  TubeRig<float, 0> a, b;
  a.module->prepare();
  b.module->prepare();
  b.module->setFloat(pc::kOutputLevel, -16.0f + 6.0f);
  const std::vector<float> ya = a.run1(x), yb = b.run1(x);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(yb[i], ya[i] * dbGain(6.0), 1e-5 + 1e-5 * std::fabs(yb[i]));
  TubeRig<float, 0> c;
  c.module->prepare();
  c.module->setFloat(pc::kInputLevel, 20.0f);
  const std::vector<float> yc = c.run1(x);
  double da = 0, dc = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    da += ya[i] * ya[i];
    dc += yc[i] * yc[i];
  }
  EXPECT_GT(dc, 4.0 * da);
}

TEST(UtilityTube, TweakPageAndEditor) {
  TubeRig<float, 0> r;
  qelTweakPageRecorder pages;
  EXPECT_EQ(r.module->addTweakPages(&pages), 1);
  const qelTweakPageRow rows[] = {{TWEAK_PAGE_TUBE, "Single tube stage", 4, 1}};
  qelExpectTweakPages(pages, &r.module->heldState(), sizeof(qelTubeModuleState), rows);
  ASSERT_EQ(pages.pages.size(), 1u);
  const qelRecordedTweakPage& p = pages.pages[0];
  EXPECT_EQ(p.stage, static_cast<const II_qelcTube*>(&r.module->stage()));
  EXPECT_EQ(p.value, 0);
  EXPECT_EQ(pages.getColumn(), 2);
  EXPECT_EQ(r.module->addTweakPages(nullptr), 0);

  qelTweakEditorRecorder editor;
  r.module->setupTubeTweak(&editor, 5);
  ASSERT_EQ(editor.bindings.size(), 1u);
  const qelRecordedEditorBinding& b = editor.bindings[0];
  EXPECT_EQ(b.editor, 1);
  EXPECT_EQ(b.object, &r.module->heldState().tubeParams);
  EXPECT_EQ(b.stage, static_cast<const II_qelcTube*>(&r.module->stage()));
  EXPECT_EQ(b.module, static_cast<const II_miscCoreAccess*>(r.module.get()));
  EXPECT_EQ(b.count, 1);
  EXPECT_EQ(b.value, 1);
  r.module->setupTubeTweak(nullptr, 0);
}

// An edit through the page's record sounds after unprepare and prepare, as often as wanted.
TEST(UtilityTube, EditReachesTheStageAtPrepare) {
  std::vector<double> x(4410);
  for (size_t i = 0; i < x.size(); ++i) x[i] = 0.2 * std::sin(6.283185307 * 110.0 * i / 44100.0);
  TubeRig<double, 1> r;
  r.module->prepare();
  const std::vector<double> before = r.run1(x);
  qelTweakPageRecorder pages;
  r.module->addTweakPages(&pages);
  static_cast<qelTubeStageParams*>(pages.pages[0].object)->fSupplyVolt = 150.0f;
  EXPECT_EQ(r.module->stage().m_params.fSupplyVolt, 250.0f);
  for (int k = 0; k < 3; ++k) {
    r.module->unprepare();
    r.module->prepare();
  }
  EXPECT_EQ(r.module->stage().m_params.fSupplyVolt, 150.0f);
  const std::vector<double> after = r.run1(x);
  double diff = 0;
  for (size_t i = 2205; i < x.size(); ++i) diff = std::fmax(diff, std::fabs(after[i] - before[i]));
  EXPECT_GT(diff, 1e-4);
}
