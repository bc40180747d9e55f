/*
 * Checks the distortion pedal in both sample types by storing a settings block or sending
 * parameter codes, then reading back the gains, filter corners, diode table and sound that result.
 * The fixture builds a module but leaves it unprepared, so a test can first change the sample rate
 * or load a block. Several tests rest on the split between settings(), which keeps the raw stored
 * value even when it is NaN or out of range, and the values the sound uses, which are cleaned and
 * limited. The expected numbers are worked out in the tests, so a change to a law has to be made
 * here too.
 */
#include "modules/pedals/ped_guvnor.h"

#include "engine/qelParamCodes.h"
#include "modules/pedals/qelPedalLaws.h"
#include "qelPedalTestKit.h"
#include "support/qelTweakPageRows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

template <typename Prec>
class Guvnor : public ::testing::Test {
 protected:
  using T = typename Prec::T;
  using Module = ped_guvnor<T, Prec::P>;
  void SetUp() override { module = std::make_unique<Module>(engine); }
  // Sends the struct as raw bytes, the way a stored preset arrives, and prepares afterwards so
  // that the designs come from the new block. A test that has already prepared the module calls
  // unprepare() first.
  void loadPrepared(const qelGuvnorSettings& s) {
    module->OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
    module->prepare();
  }
  // Declared before the module, which is built from it: members are destroyed in reverse order, so
  // the engine outlives the module.
  qelTestEngine engine;
  std::unique_ptr<Module> module;
};
TYPED_TEST_SUITE(Guvnor, qelBothPrecisions);

// The five slots differ by default only in frequency and type; gain 0, Q 0.5 and level 0 are
// common to them. The comparison is exact because the defaults are plain constants, not computed
// values.
void expectSlot(const qelFilterSettingsSlot& slot, float hz, int32_t type) {
  EXPECT_EQ(slot.settings.frequency, hz);
  EXPECT_EQ(slot.settings.gain, 0.0f);
  EXPECT_EQ(slot.settings.Q, 0.5f);
  EXPECT_EQ(slot.settings.level, 0.0f);
  EXPECT_EQ(slot.settings.type, type);
}

}  // namespace

TYPED_TEST(Guvnor, DefaultBlockAndKeptBytes) {
  auto& m = *this->module;
  EXPECT_STREQ(m.getTypeName(), "ped_guvnor");
  EXPECT_EQ(m.getCategory(), 5);
  EXPECT_EQ(m.getChunkSize(), 404);
  EXPECT_EQ(m.getDefaultChannels(), 1);
  const qelGuvnorSettings& s = m.settings();
  expectSlot(s.preShape, 723, 5);
  expectSlot(s.gainLowpass, 1023, 4);
  expectSlot(s.gainHighpass, 100, 5);
  expectSlot(s.postFilter, 190, 2);
  expectSlot(s.spareFilter, 783, 5);
  EXPECT_EQ(s.fGain, 3.0f);
  EXPECT_EQ(s.tonestack.fBass, 5.0f);
  EXPECT_EQ(s.tonestack.fMid, 5.0f);
  EXPECT_EQ(s.tonestack.fTreble, 5.0f);
  EXPECT_EQ(s.tonestack.iType, 2);
  EXPECT_EQ(s.fLevel, 0.0f);
  EXPECT_EQ(s.fMix, 100.0f);

  // Slot tails, tone-stack fields beyond the named ones and the reserved words keep what they held.
  qelGuvnorSettings marked = s;
  // Different fill values mark each region, and the gain is moved off its default. The null preset
  // must bring the gain back to 3 and leave the marks alone, which the memcmp over the whole block
  // then proves.
  std::memset(marked.postFilter.reserved, 0x11, sizeof marked.postFilter.reserved);
  marked.tonestack.fReserved = 7.0f;
  std::memset(marked.reserved, 0x22, sizeof marked.reserved);
  marked.fGain = 9.0f;
  m.OnSetPreset(reinterpret_cast<const uint8_t*>(&marked), sizeof marked);
  m.OnSetPreset(nullptr, 0);
  marked.fGain = 3.0f;
  EXPECT_EQ(std::memcmp(&m.settings(), &marked, sizeof marked), 0);
}

TYPED_TEST(Guvnor, GainSetsInputGainAndCorners) {
  auto& m = *this->module;
  m.prepare();
  struct Case {
    float gain;
    double inputGain, highpassHz, lowpassHz;
  };
  // Input gain is 6.4 times the knob: 3 gives 19.2, and 12 is held at 10 and gives 64. NaN counts
  // as 0.5, hence 3.2. The corners rise in a straight line from 0 to 3, by 10 Hz and 60 Hz a unit,
  // so 0.5 gives 150 + 5 = 155 and 1300 + 30 = 1330.
  const Case cases[] = {
      {3, 19.2, 180, 1480}, {7, 44.8, 280, 1800},   {7.5f, 48, 340, 2150}, {10, 64, 570, 3500},
      {12, 64, 570, 3500},   {0, 0, 150, 1300},     {-1, 0, 150, 1300},  // beyond the knob: its ends
      {std::numeric_limits<float>::quiet_NaN(), 3.2, 155, 1330},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.setFloat(pc::kPedalGain, c.gain), 1);
    EXPECT_NEAR(m.inputGain(), c.inputGain, 1e-4) << c.gain;
    EXPECT_NEAR(m.gainHighpass().frequency, c.highpassHz, 1e-3) << c.gain;
    EXPECT_NEAR(m.gainLowpass().frequency, c.lowpassHz, 1e-3) << c.gain;
  }
  // NaN was the last case sent, so the block still holds it, while a read through the other gain
  // code returns the 0.5 in use.
  EXPECT_TRUE(std::isnan(m.settings().fGain));
  float read = 0;
  EXPECT_EQ(m.getFloat(pc::kGuvnorGain, &read), 1);
  EXPECT_EQ(read, 0.5f);
}

TYPED_TEST(Guvnor, LevelAndMix) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  m.prepare();
  struct Case {
    float level;
    double gain;
  };
  // The gains follow exp((level - 19) / 8.656) with the level held to -32..32: level 19 gives 1,
  // level 0 gives exp(-2.195) = 0.11136, and 1.0e10 gives the same 4.48998 as 32.
  for (const Case c : {Case{0, 0.1113575}, Case{19, 1}, Case{32, 4.4899808}, Case{-32, 0.0027618},
                       Case{1.0e10f, 4.4899808}}) {
    EXPECT_EQ(m.setFloat(pc::kPedalOutput, c.level), 1);
    EXPECT_NEAR(m.outputGain(), c.gain, 1e-6 * (1 + c.gain)) << c.level;
  }
  EXPECT_EQ(m.settings().fLevel, 1.0e10f) << "the block keeps the raw value";
  // Takes the level back from 1.0e10 to 0. The dry path below then shows a factor of 10 times the
  // level gain: 10 * 0.1113575 = 1.113575.
  m.setFloat(pc::kOutputLevel, 0.0f);
  m.setFloat(pc::kPedalMix, 0.0f);
  const std::vector<T> in = qelSine<T>(330, 0.2, 2048);
  const std::vector<T> out = qelRunMono(m, in);
  for (size_t i = 0; i < in.size(); i += 101) EXPECT_NEAR(out[i], 1.113575 * in[i], 1e-6) << i;
  // A mix beyond its knob sounds as the knob's end.
  m.setFloat(pc::kMix, 150.0f);
  EXPECT_NEAR(m.wet(), 1.0, 1e-6);
  EXPECT_NEAR(m.dry(), 0.0, 1e-6);
}

TYPED_TEST(Guvnor, ToneCodesReachTheStackInPairs) {
  auto& m = *this->module;
  m.prepare();
  struct Pair {
    int32_t a, b;
  };
  const Pair pairs[] = {{pc::kPedalBass, pc::kBass},     {pc::kPedalMid, pc::kMid},
                        {pc::kPedalTreble, pc::kTreble}, {pc::kPedalGain, pc::kGuvnorGain},
                        {pc::kPedalOutput, pc::kOutputLevel}, {pc::kPedalMix, pc::kMix}};
  // Each pair is tried both ways with two different values, so the second read cannot pass on what
  // the first write left behind.
  for (const Pair p : pairs) {
    float read = 0;
    EXPECT_EQ(m.setFloat(p.a, 6.5f), 1);
    EXPECT_EQ(m.getFloat(p.b, &read), 1);
    EXPECT_EQ(read, 6.5f) << p.a;
    m.setFloat(p.b, 2.5f);
    m.getFloat(p.a, &read);
    EXPECT_EQ(read, 2.5f) << p.b;
  }
  m.setFloat(pc::kPedalBass, std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(m.settings().tonestack.fBass));
  EXPECT_EQ(m.tonestack().m_settings.fBass, 0.5f);
  float read = 0;
  // Codes the pedal has no parameter for are refused with 0, for writing and reading alike.
  EXPECT_EQ(m.setFloat(pc::kPedalGain2, 1.0f), 0);
  EXPECT_EQ(m.setFloat(pc::kPedalTone, 1.0f), 0);
  EXPECT_EQ(m.getFloat(pc::kPedalGain2, &read), 0);
  EXPECT_EQ(m.getFloat(pc::kPedalTone, &read), 0);
}

TYPED_TEST(Guvnor, PreparationDesignsFromTheBlock) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  // Set after the module was built but before prepare(), so the 18000 Hz expected of the
  // anti-alias filter shows that the rate is taken at preparation.
  this->engine.sampleRate = 48000.0f;
  m.prepare();
  // The gain corners come from their slots after preparation, not from the gain.
  EXPECT_NEAR(m.gainHighpass().frequency, 100.0, 1e-4);
  // The default gain is 3, for which setFloat would move this corner to 1480 Hz; 1023 shows that
  // preparation did not apply the gain's law.
  EXPECT_NEAR(m.gainLowpass().frequency, 1023.0, 1e-4);
  EXPECT_NEAR(m.antiAlias(2).frequency, 0.375 * 48000, 1e-2);
  // Entries are 30 / 8192 = 0.00366 apart in input. Below the knee of 1.6 the curve returns its
  // input, so row[1] equals that step. Above it the curve is knee + ln(1 + 25 (x - knee)) / 25; at
  // x = 30 that is 1.6 + ln(711) / 25, about 1.863.
  const T* row = m.diode().m_lut.m_pRowTable[0];
  EXPECT_EQ(row[0], T(0));
  EXPECT_NEAR(row[1], 0.003662109375, 1e-7);
  EXPECT_NEAR(row[8191], 1.6 + std::log(711.0) / 25.0, 1e-4);

  // Stored NaN and denormal knobs take effect as 0.5 and 0; a pre-shape of type 0 is neutral.
  qelGuvnorSettings s = m.settings();
  s.fGain = std::numeric_limits<float>::quiet_NaN();
  s.fMix = 1e-40f;
  s.preShape.settings.type = 0;
  m.unprepare();
  this->loadPrepared(s);
  EXPECT_EQ(m.heldState().fGain, 0.5f);
  EXPECT_EQ(m.heldState().fMix, 0.0f);
  EXPECT_TRUE(std::isnan(m.settings().fGain)) << "the block keeps what was stored";
  // Runs a local copy, not the module's own filter. Four samples in a row of mixed sign also show
  // that no earlier sample leaks into the next.
  qelcGenfilter<T, TypeParam::P> neutral = m.preShapeFilter();
  for (T x : {T(0.5), T(-0.25), T(0.125), T(1)}) EXPECT_NEAR(neutral.processFirstOrder(x, 0), x, 1e-6);
}

TYPED_TEST(Guvnor, StoredCornerAtOrBelowZeroIsDesignedAtOneHertz) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  qelGuvnorSettings s = m.settings();
  s.postFilter.settings.frequency = -1.0e10f;
  s.preShape.settings.frequency = 0.0f;
  this->loadPrepared(s);
  EXPECT_EQ(m.settings().postFilter.settings.frequency, -1.0e10f);
  // A corner of 0 Hz would put the pole at exp(0) = 1, where the filter never forgets its past. At
  // 1 Hz it is exp(-6.283 / 44100), about 0.99986.
  const T pole = m.preShapeFilter().foPole;
  EXPECT_LT(std::fabs(pole), T(1)) << "a stable first-order pole";
  EXPECT_NEAR(pole, std::exp(-6.283 / 44100.0), 1e-6);
  const std::vector<T> out = qelRunMono(m, qelSine<T>(110, 0.5, 44100));
  EXPECT_TRUE(qelAllFinite(out));
}

TYPED_TEST(Guvnor, DiodeStageInvertsThePolarity) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  m.prepare();
  const auto& lut = m.diode().m_lut;
  EXPECT_LT(qelInvertingDiode(lut, T(0.5)), T(0));
  EXPECT_GT(qelInvertingDiode(lut, T(-0.5)), T(0));
  // 0.5 lies below the knee of 1.6, where the curve returns its input, so only the sign changes.
  EXPECT_NEAR(qelInvertingDiode(lut, T(0.5)), -0.5, 1e-6);
  EXPECT_EQ(qelInvertingDiode(lut, T(0)), lut.lookup(T(0), 0));
}

TYPED_TEST(Guvnor, TweakPagesStandLeftToRight) {
  auto& m = *this->module;
  qelTweakPageRecorder pages;
  const int32_t first = pages.getColumn();
  EXPECT_EQ(m.addTweakPages(&pages), 1);
  const int32_t filterKind = TypeParam::P == 0 ? TWEAK_PAGE_FILTER_F : TWEAK_PAGE_FILTER_D;
  const char* const arrow = "tweak_arrow_right.png";
  // The offsets are places in the settings block, not screen order: the post filter sits at 112,
  // before the tone stack at 184, yet is shown after it. Arrows edit nothing and carry -1.
  const qelTweakPageRow rows[] = {{filterKind, "Stage 1 pre-shape filter", 0, first},
                                  {TWEAK_PAGE_BITMAP, "", -1, first + 1, arrow},
                                  {TWEAK_PAGE_TONESTACK, "Tonestack", 184, first + 2},
                                  {TWEAK_PAGE_BITMAP, "", -1, first + 3, arrow},
                                  {filterKind, "Post filter", 112, first + 4}};
  qelExpectTweakPages(pages, &m.heldState(), sizeof(qelGuvnorSettings), rows);
  for (const qelRecordedTweakPage& p : pages.pages) {
    if (p.kind != TWEAK_PAGE_BITMAP) continue;
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, -1);
  }
  // A filter page must point at the module's own filter, not at a copy, and the two ends of the
  // row must not be swapped.
  EXPECT_EQ(pages.pages[0].stage, &m.preShapeFilter());
  EXPECT_EQ(pages.pages[4].stage, &m.postFilter());
  EXPECT_EQ(pages.pages[0].count, 1);
  EXPECT_EQ(pages.getColumn(), first + 5);
}

// A guitarist's check: a 110 Hz note comes out distorted, finite and at a usable level.
TYPED_TEST(Guvnor, NoteSoundsLikeADistortion) {
  using T = typename TestFixture::T;
  auto& m = *this->module;
  m.prepare();
  m.setFloat(pc::kPedalGain, 7.0f);
  const std::vector<T> out = qelRunMono(m, qelSine<T>(110, 0.2, 44100));
  ASSERT_TRUE(qelAllFinite(out));
  const double rms = qelRms(out, 4410);
  EXPECT_GT(rms, 0.005);
  EXPECT_LT(rms, 2.0);
  const double fundamental = qelToneLevel(out, 110, 4410);
  // A clean sine has next to nothing at its second and third harmonics. Their sum is tested, so
  // the balance between even and odd distortion may shift without failing.
  EXPECT_GT(qelToneLevel(out, 330, 4410) + qelToneLevel(out, 220, 4410), 0.05 * fundamental);
}
