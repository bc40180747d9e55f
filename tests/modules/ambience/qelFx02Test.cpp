// The reverb with echo: block and codes, line lengths and their limits, the length law,
// the tank's taps, the echo factors, the mix, its Tweak pages and editors, and its sound.

#include "engine/qelParamCodes.h"
#include "modules/ambience/fx_02.h"
#include "qelTankTestKit.h"
#include "support/qelTweakEditorRecorder.h"
#include "support/qelTweakPageRows.h"

#include <cfloat>

namespace {

namespace pc = qelParamCode;
using Rig = qelModulationRig<fx_02, double, 1>;

}  // namespace

// No prepare runs here, so the test covers the stored settings alone. A row holds a code, the
// value a new module answers and a different value to store. Reading the preset before setting it
// keeps one row from hiding a wrong default.
TEST(Fx02, DefaultsAndCodes) {
  Rig r;
  EXPECT_STREQ(r.module->getTypeName(), "fx_02");
  EXPECT_EQ(r.module->getCategory(), 1);
  EXPECT_EQ(r.module->getChunkSize(), 200);
  EXPECT_EQ(r.module->getDefaultChannels(), 2);
  const struct {
    int32_t code;
    float preset, set;
  } codes[] = {{pc::kReverbLength, 600, 1000}, {pc::kReverbAmount, 5, 30}, {pc::kPredelay, 25, 10},
               {pc::kEchoTime, 370, 100},     {pc::kEchoFeedback, 7, 3},   {pc::kEchoAmount, -18, -24}};
  for (const auto& c : codes) {
    EXPECT_EQ(r.get(c.code), c.preset) << c.code;
    EXPECT_EQ(r.module->setFloat(c.code, c.set), 1) << "an unprepared module only stores";
    EXPECT_EQ(r.get(c.code), c.set) << c.code;
  }
  // The loop left the echo amount at -24 dB, and 10^(-24/20) is 0.0631. The tolerance has to span
  // the gap to 0.0625, which is 1/16.
  EXPECT_NEAR(r.module->echoGain(), 0.0625, 1e-3);
  EXPECT_EQ(r.module->echoLine(0), nullptr);
  const auto& b = r.module->state();
  EXPECT_EQ(b.head.character[0].settings.type, 2);
  EXPECT_EQ(b.head.character[2].settings.frequency, 3500.0f);
  EXPECT_EQ(b.echoFilter.settings.frequency, 2100.0f);
  // A marker value: the four codes below are refused with 0, and a refused getFloat must leave the
  // caller's variable as it was, which the check after the loop reads.
  float v = 2.0f;
  for (int32_t code : {pc::kReverbModulation, pc::kReverbDamping, pc::kMix, pc::kPreampGain}) {
    EXPECT_EQ(r.module->setFloat(code, 1.0f), 0);
    EXPECT_EQ(r.module->getFloat(code, &v), 0);
  }
  EXPECT_EQ(v, 2.0f);
}

TEST(Fx02, LinesAndTheirLimits) {
  Rig r;
  r.module->prepare();
  // 25 ms at 44.1 samples per ms is 1102.5, and the fraction is dropped. The echo's 370 ms come to
  // exactly 16317.
  EXPECT_EQ(r.module->tank().predelay[1]->length, 1102);
  EXPECT_EQ(r.module->echoLine(1)->length, 16317);
  // Stored times beyond the controls: predelay within 0..100 ms, echo within 0..2000 ms.
  const struct {
    // Both codes get the same time, so a row shows two limits at once: 150 ms is cut to 100 ms for
    // the predelay (4410) but fits the echo (150 * 44.1 = 6615). The row of 3e38 needs the limit
    // before the conversion to samples, because the product overflows a float.
    float ms;
    int32_t predelay, echo;
  } cases[] = {{3e38f, 4410, 88200}, {-1e10f, 0, 0}, {-20.0f, 0, 0}, {150.0f, 4410, 6615}, {0.0f, 0, 0}};
  for (const auto& c : cases) {
    r.module->setFloat(pc::kPredelay, c.ms);
    r.module->setFloat(pc::kEchoTime, c.ms);
    EXPECT_EQ(r.module->tank().predelay[0]->length, c.predelay) << c.ms;
    EXPECT_EQ(r.module->echoLine(0)->length, c.echo) << c.ms;
  }
  // Writing the block directly goes round setFloat, as a stored block would, so prepare has to
  // apply the limits itself.
  Rig stored;
  stored.module->state().head.predelay = 1e30f;
  stored.module->state().echoTime = 1e30f;
  stored.module->prepare();
  EXPECT_EQ(stored.module->tank().predelay[0]->length, 4410);
  EXPECT_EQ(stored.module->echoLine(0)->length, 88200);
  // Unprepared, the lines are gone and a change only stores.
  r.module->unprepare();
  // The pointer must be fetched again after each prepare, since unprepare drops the lines. The 50
  // ms set in between show up as 2205 samples at the next prepare.
  EXPECT_EQ(r.module->echoLine(0), nullptr);
  EXPECT_EQ(r.module->setFloat(pc::kEchoTime, 50.0f), 1);
  r.module->prepare();
  EXPECT_EQ(r.module->echoLine(1)->length, 2205);
}

TEST(Fx02, LengthLawAndTaps) {
  Rig r;
  r.module->prepare();
  // The law flattens as the length grows: 600 to 1000 ms adds 0.0735, while 100 to 600 ms adds
  // 0.2556. It ends at 0.05 and 0.95. A factor below 1 lets the recirculating sound die away.
  const struct {
    float ms;
    double g;
  } laws[] = {{0.0f, 0.05}, {100.0f, 0.5113}, {600.0f, 0.7669}, {1000.0f, 0.8404}, {2137.0f, 0.95}, {3000.0f, 0.95},
              {-3.0f, 0.05}, {-50.0f, 0.05}};
  for (const auto& l : laws) {
    r.module->setFloat(pc::kReverbLength, l.ms);
    EXPECT_NEAR(r.module->tank().reverb[1].feedback, l.g, 1e-4) << l.ms;
    // Exact equality, because the allpasses take the same factor as the tank and must follow every
    // change of length.
    EXPECT_EQ(r.module->tank().reverb[1].allpass[0]->g, r.module->tank().reverb[1].feedback);
  }
  // Four comb delays, then two allpass delays. The right tank moves them by 20 samples with
  // alternating sign: 1116 becomes 1136, 1188 becomes 1168, 556 becomes 576 and 441 becomes 421.
  // This is what sets the channels apart when both get the same input.
  EXPECT_EQ(qelTankTaps(r.module->tank().reverb[0], 4, 2), (std::vector<int32_t>{1116, 1188, 1277, 1356, 556, 441}));
  EXPECT_EQ(qelTankTaps(r.module->tank().reverb[1], 4, 2), (std::vector<int32_t>{1136, 1168, 1297, 1336, 576, 421}));
}

TEST(Fx02, EchoFactorsAndMix) {
  Rig r;
  r.module->prepare();
  // The preset of -18 dB gives 10^(-18/20) = 0.1259, just inside the tolerance around 1/8.
  EXPECT_NEAR(r.module->echoGain(), 0.125, 1e-3);
  EXPECT_NEAR(r.module->echoFeedback(), 0.7, 1e-6);
  // The control runs from 0 to 10 and the factor is a tenth of it, held to 0..1: 5 gives 0.5, 50
  // gives 1.0 and -4 gives 0.0.
  const struct {
    float feedback;
    double factor;
  } feedbacks[] = {{10.0f, 1.0}, {50.0f, 1.0}, {-4.0f, 0.0}, {3e38f, 1.0}, {5.0f, 0.5}};
  for (const auto& f : feedbacks) {
    r.module->setFloat(pc::kEchoFeedback, f.feedback);
    EXPECT_NEAR(r.module->echoFeedback(), f.factor, 1e-6) << f.feedback;
  }
  r.module->setFloat(pc::kEchoAmount, -FLT_MAX);
  EXPECT_EQ(r.module->echoGain(), 0.0) << "the lowest float mutes the echo";
  r.module->setFloat(pc::kEchoAmount, 3e38f);
  EXPECT_NEAR(r.module->echoGain(), 1.0, 1e-6) << "an overflowing amount sounds at 0 dB";

  Rig dry;
  dry.module->setFloat(pc::kReverbAmount, 0.0f);
  dry.module->prepare();
  const auto x = qelModulationTone<double>(20000, 44100.0f);
  // Compared bit for bit: with a reverb amount of 0 the input must come back with no filter, delay
  // or rounding left in it.
  EXPECT_EQ(dry.play({x, x}), (std::vector<std::vector<double>>{x, x}));
}

TEST(Fx02, TweakPagesAndEditors) {
  Rig r;
  qelTweakPageRecorder rec;
  EXPECT_EQ(r.module->addTweakPages(&rec), 1);
  const int32_t B = TWEAK_PAGE_BITMAP, D = TWEAK_PAGE_FILTER_D;
  // Filter rows carry 12, 48 and 84, a step of 36 from one character filter to the next, while
  // bitmap rows carry -1. The order of the rows is part of the check.
  const qelTweakPageRow rows[] = {{B, "Allpass taps", -1, 2, "tweak_taps.png"},
                                  {B, "Comb taps", -1, 2, "tweak_taps.png"},
                                  {B, "", -1, 3, "tweak_arrow_right.png"},
                                  {D, "Character 1 control", 12, 4},
                                  {D, "Character 2 control", 48, 4},
                                  {D, "Character 3 control", 84, 4}};
  qelExpectTweakPages(rec, &r.module->heldState(), 200, rows);
  ASSERT_EQ(rec.pages.size(), 6u);
  // The first three pages are bitmaps. The filter pages must point at the tank's own filters, in
  // the order of the character array.
  for (size_t k = 3; k < 6; ++k) {
    EXPECT_EQ(rec.pages[k].stage, &r.module->tank().character[k - 3]);
    EXPECT_EQ(rec.pages[k].options, 0);
  }
  qelTweakEditorRecorder editors;
  // Indices -1 and 3 lie just outside the three filters and must bind nothing, so five calls leave
  // three bindings.
  for (int32_t i = -1; i <= 3; ++i) r.module->setupFilterTweak(&editors, i);
  ASSERT_EQ(editors.bindings.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(editors.bindings[k].object, &r.module->heldState().head.character[k].settings);
    EXPECT_EQ(editors.bindings[k].stage, &r.module->tank().character[k]);
    EXPECT_EQ(editors.bindings[k].value, 0);
  }
}

TEST(Fx02, EchoesAndTail) {
  // An impulse, all wet: a tail right after the predelay, the echo arriving after the echo
  // time plus the predelay, both channels different, nothing running away.
  Rig r;
  // All wet, so the direct impulse cannot reach the output and fill the silent window checked
  // first.
  r.module->state().head.wet = 100.0f;
  r.module->prepare();
  std::vector<double> x(44100, 0.0);
  x[0] = 1.0;
  const auto y = r.play({x, x});
  ASSERT_TRUE(qelAllFinite(y[0]));
  // The window stops two samples short of the default predelay of 1102.
  EXPECT_LT(qelWindowRms(y[0], 0, 1100), 1e-9) << "nothing before the predelay";
  // The shortest comb tap answers at 1102 + 1116 = 2218, before this window opens. The first echo
  // comes at 1102 + 16317 = 17419, long after it closes, so the energy found here is the tank's
  // own.
  EXPECT_GT(qelWindowRms(y[0], 2300, 4000), 1e-4) << "the tank answers";
  EXPECT_NE(y[0][5000], y[1][5000]);
  // The late window also holds the second echo, near 1102 + 2 * 16317 = 33736, and must still be
  // quieter than the tank's first answer.
  EXPECT_LT(qelWindowRms(y[0], 30000, 44100), qelWindowRms(y[0], 2300, 8000));
}
