// The chromatic tuner: its record and codes, the note table and its text, and the pitch
// it measures (through the analysis switch) at both engine rates.

#include "qelTunerTestKit.h"

#include "engine/qelParamCodes.h"
#include "modules/utility/utl_tuner.h"
#include "support/qelTestLogRecorder.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {
namespace pc = qelParamCode;

template <typename T, int P>
using TunerRig = qelUtilityRig<utl_tuner, T, P>;

template <typename X>
class ChromaticTuner : public ::testing::Test {};
TYPED_TEST_SUITE(ChromaticTuner, qelUtilityPrecisions);

std::string text(utl_tuner<float, 0>& m, int32_t note) {
  m.setInt(pc::kTunerTextNote, note);
  std::string s = "unchanged";
  EXPECT_EQ(m.getText(pc::kTunerText, &s), 0);
  return s;
}

}  // namespace

TEST(UtilityTuner, RecordAndCodes) {
  TunerRig<float, 0> r;
  utl_tuner<float, 0>& m = *r.module;
  qelExpectToolIdentity(m, "utl_tuner", 44, 1);
  EXPECT_TRUE(m.isChunkSizeAccepted(48));
  EXPECT_FALSE(m.isChunkSizeAccepted(49));
  EXPECT_EQ(qelReading(m, pc::kTunerReference), 440.0f);
  for (int32_t code : {pc::kTunerCents, pc::kTunerClarity}) EXPECT_EQ(qelReading(m, code), 0.0f) << code;
  EXPECT_EQ(qelIntReading(m, pc::kTunerNote), 0);

  // Silence: 2006 in the record; a reset and a prepare switch it off again.
  EXPECT_EQ(m.setBool(pc::kTunerSilence, true), 1);
  EXPECT_EQ(m.state().iSilence, 2006);
  EXPECT_TRUE(m.silenced());
  bool on = false;
  EXPECT_EQ(m.getBool(pc::kTunerSilence, &on), 1);
  EXPECT_TRUE(on);
  m.state().reserved[7] = 0x33;
  m.OnSetPreset(nullptr, 0);
  m.prepare();
  EXPECT_EQ(m.getBool(pc::kTunerSilence, &on), 1);
  EXPECT_FALSE(on);
  EXPECT_FALSE(m.silenced());
  EXPECT_EQ(m.state().reserved[7], 0x33);

  // The noise button is accepted and reads false; unknown codes change nothing.
  EXPECT_EQ(m.setBool(pc::kTunerNoise, true), 1);
  EXPECT_EQ(m.getBool(pc::kTunerNoise, &on), 1);
  EXPECT_FALSE(on);
  const std::vector<uint8_t> before = m.OnGetPreset();
  EXPECT_EQ(m.setFloat(pc::kTunerReference + 1, 1.0f), 0);  // the code past the reference
  EXPECT_EQ(m.OnGetPreset(), before);

  // A 68-byte record: only 44 bytes are taken.
  std::vector<uint8_t> big(68, 0);
  const double ref = 432.0;
  std::memcpy(big.data(), &ref, 8);
  EXPECT_EQ(m.OnSetPreset(big.data(), 68), 1);
  EXPECT_EQ(m.OnGetPreset().size(), 44u);
  EXPECT_EQ(qelStoredReference(m.state().dReferenceA), 432.0);
}

// The answers of every code: the silence, the noise button and a usable reference take
// their setting with 1; only the silence and the noise button read back with 1.
TEST(UtilityTuner, EachCodeAnswersAsTheTunerDoes) {
  struct Case {
    int32_t code, setAnswer, getAnswer;
  };
  const Case cases[] = {
      {pc::kTunerSilence, 1, 1}, {pc::kTunerNoise, 1, 1},    {pc::kTunerReference, 1, 0},
      {pc::kTunerCents, 0, 0},   {pc::kTunerNote, 0, 0},     {pc::kTunerClarity, 0, 0},
      {pc::kTunerTextNote, 0, 0}, {pc::kTunerText, 0, 0},    {pc::kPreampGain, 0, 0},
  };
  for (const Case& c : cases) {
    TunerRig<float, 0> r;
    float f = 0.0f;
    int32_t i = 0;
    bool b = false;
    EXPECT_EQ(r.module->OnSetValue(c.code, 440.0f, 1, true), c.setAnswer) << c.code;
    EXPECT_EQ(r.module->OnGetValue(c.code, &f, &i, &b), c.getAnswer) << c.code;
  }
}

TEST(UtilityTuner, NoteTableAndText) {
  TunerRig<float, 0> r;
  utl_tuner<float, 0>& m = *r.module;
  EXPECT_EQ(text(m, 48), "");  // nothing built before the first prepare
  m.prepare();
  struct Entry {
    int32_t n;
    const char* name;
    double hz;
  };
  for (const Entry& e : {Entry{0, "A 0", 27.5}, Entry{48, "A 4", 440.0}, Entry{51, "C 4", 523.251},
                         Entry{95, "G# 7", 6644.875}, Entry{19, "E 1", 82.4069}}) {
    EXPECT_STREQ(m.noteTable()[e.n].name, e.name) << e.n;
    EXPECT_NEAR(m.noteTable()[e.n].frequency, e.hz, 1e-3) << e.n;
  }
  EXPECT_EQ(text(m, 48), "A 4");
  std::string s = "kept";
  m.getText(pc::kTunerText, &s);
  EXPECT_EQ(s, "");  // one text per choice of note
  EXPECT_EQ(text(m, 95), "G# 7");
  for (int32_t bad : {-1, 96, 1000, INT32_MIN}) EXPECT_EQ(text(m, bad), "") << bad;
  s = "kept";
  EXPECT_EQ(m.getText(pc::kTunerTextNote, &s), 0);
  EXPECT_EQ(s, "kept");

  // A new reference moves the table at once.
  EXPECT_EQ(m.setFloat(pc::kTunerReference, 432.0f), 1);
  EXPECT_NEAR(m.noteTable()[48].frequency, 432.0, 1e-9);
  EXPECT_EQ(qelReading(m, pc::kTunerReference), 432.0f);
  EXPECT_STREQ(m.noteTable()[48].name, "A 4");
}

// A NaN clarity is made safe in place: it reads 0.5, and 0.5 stays.
TEST(UtilityTuner, ClarityReadsSafe) {
  TunerRig<double, 1> r;
  r.module->setClarityForTest(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(qelReading(*r.module, pc::kTunerClarity), 0.5f);
  EXPECT_EQ(r.module->clarity(), 0.5);
  r.module->setClarityForTest(1e-310);
  EXPECT_EQ(qelReading(*r.module, pc::kTunerClarity), 0.0f);
}

// A reference pitch outside 100 .. 1000 Hz would leave the note search without an entry:
// the reference refuses it; a stored one tunes to 440 Hz, with a log line.
TEST(UtilityTuner, UnusableReferencePitch) {
  TunerRig<float, 0> r;
  utl_tuner<float, 0>& m = *r.module;
  m.prepare();
  for (float bad : {0.0f, -440.0f, 99.9f, 1000.5f, 50.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(m.setFloat(pc::kTunerReference, bad), 0);
    EXPECT_EQ(qelStoredReference(m.state().dReferenceA), 440.0);
    EXPECT_NEAR(m.noteTable()[48].frequency, 440.0, 1e-9);
  }
  EXPECT_EQ(m.setFloat(pc::kTunerReference, 100.0f), 1);
  EXPECT_EQ(m.setFloat(pc::kTunerReference, 1000.0f), 1);
  EXPECT_NEAR(m.noteTable()[48].frequency, 1000.0, 1e-9);

  for (double stored : {0.0, 20.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(stored);
    qelTestLogRecorder log;
    std::memcpy(reinterpret_cast<unsigned char*>(&m.state()), &stored, 8);
    m.unprepare();
    m.prepare();
    EXPECT_NEAR(m.noteTable()[48].frequency, 440.0, 1e-9);
    EXPECT_EQ(std::memcmp(reinterpret_cast<unsigned char*>(&m.state()), &stored, 8), 0);  // the record keeps its value
    bool logged = false;
    for (const std::string& msg : log.messages()) logged = logged || msg.find("reference pitch") != std::string::npos;
    EXPECT_TRUE(logged);
    // A tone is still measured against the usable table.
    m.setAnalysisActive(true);
    r.run1(qelTone<float>(220.0, 44100.0, 44100));
    EXPECT_EQ(qelIntReading(m, pc::kTunerNote), 36);
    m.setAnalysisActive(false);
  }
}

// The tones the panel shows: note, cents and clarity, at both engine rates.
TYPED_TEST(ChromaticTuner, MeasuresTones) {
  using T = typename TypeParam::Type;
  struct Case {
    double hz;
    int32_t note;
    double cents;
  };
  for (float rate : {44100.0f, 176400.0f})
    for (const Case& c : {Case{110.0, 24, 0.0}, Case{445.0, 48, 19.56}, Case{82.41, 19, 0.05}}) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz rate, tone " << c.hz);
      TunerRig<T, TypeParam::kP> r(rate);
      r.module->setAnalysisActive(true);
      r.module->prepare();
      const std::vector<T> x = qelTone<T>(c.hz, rate, static_cast<size_t>(rate * 1.5));
      EXPECT_EQ(r.run1(x), x);  // measuring never alters the audio
      EXPECT_EQ(qelIntReading(*r.module, pc::kTunerNote), c.note);
      EXPECT_NEAR(qelReading(*r.module, pc::kTunerCents), c.cents, 1.0);
      EXPECT_GT(qelReading(*r.module, pc::kTunerClarity), 1.5f);
      EXPECT_NEAR(r.module->bandCentre(), c.hz, rate / 16384.0);
    }
}

// The analysis counts samples across blocks: any cut gives the same readings.
TYPED_TEST(ChromaticTuner, BlockLengthsDoNotChangeTheReadings) {
  using T = typename TypeParam::Type;
  const std::vector<T> x = qelTone<T>(196.0, 44100.0, 50000);
  TunerRig<T, TypeParam::kP> whole, cut;
  for (auto* r : {&whole, &cut}) {
    r->module->setAnalysisActive(true);
    r->module->prepare();
  }
  whole.run1(x);
  std::mt19937 gen(7);
  std::vector<int32_t> lengths(40);
  for (int32_t& n : lengths) n = std::uniform_int_distribution<int32_t>(1, 3000)(gen);
  qelRunInBlocks(cut, x, lengths);
  for (int32_t code : {pc::kTunerCents, pc::kTunerClarity})
    EXPECT_EQ(qelReading(*whole.module, code), qelReading(*cut.module, code)) << code;
  EXPECT_EQ(qelIntReading(*whole.module, pc::kTunerNote), qelIntReading(*cut.module, pc::kTunerNote));
  EXPECT_EQ(whole.module->bandCentre(), cut.module->bandCentre());
}

// Without a reader the block passes untouched, silence switch or not, and nothing is
// measured; with the switch on the silence switch mutes every channel while measuring.
TYPED_TEST(ChromaticTuner, MeasuresOnlyWhileRead) {
  using T = typename TypeParam::Type;
  TunerRig<T, TypeParam::kP> r;
  r.module->prepare();
  r.module->setBool(pc::kTunerSilence, true);
  const std::vector<T> x = qelTone<T>(220.0, 44100.0, 20000);
  const std::vector<T> x2 = qelTone<T>(330.0, 44100.0, 20000);
  const auto passed = r.run({x, x2});
  EXPECT_EQ(passed[0], x);
  EXPECT_EQ(passed[1], x2);
  EXPECT_EQ(qelIntReading(*r.module, pc::kTunerNote), 0);
  EXPECT_EQ(r.module->frequency(), T(80));

  r.module->setAnalysisActive(true);
  for (const auto& ch : r.run({x, x2}))
    for (T v : ch) ASSERT_EQ(v, T(0));
  EXPECT_EQ(qelIntReading(*r.module, pc::kTunerNote), 36);  // channel 0 measured: "A 3", 220 Hz
  r.module->setBool(pc::kTunerSilence, false);
  EXPECT_EQ(r.run({x, x2})[1], x2);
}

// Silence from a quiet start: no peak, no crossing; clarity 0 and the band-pass stays.
TYPED_TEST(ChromaticTuner, SilenceFindsNothing) {
  using T = typename TypeParam::Type;
  TunerRig<T, TypeParam::kP> r;
  r.module->setAnalysisActive(true);
  r.module->prepare();
  r.run1(std::vector<T>(40000, T(0)));
  EXPECT_EQ(qelReading(*r.module, pc::kTunerClarity), 0.0f);
  EXPECT_EQ(qelIntReading(*r.module, pc::kTunerNote), 0);
  EXPECT_EQ(qelReading(*r.module, pc::kTunerCents), 0.0f);
  EXPECT_EQ(r.module->bandCentre(), T(0));
  EXPECT_EQ(r.module->bandpass().frequency, T(10));
}
