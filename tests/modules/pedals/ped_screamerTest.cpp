/*
 * Checks the overdrive pedal in both sample types: the byte layout of its stored block, the laws
 * from knob to gain or filter, the diode table, the guard words and the sound. Modules start
 * unprepared, and a test loads a block or calls prepare() before it looks at anything designed
 * from the settings. Most fields can be reached through more than one parameter code, so many
 * tests write through one code and read through another. The block keeps raw values, while the
 * gains and filters work from cleaned and limited ones.
 */
#include "modules/pedals/ped_screamer.h"

#include "engine/qelParamCodes.h"
#include "modules/qelParamTable.h"
#include "qelPedalTestKit.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace {

namespace pc = qelParamCode;

template <typename Prec>
class Screamer : public ::testing::Test {
 protected:
  using T = typename Prec::T;
  using Module = ped_screamer<T, Prec::P>;
  void SetUp() override { module = std::make_unique<Module>(engine); }
  // Writes a stored block with one field changed, then prepares.
  void loadPrepared(const qelScreamerSettings& s) {
    // The block goes in before prepare(), because preparation is what turns the stored values into
    // gains, filters and the diode table.
    module->OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
    module->prepare();
  }
  // Must stay above the module: members are destroyed in reverse order, so the engine is still
  // alive when the module built from it goes.
  qelTestEngine engine;
  std::unique_ptr<Module> module;
};
TYPED_TEST_SUITE(Screamer, qelBothPrecisions);

// Reaches the guard words the core checks.
template <typename T, int P>
struct GuardProbe : ped_screamer<T, P> {
  using ped_screamer<T, P>::ped_screamer;
  // Overwrites one guard word and reports nothing itself; the damage is noticed when the object is
  // destroyed. The this-> is needed because the base class depends on the template parameters.
  void corrupt() { *this->pCheckGuardBytes02 = 0x12345678u; }
};

}  // namespace

TYPED_TEST(Screamer, DefaultBlockAndReservedBytes) {
  auto& m = *this->module;
  EXPECT_STREQ(m.getTypeName(), "ped_screamer");
  EXPECT_EQ(m.getCategory(), 5);
  EXPECT_EQ(m.getChunkSize(), 92);
  EXPECT_EQ(m.getDefaultChannels(), 1);
  // The layout is pinned byte by byte: three floats at 0, the switch word at 12, three more floats
  // at 16, then 64 reserved bytes from 28, which makes 28 + 64 = 92. Moving a field would make
  // stored presets read wrongly.
  const float named[] = {2.0f, 5.0f, 0.0f};
  const std::vector<uint8_t> block = m.OnGetPreset();
  ASSERT_EQ(block.size(), 92u);
  EXPECT_EQ(std::memcmp(block.data(), named, sizeof named), 0);
  int32_t germanium;
  float rest[3];
  // Copied out with memcpy because the preset is a plain byte vector, which must not be read
  // through an int or float pointer.
  std::memcpy(&germanium, block.data() + 12, 4);
  std::memcpy(rest, block.data() + 16, 12);
  EXPECT_EQ(germanium, 0);
  EXPECT_EQ(rest[0], 100.0f);
  EXPECT_EQ(rest[1], 0.0f);
  EXPECT_EQ(rest[2], 0.0f);
  for (size_t i = 28; i < 92; ++i) EXPECT_EQ(block[i], 0) << i;

  // The defaults leave reserved bytes as they were.
  std::vector<uint8_t> marked = block;
  std::memset(marked.data() + 28, 0x5a, 64);
  m.OnSetPreset(marked.data(), 92);
  m.OnSetPreset(nullptr, 0);
  // The first 28 bytes already held the defaults, so the whole block must come back unchanged,
  // marks included.
  EXPECT_EQ(m.OnGetPreset(), marked);
}

TYPED_TEST(Screamer, DiodeTableForEverySwitchWord) {
  using T = typename TestFixture::T;
  struct Case {
    int32_t word;
    float knee;
  };
  // Only the word 2006 selects the low knee of 0.07. Other non-zero words, even 1 and the
  // neighbouring 2007, count as off and give 0.48.
  for (const Case c : {Case{0, 0.48f}, Case{1, 0.48f}, Case{-1, 0.48f}, Case{2007, 0.48f}, Case{2006, 0.07f}}) {
    qelScreamerSettings s = this->module->settings();
    s.iGermanium = c.word;
    // Each pass prepares again, so the previous preparation is undone first. On the first pass
    // this runs on a module that was never prepared, which must do no harm.
    this->module->unprepare();
    this->loadPrepared(s);
    const T* row = this->module->diode().m_lut.m_pRowTable[0];
    const double knee = c.knee;
    EXPECT_EQ(row[0], T(0)) << c.word;
    EXPECT_NEAR(row[1], 0.003662109375, 1e-7) << c.word;
    // Above the knee the curve is knee + ln(1 + 25 (x - knee)) / 25, taken at x = 30. A knee of
    // 0.48 gives 0.48 + ln(739) / 25, about 0.744; a knee of 0.07 gives about 0.335. The last
    // entry sits just below 30, which the tolerance covers.
    EXPECT_NEAR(row[8191], knee + std::log(1.0 + 25.0 * (30.0 - knee)) / 25.0, 1e-4) << c.word;
    EXPECT_EQ(this->module->settings().iGermanium, c.word) << "the switch word is not rewritten";
  }
}

TYPED_TEST(Screamer, GermaniumSwitchReadsOnlyTheBool) {
  auto& m = *this->module;
  m.prepare();
  bool on = false;
  EXPECT_EQ(m.setBool(pc::kScreamerGermanium, true), 1);
  EXPECT_EQ(m.settings().iGermanium, 2006);
  EXPECT_EQ(m.getBool(pc::kScreamerGermanium, &on), 1);
  EXPECT_TRUE(on);
  // The table was built for 0.48 at preparation, so this value shows that the switch rebuilds it
  // at once, with no new prepare().
  EXPECT_NEAR(m.diode().m_lut.m_pRowTable[0][8191], 0.07 + std::log(1.0 + 25.0 * 29.93) / 25.0, 1e-4);
  // The float call is accepted and returns 1, but its number is not taken as a switch position:
  // even 1.0 turns the germanium diodes off.
  EXPECT_EQ(m.setFloat(pc::kScreamerGermanium, 1.0f), 1);
  EXPECT_EQ(m.settings().iGermanium, 0);
  m.getBool(pc::kScreamerGermanium, &on);
  EXPECT_FALSE(on);
}

TYPED_TEST(Screamer, ToneLaw) {
  struct Case {
    float knob, hz, dB, tolHz, tolDb;
  };
  // The law mirrors around 5: knobs 4 and 6 share 361 Hz with opposite gains, as 2.5 and 7.5 share
  // 699 Hz. Knobs beyond 0..10 act as the nearer end, so -3 equals 0 and 25 equals 10. The ends
  // and the middle must match exactly.
  const Case cases[] = {
      {0, 3200, -14, 0, 0},         {2.5f, 699, -5.0f, 1, 0.05f}, {4, 361, -2.74f, 1, 0.01f},
      {5, 36, 0, 0, 0},             {6, 361, 2.74f, 1, 0.01f},    {7.5f, 699, 5.0f, 1, 0.05f},
      {10, 3200, 14, 0, 0},         {-3, 3200, -14, 0, 0},        {25, 3200, 14, 0, 0},
  };
  for (const Case& c : cases) {
    float hz, dB;
    TestFixture::Module::toneLaw(c.knob, &hz, &dB);
    EXPECT_NEAR(hz, c.hz, c.tolHz) << c.knob;
    EXPECT_NEAR(dB, c.dB, c.tolDb) << c.knob;
  }
  // The knob reaches the shelf.
  auto& m = *this->module;
  m.prepare();
  m.setFloat(pc::kPedalTone, 10.0f);
  EXPECT_EQ(m.toneShelf().type, 3);
  EXPECT_FLOAT_EQ(static_cast<float>(m.toneShelf().frequency), 3200.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(m.toneShelf().gainDb), 14.0f);
}

TYPED_TEST(Screamer, LevelLaws) {
  auto& m = *this->module;
  m.prepare();
  struct Case {
    float drive;
    double driveGain, outputGain;
  };
  // Drive gain is 10 + 10 * drive. More drive also lowers the output a little: at volume 0 the
  // gain is exp((-16 - drive / 4) / 8.656), so drive 2 gives exp(-16.5 / 8.656) = 0.1486 and drive
  // 10 gives 0.1180.
  for (const Case c : {Case{0, 10, 0.1575}, Case{2, 30, 0.1486}, Case{10, 110, 0.1180}}) {
    EXPECT_EQ(m.setFloat(pc::kPedalGain, c.drive), 1);
    EXPECT_NEAR(m.driveGain(), c.driveGain, 1e-4);
    EXPECT_NEAR(m.outputGain(), c.outputGain, 1e-4) << c.drive;
  }
  // A volume whose factor overflows acts as the range's end; the block keeps it.
  m.setFloat(pc::kScreamerDrive, 0.0f);
  m.setFloat(pc::kPedalOutput, 1.0e10f);
  EXPECT_EQ(m.settings().fVolume, 1.0e10f);
  // Drive is back at 0, so only the volume counts: held at 32, it gives exp(16 / 8.656), about
  // 6.35.
  EXPECT_NEAR(m.outputGain(), std::exp((32.0 - 16.0) / 8.656), 1e-3);
}

TYPED_TEST(Screamer, KnobCodesMapToDecibels) {
  auto& m = *this->module;
  m.prepare();
  struct Case {
    int32_t code;
    float knob, dB;
  };
  // The knob maps to (knob - 5) * 1.6 dB, so 0, 5 and 10 give -8, 0 and 8. The block stores the
  // decibels, not the knob position.
  const Case cases[] = {{pc::kPedalBass, 5, 0},  {pc::kPedalBass, 0, -8}, {pc::kPedalBass, 10, 8},
                        {pc::kPedalMid, 10, 8}, {pc::kPedalMid, 0, -8}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.setFloat(c.code, c.knob), 1);
    const float stored = c.code == pc::kPedalBass ? m.settings().fBass : m.settings().fMid;
    EXPECT_NEAR(stored, c.dB, 1e-5);
    const auto& filter = c.code == pc::kPedalBass ? m.bassShelf() : m.midPeak();
    EXPECT_NEAR(filter.gainDb, c.dB, 1e-5);
    float back = -1;
    m.getFloat(c.code, &back);
    EXPECT_NEAR(back, c.knob, 1e-5);
  }
  // The dB code can go beyond what the knob reaches. Reading the knob back inverts the law without
  // limiting it: 24 / 1.6 + 5 = 20.
  m.setFloat(pc::kScreamerBassDb, 24.0f);
  float knob = 0;
  m.getFloat(pc::kPedalBass, &knob);
  EXPECT_NEAR(knob, 20.0f, 1e-5);
  EXPECT_EQ(m.setFloat(pc::kPedalGain2, 1.0f), 0);
  EXPECT_EQ(m.getFloat(pc::kPedalTreble, &knob), 0);
}

TYPED_TEST(Screamer, MixZeroPassesTenTimesTheInputAtTheLevel) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  m.prepare();
  // Drive must be 0 here, since it lowers the output gain too; from the default drive of 2 the
  // level would be 0.1486, not 0.1575.
  m.setFloat(pc::kScreamerDrive, 0.0f);
  m.setFloat(pc::kMix, 0.0f);
  const std::vector<T> in = qelSine<T>(220, 0.3, 2048);
  const std::vector<T> out = qelRunMono(m, in);
  for (size_t i = 0; i < in.size(); i += 97) EXPECT_NEAR(out[i], 10.0 * in[i] * m.outputGain(), 1e-6) << i;
  EXPECT_NEAR(m.outputGain(), 0.1575, 1e-4);
  // NaN stored as the mix reads 0.5.
  m.setFloat(pc::kPedalMix, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(m.settings().fMix));
  // The mix is a percentage, so the 0.5 that replaces NaN means half a percent wet, not an even
  // blend.
  EXPECT_NEAR(m.wet(), 0.005, 1e-7);
  EXPECT_NEAR(m.dry(), 0.995, 1e-7);
}

TYPED_TEST(Screamer, StoredNaNDriveIsUsedAsHalf) {
  qelScreamerSettings s = this->module->settings();
  s.fDrive = std::numeric_limits<float>::quiet_NaN();
  this->loadPrepared(s);
  float drive = 0;
  this->module->getFloat(pc::kScreamerDrive, &drive);
  EXPECT_EQ(drive, 0.5f);
  EXPECT_EQ(this->module->heldState().fDrive, 0.5f);
  EXPECT_TRUE(std::isnan(this->module->settings().fDrive)) << "the block keeps what was stored";
  // The drive law with the replacement value: 10 + 10 * 0.5 = 15.
  EXPECT_NEAR(this->module->driveGain(), 15.0, 1e-5);
}

TYPED_TEST(Screamer, GuardWordsCheckedAtDestruction) {
  qelTestLogRecorder log;
  qelTestMessagePresenter messages;
  // Counts only log rows that name the guard words, so unrelated messages cannot upset the result.
  auto count = [&log] {
    int n = 0;
    for (const auto& r : log.rows())
      if (r.html.find("pCheckGuardBytes") != std::string::npos) ++n;
    return n;
  };
  {
    GuardProbe<typename TestFixture::T, TypeParam::P> intact(this->engine);
    intact.prepare();
  }
  EXPECT_EQ(count(), 0);
  EXPECT_TRUE(messages.shown.empty());
  {
    GuardProbe<typename TestFixture::T, TypeParam::P> broken(this->engine);
    // The report comes from the destructor as this block closes, which is why the checks stand
    // after it. The recorders are declared outside the block and are still there to receive it.
    broken.corrupt();
  }
  EXPECT_EQ(count(), 1);
  // Stops the test if no message was shown, because the next lines index the first one.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("ctor"), std::string::npos);
  EXPECT_NE(messages.shown[0].text.find("ped_screamer"), std::string::npos);
}

// A guitarist's check: a 220 Hz note at moderate level comes out clipped, finite, at a
// sensible level, with odd harmonics from the symmetric diodes.
TYPED_TEST(Screamer, DrivenNoteSoundsLikeAnOverdrive) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  m.prepare();
  m.setFloat(pc::kPedalGain, 8.0f);
  const std::vector<T> out = qelRunMono(m, qelSine<T>(220, 0.3, 44100));
  ASSERT_TRUE(qelAllFinite(out));
  const double rms = qelRms(out, 4410);
  EXPECT_GT(rms, 0.01);
  EXPECT_LT(rms, 1.0);
  const double fundamental = qelToneLevel(out, 220, 4410);
  EXPECT_GT(qelToneLevel(out, 660, 4410), 0.01 * fundamental) << "third harmonic from the clipping";
}

// The module's own codes of drive, tone, volume and mix reach the field the pedal code's
// row describes: either code sets it, reads it back and drives the same law.
TYPED_TEST(Screamer, OwnCodesAnswerAsThePedalCodeOfTheirField) {
  auto& m = *this->module;
  m.prepare();
  struct Case {
    int32_t own, pedal;
    float first, second;
    float qelScreamerSettings::*field;
  };
  // The member pointer lets one loop check the raw field behind each pair of codes. The two values
  // differ, so the read after the second write cannot be satisfied by the first.
  const Case cases[] = {{pc::kScreamerDrive, pc::kPedalGain, 7.0f, 1.5f, &qelScreamerSettings::fDrive},
                        {pc::kScreamerTone, pc::kPedalTone, 2.5f, 8.0f, &qelScreamerSettings::fTone},
                        {pc::kScreamerVolume, pc::kPedalOutput, -6.0f, 12.0f, &qelScreamerSettings::fVolume},
                        {pc::kMix, pc::kPedalMix, 40.0f, 75.0f, &qelScreamerSettings::fMix}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.setFloat(c.own, c.first), 1) << c.own;
    EXPECT_EQ(m.settings().*c.field, c.first) << c.own;
    float read = -1.0f;
    EXPECT_EQ(m.getFloat(c.pedal, &read), 1) << c.own;
    EXPECT_EQ(read, c.first) << c.own;
    EXPECT_EQ(m.setFloat(c.pedal, c.second), 1) << c.pedal;
    EXPECT_EQ(m.getFloat(c.own, &read), 1) << c.own;
    EXPECT_EQ(read, c.second) << c.own;
  }
  // The same law through either code.
  m.setFloat(pc::kScreamerDrive, 10.0f);
  EXPECT_NEAR(m.driveGain(), 110.0, 1e-4);
  m.setFloat(pc::kMix, 0.0f);
  EXPECT_NEAR(m.wet(), 0.0, 1e-9);
  m.setFloat(pc::kPedalMix, 100.0f);
  EXPECT_NEAR(m.wet(), 1.0, 1e-7);
  // A stored drive beyond the knob acts as its end through the own code as well.
  m.setFloat(pc::kScreamerDrive, 25.0f);
  EXPECT_EQ(m.settings().fDrive, 25.0f);
  // The block keeps 25 but the law uses 10: 10 + 10 * 10 = 110.
  EXPECT_NEAR(m.driveGain(), 110.0, 1e-4);
}

// Each field is described by one row in its form: the knob rows of the bass and mid are
// the second form of their dB fields and start where the dB rows do.
TYPED_TEST(Screamer, OneRowPerFieldAndForm) {
  const std::span<const qelParamRow> rows = qelScreamerTraits::kParamRows;
  for (const qelParamRow& a : rows)
    for (const qelParamRow& b : rows)
      if (&a != &b && a.offset[0] == b.offset[0]) {
        // Rows with equal first offsets describe the same field, which is allowed only if they
        // store it in different forms. Two rows with the same form would be duplicates that could
        // drift apart.
        EXPECT_NE(a.store, b.store) << "codes " << a.code << " and " << b.code << " share a field in one form";
      }
  for (const int32_t knob : {pc::kPedalBass, pc::kPedalMid}) {
    const qelParamRow* k = qelFindParam(rows, knob);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->look.fDefault, 5.0f) << knob;  // the knob's middle: 0 dB
  }
  auto& m = *this->module;
  float knob = -1.0f;
  // Read without any prepare(): the default of 0 dB comes back as 0 / 1.6 + 5 = 5, which agrees
  // with the default in the knob's row.
  m.getFloat(pc::kPedalBass, &knob);
  EXPECT_EQ(knob, 5.0f);
}
