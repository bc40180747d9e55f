// The six-string tuner: record, codes and texts, the decimation and bands it derives from
// the rate, and the cents and clarity it measures per string (through the analysis switch).

#include "qelTunerTestKit.h"

#include "engine/qelParamCodes.h"
#include "modules/utility/utl_multi_tuner.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {
namespace pc = qelParamCode;

template <typename T, int P>
using MultiRig = qelUtilityRig<utl_multi_tuner, T, P>;

template <typename X>
class SixStringTuner : public ::testing::Test {};
TYPED_TEST_SUITE(SixStringTuner, qelUtilityPrecisions);

template <typename M>
std::string noteText(M& m, int32_t code) {
  std::string s = "unchanged";
  EXPECT_EQ(m.getText(code, &s), 0);
  return s;
}

}  // namespace

TEST(UtilityMultiTuner, RecordCodesAndTexts) {
  MultiRig<double, 1> r;
  utl_multi_tuner<double, 1>& m = *r.module;
  qelExpectToolIdentity(m, "utl_multi_tuner", 68, 1);
  EXPECT_TRUE(m.isChunkSizeAccepted(72));
  EXPECT_FALSE(m.isChunkSizeAccepted(73));
  // Readable before the first prepare: readings 0, the texts empty.
  for (int32_t s = 0; s < 6; ++s)
    for (int32_t code : {pc::kStringCents[s], pc::kStringClarity[s]}) EXPECT_EQ(qelReading(m, code), 0.0f) << code;
  EXPECT_EQ(noteText(m, pc::kStringNote[0]), "");

  m.prepare();
  const char* names[6] = {"E 1", "A 2", "D 2", "G 2", "B 3", "E 3"};
  const int32_t notes[6] = {19, 24, 29, 34, 38, 43};
  for (int32_t s = 0; s < 6; ++s) {
    EXPECT_EQ(qelIntReading(m, pc::kStringNote[s]), notes[s]);
    EXPECT_EQ(noteText(m, pc::kStringNote[s]), names[s]);
  }
  EXPECT_EQ(noteText(m, pc::kStringCents[1]), "unchanged");
  EXPECT_EQ(noteText(m, pc::kStringClarity[1]), "unchanged");
  EXPECT_STREQ(m.noteTable()[96].name, "-");
  EXPECT_EQ(m.noteTable()[96].frequency, 0.0);

  // The noise button is not taken but reads false; the silence as the chromatic tuner's.
  EXPECT_EQ(m.setBool(pc::kTunerNoise, true), 0);
  bool on = true;
  EXPECT_EQ(m.getBool(pc::kTunerNoise, &on), 1);
  EXPECT_FALSE(on);
  EXPECT_EQ(m.setBool(pc::kTunerSilence, true), 1);
  EXPECT_EQ(m.state().iSilence, 2006);

  // Stepping a string moves its name at once; the reference moves the targets, not the names.
  EXPECT_EQ(m.setInt(pc::kStringNote[1], 25), 0);
  EXPECT_EQ(noteText(m, pc::kStringNote[1]), "A# 2");
  EXPECT_EQ(m.setFloat(pc::kTunerReference, 432.0f), 1);
  EXPECT_EQ(noteText(m, pc::kStringNote[1]), "A# 2");
  EXPECT_NEAR(m.noteTable()[0].frequency, 27.0, 1e-12);
  EXPECT_NEAR(m.noteTable()[12].frequency, 54.0, 1e-9);
  EXPECT_NEAR(qelReading(m, pc::kTunerReference), 432.0f, 0.0f);

  // A reset writes the defaults and keeps the reserved bytes.
  m.state().reserved[31] = 0x77;
  m.OnSetPreset(nullptr, 0);
  EXPECT_EQ(qelStoredReference(m.state().dReferenceA), 440.0);
  EXPECT_EQ(m.state().iSilence, 0);
  for (int32_t s = 0; s < 6; ++s) EXPECT_EQ(m.state().iStringNote[s], notes[s]);
  EXPECT_EQ(m.state().reserved[31], 0x77);

  // A 20-byte record replaces the reference, the silence word and strings 1 and 2 only.
  std::vector<uint8_t> part(20, 0);
  const double ref = 445.0;
  const int32_t s1 = 20, s2 = 30;
  std::memcpy(part.data(), &ref, 8);
  std::memcpy(part.data() + 12, &s1, 4);
  std::memcpy(part.data() + 16, &s2, 4);
  m.OnSetPreset(part.data(), 20);
  EXPECT_EQ(qelStoredReference(m.state().dReferenceA), 445.0);
  EXPECT_EQ(m.state().iStringNote[0], 20);
  EXPECT_EQ(m.state().iStringNote[1], 30);
  EXPECT_EQ(m.state().iStringNote[2], 29);
}

// The decimation, hop and bands follow the rate: the worked values at 44.1 kHz.
// The answers of every code: the silence and a usable reference take their setting with
// 1 (the noise button is not taken); only the silence and the noise button read back with 1.
TEST(UtilityMultiTuner, EachCodeAnswersAsTheTunerDoes) {
  struct Case {
    int32_t code, setAnswer, getAnswer;
  };
  std::vector<Case> cases = {
      {pc::kTunerSilence, 1, 1}, {pc::kTunerNoise, 0, 1}, {pc::kTunerReference, 1, 0},
      {pc::kTunerCents, 0, 0},   {pc::kStringCents[0] - 1, 0, 0}, {pc::kStringClarity[5] + 1, 0, 0},
  };
  for (int32_t s = 0; s < 6; ++s)
    for (int32_t code : {pc::kStringCents[s], pc::kStringNote[s], pc::kStringClarity[s]}) cases.push_back({code, 0, 0});
  for (const Case& c : cases) {
    MultiRig<float, 0> r;
    float f = 0.0f;
    int32_t i = 0;
    bool b = false;
    EXPECT_EQ(r.module->OnSetValue(c.code, 440.0f, 1, true), c.setAnswer) << c.code;
    EXPECT_EQ(r.module->OnGetValue(c.code, &f, &i, &b), c.getAnswer) << c.code;
  }
}

TEST(UtilityMultiTuner, DecimationAndBands) {
  MultiRig<float, 0> r;
  r.module->prepare();
  EXPECT_EQ(r.module->decimation(), 8);
  EXPECT_EQ(r.module->decimatedRate(), 5512.5f);
  EXPECT_EQ(r.module->hop(), 256);
  const int32_t bands[6][2] = {{119, 125}, {160, 167}, {212, 222}, {284, 296}, {358, 373}, {479, 499}};
  for (int32_t s = 0; s < 6; ++s) {
    int32_t lo = 0, hi = 0;
    r.module->band(s, lo, hi);
    EXPECT_EQ(lo, bands[s][0]) << s;
    EXPECT_EQ(hi, bands[s][1]) << s;
  }
  struct Rate {
    float hz;
    int32_t d, hop;
  };
  for (const Rate& c : {Rate{48000.0f, 9, 227}, Rate{96000.0f, 19, 107}, Rate{176400.0f, 35, 58}, Rate{8000.0f, 1, 2048}}) {
    MultiRig<double, 1> q(c.hz);
    q.module->prepare();
    EXPECT_EQ(q.module->decimation(), c.d) << c.hz;
    EXPECT_EQ(q.module->hop(), c.hop) << c.hz;
  }
}

// String notes stay inside the table (0 .. 95): on set, at prepare, and wherever a stored
// block puts them before that; bands stay inside bins 1 .. 4095.
TEST(UtilityMultiTuner, NotesAndBandsStayInRange) {
  MultiRig<float, 0> r;
  utl_multi_tuner<float, 0>& m = *r.module;
  m.prepare();
  struct Case {
    int32_t set, stored;
  };
  for (const Case& c : {Case{-1, 0}, Case{96, 95}, Case{INT32_MIN, 0}, Case{INT32_MAX, 95}, Case{50, 50}}) {
    m.setInt(pc::kStringNote[5], c.set);
    EXPECT_EQ(qelIntReading(m, pc::kStringNote[5]), c.stored) << c.set;
  }
  std::vector<uint8_t> block = m.OnGetPreset();
  const int32_t wild[6] = {-7, 96, 1000, INT32_MIN, INT32_MAX, 95};
  std::memcpy(block.data() + 12, wild, sizeof wild);
  m.OnSetPreset(block.data(), 68);
  EXPECT_EQ(noteText(m, pc::kStringNote[0]), "A 0");
  EXPECT_EQ(noteText(m, pc::kStringNote[1]), "G# 7");
  m.unprepare();
  m.prepare();
  const int32_t clamped[6] = {0, 95, 95, 0, 95, 95};
  for (int32_t s = 0; s < 6; ++s) EXPECT_EQ(m.state().iStringNote[s], clamped[s]) << s;

  // The top notes at 44.1 kHz reach past bin 4095; they are confined, and measured safely.
  const int32_t high[6] = {80, 85, 90, 92, 94, 95};
  for (int32_t s = 0; s < 6; ++s) m.setInt(pc::kStringNote[s], high[s]);
  for (int32_t s = 0; s < 6; ++s) {
    int32_t lo = 0, hi = 0;
    m.band(s, lo, hi);
    EXPECT_GE(lo, 1);
    EXPECT_LE(hi, 4095);
  }
  m.setAnalysisActive(true);
  r.run1(qelTone<float>(3000.0, 44100.0, 8 * 8192 + 10));
  for (int32_t s = 0; s < 6; ++s)
    for (int32_t code : {pc::kStringCents[s], pc::kStringClarity[s]})
      EXPECT_TRUE(std::isfinite(qelReading(m, code))) << code;
}

// A reference pitch outside 100 .. 1000 Hz is refused; a stored one tunes to 440 Hz.
TEST(UtilityMultiTuner, UnusableReferencePitch) {
  MultiRig<double, 1> r;
  r.module->prepare();
  for (float bad : {0.0f, -1.0f, 52.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(r.module->setFloat(pc::kTunerReference, bad), 0) << bad;
    EXPECT_EQ(qelStoredReference(r.module->state().dReferenceA), 440.0);
  }
  r.module->state().dReferenceA = -5.0;
  r.module->prepare();
  EXPECT_NEAR(r.module->noteTable()[24].frequency, 110.0, 1e-9);
  int32_t lo = 0, hi = 0;
  r.module->band(1, lo, hi);
  EXPECT_EQ(lo, 160);
  EXPECT_EQ(hi, 167);
}

// Tones and silence, at both engine rates.
TYPED_TEST(SixStringTuner, MeasuresStrings) {
  using T = typename TypeParam::Type;
  for (float rate : {44100.0f, 176400.0f}) {
    SCOPED_TRACE(rate);
    struct Case {
      double hz, cents;
    };
    for (const Case& c : {Case{110.0, 0.0}, Case{111.0, 15.67}}) {
      MultiRig<T, TypeParam::kP> r(rate);
      r.module->setAnalysisActive(true);
      r.module->prepare();
      // Readings stay 0 until the history has filled once.
      const int32_t first = 8192 * r.module->decimation();
      const std::vector<T> x = qelTone<T>(c.hz, rate, static_cast<size_t>(first + 4 * 2048 * 4));
      r.run1(std::vector<T>(x.begin(), x.begin() + first - 1));
      EXPECT_EQ(qelReading(*r.module, pc::kStringCents[1]), 0.0f);
      EXPECT_EQ(r.run1(std::vector<T>(x.begin() + first - 1, x.end())), std::vector<T>(x.begin() + first - 1, x.end()));
      EXPECT_NEAR(qelReading(*r.module, pc::kStringCents[1]), c.cents, 1.0) << c.hz;
      EXPECT_GT(qelReading(*r.module, pc::kStringClarity[1]), 1.0f) << c.hz;
    }
  }
  // All-zero input: every band sums to 0, so each string reads its top bin and clarity 1000.
  MultiRig<T, TypeParam::kP> z;
  z.module->setAnalysisActive(true);
  z.module->prepare();
  z.run1(std::vector<T>(8 * 8192, T(0)));
  EXPECT_NEAR(qelReading(*z.module, pc::kStringCents[0]), 35.5, 0.05);
  for (int32_t code : pc::kStringClarity) EXPECT_EQ(qelReading(*z.module, code), 1000.0f) << code;
  // A new prepare starts over: all twelve readings 0 until the next analysis.
  z.module->unprepare();
  z.module->prepare();
  for (int32_t s = 0; s < 6; ++s)
    for (int32_t code : {pc::kStringCents[s], pc::kStringClarity[s]})
      EXPECT_EQ(qelReading(*z.module, code), 0.0f) << code;
}

// Without a reader the block passes untouched even with the silence switch on; with the
// analysis switch both channels are muted.
TYPED_TEST(SixStringTuner, MeasuresOnlyWhileRead) {
  using T = typename TypeParam::Type;
  MultiRig<T, TypeParam::kP> r;
  r.module->prepare();
  r.module->setBool(pc::kTunerSilence, true);
  const std::vector<T> x = qelTone<T>(110.0, 44100.0, 8 * 8192 + 100);
  EXPECT_EQ(r.run({x, x})[1], x);
  EXPECT_EQ(qelReading(*r.module, pc::kStringClarity[0]), 0.0f);
  r.module->setAnalysisActive(true);
  for (const auto& ch : r.run({x, x}))
    for (T v : ch) ASSERT_EQ(v, T(0));
  EXPECT_NE(qelReading(*r.module, pc::kStringClarity[0]), 0.0f);
}
