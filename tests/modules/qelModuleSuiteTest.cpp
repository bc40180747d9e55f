// The tests every module type gets: each runs over every registered type (and the
// suite's reference module), so a new module is covered by its registration alone.

#include "qelEveryTypeTest.h"
#include "qelModuleSuiteKit.h"
#include "dsp/tube/qelTubeRandom.h"
#include "engine/qelParamCodes.h"
#include "engine/qelStockParameterTable.h"
#include "framework/qelAppPaths.h"
#include "modules/qelHeldControl.h"
#include "support/alloc/qelAllocationCounter.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kRate = 44100.0f;
constexpr int32_t kFrames = 8192;  // the longest block a module is handed

// What a type may need beyond the common rules; types not listed take the defaults.
struct SuiteTypeRule {
  const char* name;
  bool channelsInteract;      // a true stereo module, or a second channel voiced apart: not run apart
  double precisionTolerance;  // RMS of float - double, relative to the double output's RMS
  double settleSeconds = 2.0; // silence in: how long the output may take to fall silent
  // The stored block is captured from what the module hosts at that moment, not copied
  // back: byte-for-byte round trips do not apply (its own tests cover its block).
  bool capturesLiveState = false;
  // The double instance changes the rate itself around its processing (blocks of four
  // samples, a delay of its own): it is compared with itself, not with the float one.
  bool resamplesItself = false;
  // The loudest a held control may make it (a peak of 100 is +40 dBFS).
  double heldPeak = 100.0;
};
constexpr SuiteTypeRule kDefaultRule = {"", false, 1e-3};
constexpr SuiteTypeRule kRules[] = {
    // Its input triode runs in the engine's precision: in the float engine the one-ulp steps
    // of its settling plate current leave steps of about 3e-4 at the output until about 3.3 s.
    {"pre_brennixDuskan", false, 1e-3, 3.5},
    {"amp_brennixLorimer", false, 2e-2, 3.5},  // its tubes follow the supply's slow taps as it charges
    {"power_brennixLorimer", false, 2e-2, 3.5},
    // Their tube stages start with the idle plate current stepping into a cathode loop at
    // rest, which swings and settles (the first triode's output starts near 14 and falls by
    // about three every 0.25 s); in the float engine the drive stages then ring on at about
    // -55 dB until about four seconds.
    {"amp_brennixOberlin", false, 1e-3, 4.5},
    {"amp_brennixKesh", false, 1e-3, 4.5},     // likewise
    {"pre_brennixKesh", false, 1e-3, 5.0},     // likewise, a little later
    {"amp_brennixTarn", false, 2e-2, 3.5},  // likewise, while its supply taps charge
    {"pre_brennixTarn", false, 2e-2, 3.5},
    {"amp_brennixFenmore", false, 2e-2, 3.5},
    {"pre_brennixLorimer", false, 1e-3, 3.5},  // its start-up transient rings out through slow coupling networks
    {"chorus", true, 1e-3},   // the second channel's sweep runs ahead by the width
    {"flanger", true, 1e-3},  // likewise for both stages
    {"fx_03", true, 5e-3},    // stereo, its lag apart; the float sweep phase drifts from the double one
    {"compressor2", true, 1e-3},      // one gain for both channels
    {"compressor_tube", true, 2e-2, 3.5},  // likewise; its tube stages' bias settles as the amplifiers' do
    {"fx_volume", true, 1e-3},  // the right channel's voices and tank taps are set apart
    {"fx_02", true, 1e-3},      // the right tank's taps are spread
    {"reverb_2", true, 1e-3},   // likewise
    // A lone tube stage settles into its operating point slowly (its cathode and bias loops,
    // about 0.2 s) with only a 25 Hz one-pole behind it; in the float engine each one-ulp step
    // of the settling plate current leaves a step of about 1.2e-5 until about 3.3 s.
    // Its output adjust at the top of its range, +32 dB, lifts the stage's gain to peaks of
    // about 1100.
    {"utl_tube", false, 1e-3, 3.5, false, false, 2000.0},
    {"vsthost", false, 1e-3, 2.0, true, true},
};

const SuiteTypeRule& ruleOf(const std::string& name) {
  for (const SuiteTypeRule& r : kRules)
    if (name == r.name) return r;
  return kDefaultRule;
}

template <typename T>
bool allFinite(const qelSuiteSignal<T>& s) {
  for (const auto& ch : s)
    for (T v : ch)
      if (!std::isfinite(v)) return false;
  return true;
}

template <typename T>
double rms(const std::vector<T>& v, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < v.size(); ++i) sum += static_cast<double>(v[i]) * static_cast<double>(v[i]);
  return v.size() > from ? std::sqrt(sum / static_cast<double>(v.size() - from)) : 0.0;
}

// Block lengths 1..700 from a fixed seed.
std::vector<int32_t> randomBlocks() {
  std::mt19937 gen(1234);
  std::uniform_int_distribution<int32_t> len(1, 700);
  std::vector<int32_t> blocks(64);
  for (int32_t& b : blocks) b = len(gen);
  return blocks;
}

std::vector<uint8_t> randomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(gen());
  return bytes;
}

class ModuleSuite : public qelEveryTypeTest {
 protected:
  const MODULE_CORE_INFO& type() const { return GetParam(); }
};

template <typename T, int P>
void expectBlockLengthsDoNotMatter(const MODULE_CORE_INFO& type, int32_t group = 1) {
  qelSuiteRunner<T, P> whole(type, kRate), pieces(type, kRate);
  whole.module->prepare();
  pieces.module->prepare();
  const qelSuiteSignal<T> in = qelSuiteDI<T>(whole.channels(), kFrames, kRate);
  const qelSuiteSignal<T> a = whole.run(in);
  std::vector<int32_t> blocks = randomBlocks();
  for (int32_t& b : blocks) b = (b + group - 1) / group * group;
  const qelSuiteSignal<T> b = pieces.run(in, blocks);
  for (size_t c = 0; c < a.size(); ++c)
    for (size_t i = 0; i < a[c].size(); ++i)
      ASSERT_EQ(a[c][i], b[c][i]) << "channel " << c << " frame " << i;
}

TEST_P(ModuleSuite, BlockLengthsDoNotChangeTheOutput) {
  expectBlockLengthsDoNotMatter<float, 0>(type());
  // The double engine hands such a module whole groups of four samples only.
  const int32_t group = ruleOf(type().sname).resamplesItself ? 4 : 1;
  expectBlockLengthsDoNotMatter<double, 1>(type(), group);
}

template <typename T, int P>
void expectChannelsRunApart(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<T, P> both(type, kRate, 2);
  both.module->prepare();
  const qelSuiteSignal<T> in = qelSuiteDI<T>(2, kFrames, kRate);
  const qelSuiteSignal<T> out = both.run(in, {512});
  for (size_t c = 0; c < 2; ++c) {
    qelSuiteRunner<T, P> alone(type, kRate, 1);
    alone.module->prepare();
    const qelSuiteSignal<T> one = alone.run({in[c]}, {512});
    for (size_t i = 0; i < one[0].size(); ++i)
      ASSERT_EQ(out[c][i], one[0][i]) << "channel " << c << " frame " << i;
  }
}

TEST_P(ModuleSuite, EachChannelEqualsItsOneChannelRun) {
  if (ruleOf(type().sname).channelsInteract) GTEST_SKIP() << "a true stereo module";
  expectChannelsRunApart<float, 0>(type());
  expectChannelsRunApart<double, 1>(type());
}

template <typename T, int P>
void expectSilenceGivesSilence(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<T, P> r(type, kRate);
  r.module->prepare();
  const double settle = ruleOf(type.sname).settleSeconds;
  const size_t frames = static_cast<size_t>((settle + 0.05) * kRate);
  const qelSuiteSignal<T> zeros(static_cast<size_t>(r.channels()), std::vector<T>(frames, T(0)));
  const qelSuiteSignal<T> out = r.run(zeros, {kFrames});
  ASSERT_TRUE(allFinite(out));
  // Time to settle (two seconds unless the type's rule says more), then nothing above -100 dB.
  for (const auto& ch : out)
    for (size_t i = static_cast<size_t>(settle * kRate); i < ch.size(); ++i)
      ASSERT_LT(std::fabs(static_cast<double>(ch[i])), 1e-5) << "frame " << i;
}

TEST_P(ModuleSuite, SilenceInGivesSilenceOut) {
  expectSilenceGivesSilence<float, 0>(type());
  expectSilenceGivesSilence<double, 1>(type());
}

// True for a 4-byte slot of a stored block that holds a float or zero; a slot holding a
// small integer (a switch word, a type number) reads as a subnormal float and is none.
bool holdsAFloat(const std::vector<uint8_t>& block, size_t at) {
  uint32_t bits;
  std::memcpy(&bits, &block[at], 4);
  return bits == 0 || (bits & 0x7f800000u) != 0;
}

// Writes v into every 4-byte slot of the stored block that holds a float or zero (slots
// holding small integers, such as switch words and type numbers, keep them).
std::vector<uint8_t> poisoned(const std::vector<uint8_t>& block, float v) {
  std::vector<uint8_t> out = block;
  for (size_t i = 0; i + 4 <= out.size(); i += 4)
    if (holdsAFloat(block, i)) std::memcpy(&out[i], &v, 4);
  return out;
}

template <typename T, int P>
void expectFiniteWithPoisonedBlock(const MODULE_CORE_INFO& type, float v) {
  qelSuiteRunner<T, P> r(type, kRate);
  const std::vector<uint8_t> block = r.module->getPreset(11);
  const std::vector<uint8_t> bad = poisoned(block, v);
  ASSERT_EQ(r.module->setPreset(bad.data(), static_cast<int32_t>(bad.size()), 11), 1);
  r.module->prepare();
  qelSuiteSignal<T> in = qelSuiteDI<T>(r.channels(), kFrames, kRate);
  in[0][100] = T(50);  // one huge sample as well
  EXPECT_TRUE(allFinite(r.run(in, {256}))) << "value " << v;
}

// Huge is far beyond every control's range (1e10): a preset file may hold it.
TEST_P(ModuleSuite, OutputStaysFinite) {
  for (float v : {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), 1.0e10f, -1.0e10f, 1e-40f}) {
    expectFiniteWithPoisonedBlock<float, 0>(type(), v);
    expectFiniteWithPoisonedBlock<double, 1>(type(), v);
  }
}

// What a bank from elsewhere or a damaged one may hold in any float field: values far
// beyond every control's range, of either sign, and no number at all. The first three
// also tell whether the record's sound reads the field at all.
constexpr float kStrayValues[] = {1.0e9f,
                                  -1.0e9f,
                                  std::numeric_limits<float>::quiet_NaN(),
                                  1.0e30f,
                                  -1.0e30f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()};
constexpr size_t kReadingValues = 3;

// The output of a record, a few blocks long, from the same draw of the tube corners.
template <typename T, int P>
qelSuiteSignal<T> strayRun(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record) {
  qelTubeRandomSeed(1);
  qelSuiteRunner<T, P> r(type, kRate);
  EXPECT_EQ(r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size())), 1);
  r.module->prepare();
  return r.run(qelSuiteDI<T>(r.channels(), 1024, kRate), {256});
}

// The record with v in the field at at; its output, which must be finite.
template <typename T, int P>
qelSuiteSignal<T> expectFiniteWithOneStrayField(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record,
                                                size_t at, float v) {
  std::vector<uint8_t> damaged = record;
  std::memcpy(damaged.data() + at, &v, 4);
  const qelSuiteSignal<T> out = strayRun<T, P>(type, damaged);
  EXPECT_TRUE(allFinite(out)) << (P == 0 ? "float" : "double") << " engine, record offset " << at << ", stored "
                              << v;
  return out;
}

// Every float field of the default record, each alone, holding a stray value: whatever the
// field (a knob's, one the defaults write by hand, a tube's or a stage's record inside the
// module's, a Tweak value), the sound stays finite in both engines. A field set one at a
// time finds what a record poisoned whole hides (a huge depth beside a huge feedback). A
// field whose first values leave the float output bit for bit as the default record's is
// not read by this record's sound (another channel's place, reserved bytes): the other
// values are not tried on it, which keeps the amplifiers' hundreds of fields quick.
TEST_P(ModuleSuite, OneStrayStoredValueKeepsTheOutputFinite) {
  qelSuiteRunner<float, 0> probe(type(), kRate);
  const std::vector<uint8_t> record = probe.module->OnGetPreset();
  const qelSuiteSignal<float> plain = strayRun<float, 0>(type(), record);
  for (size_t at = 0; at + 4 <= record.size(); at += 4) {
    if (!holdsAFloat(record, at)) continue;
    bool read = false;
    for (size_t k = 0; k < std::size(kStrayValues); ++k) {
      if (k == kReadingValues && !read) break;
      read |= expectFiniteWithOneStrayField<float, 0>(type(), record, at, kStrayValues[k]) != plain;
    }
    if (read)
      for (const float v : kStrayValues) expectFiniteWithOneStrayField<double, 1>(type(), record, at, v);
  }
}

// The codes of level, gain, threshold and ratio controls, with the range each control can
// set: the stock table's, or for a module's own code the range its module names.
struct HeldCode {
  int32_t code;
  float lo, hi;
};

std::vector<HeldCode> heldCodes(const std::string& type) {
  namespace pc = qelParamCode;
  std::vector<int32_t> stock = {pc::kPreampGain,   pc::kOutputLevel, pc::kEchoAmount,    pc::kGain1,
                                pc::kGain2,        pc::kGain3,       pc::kCompression,   pc::kThreshold,
                                pc::kEffectOutput, pc::kThreshold1,  pc::kThreshold2,    pc::kThreshold3,
                                pc::kThreshold4,   pc::kInputLevel,  pc::kOutputLevel2,  pc::kPedalGain,
                                pc::kPedalGain2,   pc::kPedalOutput, pc::kPowerOutput,   pc::kPreampOutput,
                                pc::kBassAdjust,   pc::kMidAdjust,   pc::kTrebleAdjust,  pc::kFilterColoringDb,
                                pc::kFilterAmount, pc::kFilter2Amount};
  for (int32_t c : pc::kEqGain) stock.push_back(c);
  std::vector<HeldCode> codes;
  for (int32_t c : stock) {
    const qelStockParameterRange r = qelStockRangeOf(c);
    codes.push_back({c, r.fMin, r.fMax});
  }
  // The graphic equaliser's band gains are also set by its Tweak filter editor, which
  // reaches further than the knobs.
  if (type == "fx_gr8")
    for (HeldCode& h : codes)
      if (std::find(std::begin(pc::kEqGain), std::end(pc::kEqGain), h.code) != std::end(pc::kEqGain))
        h.lo = kQelFilterEditorGainRange.lo, h.hi = kQelFilterEditorGainRange.hi;
  codes.push_back({pc::kStereoDelayLevelLeft, -32.0f, 32.0f});
  codes.push_back({pc::kStereoDelayLevelRight, -32.0f, 32.0f});
  return codes;
}

float floatAt(const std::vector<uint8_t>& record, size_t at) {
  float v;
  std::memcpy(&v, record.data() + at, 4);
  return v;
}

// Plucks every half second for a second and a half, so that a module keeps sounding.
template <typename T>
qelSuiteSignal<T> heldPlucks(int32_t channels) {
  const std::vector<double> pluck = qelPluckedStringDI(static_cast<int32_t>(kRate / 2), kRate);
  qelSuiteSignal<T> s(static_cast<size_t>(channels), std::vector<T>(static_cast<size_t>(kRate * 1.5f)));
  for (auto& ch : s)
    for (size_t i = 0; i < ch.size(); ++i) ch[i] = static_cast<T>(0.5 * pluck[i % pluck.size()]);
  return s;
}

template <typename T, int P>
qelSuiteSignal<T> runRecord(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record) {
  qelTubeRandomSeed(1);  // both runs draw the same tube corners
  qelSuiteRunner<T, P> r(type, kRate);
  EXPECT_EQ(r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size())), 1);
  r.module->prepare();
  return r.run(heldPlucks<T>(r.channels()), {256});
}

// One field of the record, far beyond its control's range, sounds exactly as the range's
// end stored there: bounded, and silent only where the end itself is silent.
template <typename T, int P>
void expectHeldAtTheEnd(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record, size_t at, float beyond,
                        float end) {
  std::vector<uint8_t> damaged = record, reference = record;
  std::memcpy(damaged.data() + at, &beyond, 4);
  std::memcpy(reference.data() + at, &end, 4);
  const qelSuiteSignal<T> out = runRecord<T, P>(type, damaged), ref = runRecord<T, P>(type, reference);
  ASSERT_EQ(out.size(), ref.size());
  for (size_t c = 0; c < out.size(); ++c) {
    double peak = 0;
    for (size_t i = 0; i < out[c].size(); ++i) {
      ASSERT_EQ(out[c][i], ref[c][i]) << "channel " << c << " frame " << i;
      peak = std::max(peak, std::fabs(static_cast<double>(out[c][i])));
    }
    EXPECT_LT(peak, ruleOf(type.sname).heldPeak) << "channel " << c << ": louder than the type's controls make it";
  }
}

// A stored level, gain, threshold or ratio outside the range its control can set acts as
// that range's end. Each code the type answers is found in the record by setting it to the
// range's ends; each field it writes is then damaged with a huge value of either sign, and
// must sound as the record with that end stored there.
TEST_P(ModuleSuite, StoredControlsOutsideTheirRangeActAsItsEnd) {
  for (const HeldCode& h : heldCodes(type().sname)) {
    qelSuiteRunner<float, 0> probe(type(), kRate);
    const std::vector<uint8_t> record = probe.module->OnGetPreset();
    if (probe.module->setFloat(h.code, h.lo) != 1) continue;
    const std::vector<uint8_t> atLo = probe.module->OnGetPreset();
    probe.module->setFloat(h.code, h.hi);
    const std::vector<uint8_t> atHi = probe.module->OnGetPreset();
    for (size_t at = 0; at + 4 <= record.size(); at += 4) {
      if (std::memcmp(atLo.data() + at, atHi.data() + at, 4) == 0) continue;
      // The range in the form the record keeps it; a type's default lies within it (the
      // limiter's compression lies above the knob's top).
      const float a = floatAt(atLo, at), b = floatAt(atHi, at), d = floatAt(record, at);
      SCOPED_TRACE("code " + std::to_string(h.code) + ", record offset " + std::to_string(at));
      for (const float beyond : {3.7e19f, -3.7e19f}) {
        const float end = beyond > 0 ? std::max({a, b, d}) : std::min({a, b, d});
        SCOPED_TRACE("stored " + std::to_string(beyond));
        expectHeldAtTheEnd<float, 0>(type(), record, at, beyond, end);
        expectHeldAtTheEnd<double, 1>(type(), record, at, beyond, end);
      }
    }
  }
}

TEST_P(ModuleSuite, FloatAndDoubleAgree) {
  if (ruleOf(type().sname).resamplesItself) GTEST_SKIP() << "the double instance delays by its own rate change";
  qelSuiteRunner<float, 0> f(type(), kRate);
  qelSuiteRunner<double, 1> d(type(), kRate);
  f.module->prepare();
  d.module->prepare();
  const qelSuiteSignal<float> out = f.run(qelSuiteDI<float>(f.channels(), kFrames, kRate), {128});
  const qelSuiteSignal<double> ref = d.run(qelSuiteDI<double>(d.channels(), kFrames, kRate), {128});
  for (size_t c = 0; c < ref.size(); ++c) {
    std::vector<double> diff(ref[c].size());
    for (size_t i = 0; i < diff.size(); ++i) diff[i] = static_cast<double>(out[c][i]) - ref[c][i];
    EXPECT_LE(rms(diff), ruleOf(type().sname).precisionTolerance * rms(ref[c]) + 1e-7) << "channel " << c;
  }
}

TEST_P(ModuleSuite, StoredBlockRoundTripsByteForByte) {
  if (ruleOf(type().sname).capturesLiveState) GTEST_SKIP() << "the block is captured from the hosted state";
  qelSuiteRunner<float, 0> r(type(), kRate);
  const int32_t size = r.module->getChunkSize();
  ASSERT_GE(size, 0);
  const std::vector<uint8_t> body = randomBytes(static_cast<size_t>(size), 77);
  ASSERT_EQ(r.module->OnSetPreset(body.data(), size), 1);
  EXPECT_EQ(r.module->OnGetPreset(), body);
  // The double model reads the same bytes.
  qelSuiteRunner<double, 1> d(type(), kRate);
  d.module->OnSetPreset(body.data(), size);
  EXPECT_EQ(d.module->OnGetPreset(), body);
}

TEST_P(ModuleSuite, ResetWritesDefaultsAndKeepsTheRest) {
  qelSuiteRunner<float, 0> fresh(type(), kRate), r(type(), kRate);
  const std::vector<uint8_t> defaults = fresh.module->OnGetPreset();
  const std::vector<uint8_t> body = randomBytes(defaults.size(), 99);
  r.module->OnSetPreset(body.data(), static_cast<int32_t>(body.size()));
  r.module->resetPreset();
  const std::vector<uint8_t> after = r.module->OnGetPreset();
  ASSERT_EQ(after.size(), defaults.size());
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_TRUE(after[i] == defaults[i] || after[i] == body[i]) << "byte " << i;
  // A fresh module's reset gives its construction defaults again.
  fresh.module->resetPreset();
  EXPECT_EQ(fresh.module->OnGetPreset(), defaults);
}

TEST_P(ModuleSuite, ShortLongAndEmptyBlocksAreHandled) {
  if (ruleOf(type().sname).capturesLiveState) GTEST_SKIP() << "the block is captured from the hosted state";
  qelSuiteRunner<float, 0> r(type(), kRate);
  const int32_t size = r.module->getChunkSize();
  const std::vector<uint8_t> defaults = r.module->OnGetPreset();
  const std::vector<uint8_t> longBody = randomBytes(static_cast<size_t>(size) + 64, 5);
  // A longer block: its first getChunkSize() bytes are taken, nothing is written past the record.
  r.module->OnSetPreset(longBody.data(), static_cast<int32_t>(longBody.size()));
  EXPECT_EQ(r.module->OnGetPreset(), std::vector<uint8_t>(longBody.begin(), longBody.begin() + size));
  // An empty block changes nothing; a short one only its own bytes.
  r.module->OnSetPreset(defaults.data(), size);
  r.module->OnSetPreset(longBody.data(), 0);
  EXPECT_EQ(r.module->OnGetPreset(), defaults);
  if (size > 0) {
    r.module->OnSetPreset(longBody.data(), 1);
    std::vector<uint8_t> expected = defaults;
    expected[0] = longBody[0];
    EXPECT_EQ(r.module->OnGetPreset(), expected);
  }
  // Through the module record, a short body is refused after the defaults. A model
  // whose default writer leaves some fields alone (a power amp keeps the preamp's
  // records) ends where its writer leaves the block it had.
  const std::vector<uint8_t> before = r.module->OnGetPreset();
  r.module->OnSetPreset(nullptr, 0);
  const std::vector<uint8_t> afterDefaults = r.module->OnGetPreset();
  r.module->OnSetPreset(before.data(), static_cast<int32_t>(before.size()));
  std::vector<uint8_t> record = r.module->getPreset(11);
  record.resize(record.size() - (size > 0 ? 1 : 0));
  r.module->setPreset(record.data(), static_cast<int32_t>(record.size()), 11);
  EXPECT_EQ(r.module->OnGetPreset(), afterDefaults);
  r.module->prepare();
  EXPECT_TRUE(allFinite(r.run(qelSuiteDI<float>(r.channels(), 1024, kRate))));
}

template <typename T, int P>
void expectNoAllocation(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<T, P> r(type, kRate);
  r.module->prepare();
  const qelSuiteSignal<T> in = qelSuiteDI<T>(r.channels(), kFrames, kRate);
  r.run(in, {kFrames});  // sizes the runner's own block
  qelAlignedBuffer<T> block[2];
  block[0].allocate(kFrames);
  block[1].allocate(kFrames);
  for (int32_t c = 0; c < r.channels(); ++c)
    for (int32_t i = 0; i < kFrames; ++i) block[c].pData[i] = in[static_cast<size_t>(c)][static_cast<size_t>(i)];
  qelAllocationScope scope;
  r.module->process(block, kFrames, r.channels());
  r.module->process(block, 7, r.channels());
  EXPECT_EQ(scope.count(), 0);
}

TEST_P(ModuleSuite, PreparedProcessAllocatesNothing) {
  expectNoAllocation<float, 0>(type());
  expectNoAllocation<double, 1>(type());
}

INSTANTIATE_TEST_SUITE_P(EveryType, ModuleSuite, ::testing::ValuesIn(qelSuiteModuleTypes()), qelSuiteTypeLabel);

}  // namespace
