/*
 * Exercises one dynamics template through two policies, a compressor and a limiter, which share an
 * 80-byte block but differ in volume code, defaults, knob range and make-up. Values enter through
 * parameter codes, which limit some of them, or through OnSetPreset, which keeps the bytes as they
 * are. Preparation then derives the working values, so the tests compare the stored settings with
 * the held state or the gain computer. Level checks feed a constant input until the gain settles
 * and read the last sample; tests that change a stored block do so before prepare.
 */
#include "modules/dynamics/qelcSimpleDynamics.h"

#include "engine/qelParamCodes.h"

#include "../pedals/qelPedalTestKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

namespace pc = qelParamCode;

// The module type depends on the policy, so the tests create their modules as locals. The engine
// belongs to the fixture and therefore outlives them.
template <typename Prec>
class Dynamics : public ::testing::Test {
 protected:
  using T = typename Prec::T;
  template <typename Policy>
  using Module = qelcSimpleDynamics<T, Prec::P, Policy>;
  qelTestEngine engine;
};
TYPED_TEST_SUITE(Dynamics, qelBothPrecisions);

// The last sample of a steady input run through for a second.
template <typename M, typename T>
T settled(M& m, T level) {
  // One second is long compared with the smoothing times used here, so the last sample shows the
  // steady gain. The module is not reset, so a later call starts from the gain this one left
  // behind.
  const std::vector<T> out = qelRunMono(m, std::vector<T>(44100, level));
  return out.back();
}

// The inverse of the gain law e^(dB / 8.656) used throughout these tests: an input of 0.1 gives
// -19.9.
double dbOf(double x) { return std::log(x) * 8.656; }

}  // namespace

TYPED_TEST(Dynamics, CompressorDefaultsAndCodes) {
  typename TestFixture::template Module<qelCompressorSimplePolicy> m(this->engine);
  EXPECT_STREQ(m.getTypeName(), "compressor_simple");
  EXPECT_EQ(m.getCategory(), 5);
  EXPECT_EQ(m.getChunkSize(), 80);
  EXPECT_EQ(m.getDefaultChannels(), 1);
  const auto& s = m.settings();
  EXPECT_EQ(s.head.fThresholdDb, -48.0f);
  EXPECT_EQ(s.head.fCompression, 500.0f);
  EXPECT_EQ(s.head.fTimeMs, 100.0f);
  EXPECT_EQ(s.fVolume, 0.0f);

  // A meter before the first preparation: 0, written but not handled.
  float v = -1;
  // Before preparation there is no gain to report, so the meter must write a defined 0 over the
  // -1.
  EXPECT_EQ(m.getFloat(pc::kReduction, &v), 0);
  EXPECT_EQ(v, 0.0f);
  // The volume before any table: stored, make-up left to the preparation.
  EXPECT_EQ(m.setFloat(pc::kEffectOutput, 6.0f), 1);
  // The new volume does not reach the gain until prepare has run, so the gain stays at 1 although
  // the setting is stored.
  EXPECT_EQ(m.makeupGain(), 1);
  struct Case {
    float value, stored, read;
  };
  // The knob value is stored a hundred times over and held at 1 or more: 5 is kept as 500 and read
  // back as 5, while 0 is kept as 1 and reads back as 0.01.
  for (const Case c : {Case{0, 1, 0.01f}, Case{0.01f, 1, 0.01f}, Case{5, 500, 5}, Case{10, 1000, 10}}) {
    EXPECT_EQ(m.setFloat(pc::kCompression, c.value), 1);
    EXPECT_EQ(m.settings().head.fCompression, c.stored) << c.value;
    m.getFloat(pc::kCompression, &v);
    EXPECT_FLOAT_EQ(v, c.read);
  }
  // This is the limiter's volume code; the compressor has to refuse it.
  EXPECT_EQ(m.setFloat(pc::kOutputLevel2, 1.0f), 0);
  EXPECT_EQ(m.setFloat(pc::kAttack, 1.0f), 0);
  EXPECT_EQ(m.getFloat(pc::kOutputLevel2, &v), 0);
}

// Each type answers its four codes and no other, and each code keeps its value in its
// own word of the 80-byte block.
template <typename Module>
void expectCodesAndWords(Module& m, int32_t volumeCode) {
  std::vector<int32_t> answered;
  // Walking through the codes in rising order yields a sorted list, which is why the expected
  // codes are sorted before the comparison. Meters write a value but return 0, so they do not
  // count as answered.
  for (int32_t code = 0; code < 2048; ++code) {
    float v = 0.0f;
    if (m.getFloat(code, &v) == 1) answered.push_back(code);
  }
  const std::vector<int32_t> expected = {pc::kCompression, pc::kThreshold, volumeCode, pc::kAttackSpeedMs};
  std::vector<int32_t> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(answered, sorted);
  struct Case {
    int32_t code;
    float value;
    size_t offset;
    float stored;
  };
  // Compression is the one case where stored and set values differ, 2.5 becoming 250. The words at
  // 0, 4 and 8 form the head of the block, and the volume stands apart at 44.
  const Case cases[] = {{pc::kThreshold, -20.0f, 0, -20.0f},
                        {pc::kCompression, 2.5f, 4, 250.0f},
                        {pc::kAttackSpeedMs, 30.0f, 8, 30.0f},
                        {volumeCode, 3.0f, 44, 3.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.setFloat(c.code, c.value), 1) << c.code;
    const std::vector<uint8_t> block = m.OnGetPreset();
    ASSERT_EQ(block.size(), 80u);
    float stored = 0.0f;
    std::memcpy(&stored, block.data() + c.offset, sizeof stored);
    EXPECT_EQ(stored, c.stored) << c.code;
    float v = 0.0f;
    m.getFloat(c.code, &v);
    EXPECT_FLOAT_EQ(v, c.value) << c.code;
  }
}

TYPED_TEST(Dynamics, EachTypeAnswersItsCodesInItsOwnWords) {
  typename TestFixture::template Module<qelCompressorSimplePolicy> compressor(this->engine);
  // Both types keep their volume in the same word at 44 and reach it through different codes.
  expectCodesAndWords(compressor, pc::kEffectOutput);
  typename TestFixture::template Module<qelLimiterPolicy> limiter(this->engine);
  expectCodesAndWords(limiter, pc::kOutputLevel2);
}

TYPED_TEST(Dynamics, AttackSetsTheSmoothingCorner) {
  typename TestFixture::template Module<qelCompressorSimplePolicy> m(this->engine);
  m.prepare();
  // The corner in hertz is 1000 divided by the attack in milliseconds, so the default of 100 ms
  // gives 10 Hz.
  EXPECT_NEAR(m.gainComputer(0).m_smoother.frequency, 10.0, 1e-4);
  struct Case {
    float ms;
    double hz;
  };
  // Below the knob's 1 ms an attack sounds as 1 ms.
  for (const Case c : {Case{500, 2}, Case{1, 1000}, Case{0, 1000}, Case{-5, 1000}}) {
    // After preparation a new attack takes effect at once, on both channels, without another
    // prepare.
    EXPECT_EQ(m.setFloat(pc::kAttackSpeedMs, c.ms), 1);
    for (int ch = 0; ch < 2; ++ch) EXPECT_NEAR(m.gainComputer(ch).m_smoother.frequency, c.hz, 1e-3) << c.ms;
  }
  // A stored attack below the knob acts as 1 ms at the next preparation too.
  m.unprepare();
  // The last case left -5 in the block, so this preparation has to limit the stored value by
  // itself.
  m.prepare();
  EXPECT_NEAR(m.gainComputer(0).m_smoother.frequency, 1000.0, 1e-3);
}

TYPED_TEST(Dynamics, CompressorHoldsTheReferenceLevel) {
  using T = typename TestFixture::T;
  for (float threshold : {-48.0f, -30.0f}) {
    typename TestFixture::template Module<qelCompressorSimplePolicy> m(this->engine);
    m.setFloat(pc::kThreshold, threshold);
    m.prepare();
    // The automatic make-up is chosen so that an input of 0.125, about -18 dB, leaves at 0.125
    // whatever the threshold. Only the volume moves that point.
    EXPECT_NEAR(settled(m, T(0.125)), 0.125, 1e-4) << threshold;
    m.setFloat(pc::kEffectOutput, 6.0f);
    EXPECT_NEAR(settled(m, T(0.125)), 0.125 * std::exp(6.0 / 8.656), 1e-4) << threshold;
    // A louder input is compressed: the reading is negative and the output rises less than the input.
    const double loud = settled(m, T(1.0));
    // The input is now 8 times the reference. Without compression the output would be 8 * 0.125 *
    // 2 = 2, and it has to stay below half of that.
    EXPECT_LT(loud, 8.0 * 0.125 * std::exp(6.0 / 8.656) * 0.5);
    float reading = 0;
    EXPECT_EQ(m.getFloat(pc::kReduction, &reading), 0);
    EXPECT_LT(reading, -1.0f);
  }
}

TYPED_TEST(Dynamics, LimiterDefaultsAndLevels) {
  using T = typename TestFixture::T;
  typename TestFixture::template Module<qelLimiterPolicy> m(this->engine);
  EXPECT_STREQ(m.getTypeName(), "limiter");
  EXPECT_EQ(m.settings().head.fThresholdDb, -16.0f);
  EXPECT_EQ(m.settings().head.fCompression, 5000.0f);
  EXPECT_EQ(m.settings().head.fTimeMs, 50.0f);
  float v = 0;
  EXPECT_EQ(m.getFloat(pc::kCompression, &v), 1);
  // The default of 5000 reads as 50 on the knob, five times the compressor's top of 10.
  EXPECT_EQ(v, 50.0f);
  EXPECT_EQ(m.setFloat(pc::kEffectOutput, 1.0f), 0);
  m.prepare();
  EXPECT_NEAR(m.gainComputer(0).m_smoother.frequency, 20.0, 1e-4);
  // The threshold of -16 corresponds to a level of 0.1575, and the compression of 5000 leaves a
  // full-scale input barely above it. As the input is 1, the gain equals the output, which is why
  // the meter is compared with the level of 0.1592.
  EXPECT_NEAR(settled(m, T(1.0)), 0.159, 1e-3);
  float reading = 0;
  EXPECT_EQ(m.getFloat(pc::kReduction, &reading), 0);
  EXPECT_NEAR(reading, dbOf(0.1592), 0.05);
  // An input of 0.1 is -19.9 dB, below the threshold, so it passes unchanged and the meter returns
  // to 0. Unlike the compressor, the limiter adds no automatic make-up.
  EXPECT_NEAR(settled(m, T(0.1)), 0.1, 1e-5);
  m.getFloat(pc::kReduction, &reading);
  EXPECT_NEAR(reading, 0.0f, 1e-4);
  // The volume multiplies whatever the knee.
  EXPECT_EQ(m.setFloat(pc::kOutputLevel2, 6.0f), 1);
  EXPECT_NEAR(m.makeupGain(), std::exp(6.0 / 8.656), 1e-5);
  EXPECT_NEAR(settled(m, T(0.1)), 0.1 * std::exp(6.0 / 8.656), 1e-5);
  m.setFloat(pc::kCompression, 10.0f);
  m.getFloat(pc::kCompression, &v);
  EXPECT_EQ(v, 10.0f);
  // Changing the compression after preparation must not disturb the volume gain.
  EXPECT_NEAR(m.makeupGain(), std::exp(6.0 / 8.656), 1e-5);
}

TYPED_TEST(Dynamics, LimiterRewritesAStoredNaNVolume) {
  typename TestFixture::template Module<qelLimiterPolicy> m(this->engine);
  qelSimpleDynamicsSettings s = m.settings();
  // The NaN goes in as raw bytes through the preset, the way a stored block would bring it.
  // Preparation replaces it by 0.5 in the held state only, a gain of about 1.06.
  s.fVolume = std::numeric_limits<float>::quiet_NaN();
  m.OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
  m.prepare();
  EXPECT_EQ(m.heldState().fVolume, 0.5f);
  EXPECT_TRUE(std::isnan(m.settings().fVolume)) << "the block keeps what was stored";
  EXPECT_NEAR(m.makeupGain(), std::exp(0.5 / 8.656), 1e-6);
}

// A stored negative compression would fill the gain table with NaN: it acts as 1.
TYPED_TEST(Dynamics, NegativeStoredCompressionActsAsOne) {
  using T = typename TestFixture::T;
  typename TestFixture::template Module<qelCompressorSimplePolicy> m(this->engine);
  qelSimpleDynamicsSettings s = m.settings();
  s.head.fCompression = -50.0f;
  m.OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
  m.prepare();
  EXPECT_EQ(m.settings().head.fCompression, -50.0f) << "the block keeps the stored value";
  EXPECT_EQ(m.gainComputer(0).m_compression, T(1));
  // Looks at the table itself, because a NaN in an entry the test signal never reaches would not
  // show up in the audio.
  const T* row = m.gainComputer(0).m_lut.m_pRowTable[0];
  for (int i = 0; i < 2048; ++i) ASSERT_TRUE(std::isfinite(row[i])) << i;
  const std::vector<T> out = qelRunMono(m, qelSine<T>(220, 0.8, 8192));
  EXPECT_TRUE(qelAllFinite(out));
  // Measured from sample 4096 on, so a gain that collapses to silence after the start is caught as
  // well.
  EXPECT_GT(qelRms(out, 4096), 0.01);
}

// A stored compression acts as what a set of the knob could have kept: at least 1, at most
// the knob's top a hundred times over (the limiter's knob reaches its hard knee of 5000).
template <typename Module>
void expectCompressionHeld(Module& m, float stored, float held) {
  using T = std::remove_cvref_t<decltype(m.makeupGain())>;
  qelSimpleDynamicsSettings s = m.settings();
  s.head.fCompression = stored;
  m.OnSetPreset(reinterpret_cast<const uint8_t*>(&s), sizeof s);
  m.prepare();
  EXPECT_EQ(m.settings().head.fCompression, stored) << "the block keeps the stored value";
  EXPECT_EQ(m.gainComputer(0).m_compression, static_cast<T>(held)) << m.getTypeName() << " stored " << stored;
  // The same module serves the next case, so it is released here to let the following prepare work
  // from the newly stored value.
  m.unprepare();
}

TYPED_TEST(Dynamics, StoredCompressionIsHeldFromOneToTheKnobsTop) {
  struct Case {
    float stored, compressor, limiter;
  };
  // The compressor's knob ends at 10, so its limit is 1000; the limiter's ends at 50, which gives
  // 5000. A stored 2000 is therefore cut to 1000 by the first and kept by the second, and anything
  // below 1 acts as 1.
  const Case cases[] = {{0.0f, 1, 1}, {0.5f, 1, 1}, {1.0f, 1, 1}, {250.0f, 250, 250}, {1000.0f, 1000, 1000},
                        {2000.0f, 1000, 2000}, {5000.0f, 1000, 5000}, {3.7e19f, 1000, 5000}};
  typename TestFixture::template Module<qelCompressorSimplePolicy> compressor(this->engine);
  typename TestFixture::template Module<qelLimiterPolicy> limiter(this->engine);
  for (const Case& c : cases) {
    expectCompressionHeld(compressor, c.stored, c.compressor);
    expectCompressionHeld(limiter, c.stored, c.limiter);
  }
}

TYPED_TEST(Dynamics, DefaultsKeepReservedBytes) {
  typename TestFixture::template Module<qelLimiterPolicy> m(this->engine);
  // Fills the whole block with one marker. Restoring the defaults may rewrite bytes 0 to 11 and
  // the volume at 44 to 47; the marker must survive everywhere else.
  std::vector<uint8_t> block(80, 0x3c);
  m.OnSetPreset(block.data(), 80);
  m.OnSetPreset(nullptr, 0);
  const std::vector<uint8_t> after = m.OnGetPreset();
  for (size_t i = 12; i < 44; ++i) EXPECT_EQ(after[i], 0x3c) << i;
  for (size_t i = 48; i < 80; ++i) EXPECT_EQ(after[i], 0x3c) << i;
}

// A guitarist's check: a decaying pluck comes out evened: the tail's level relative to
// the attack is higher than at the input.
TYPED_TEST(Dynamics, CompressorEvensADecayingNote) {
  using T = typename TestFixture::T;
  typename TestFixture::template Module<qelCompressorSimplePolicy> m(this->engine);
  m.setFloat(pc::kAttackSpeedMs, 5.0f);
  m.prepare();
  std::vector<T> in = qelSine<T>(196, 0.8, 88200);
  // The note falls by a factor of e^3, about 20, each second, so after two seconds it is near
  // 1/400 of its start.
  for (size_t i = 0; i < in.size(); ++i) in[i] *= static_cast<T>(std::exp(-3.0 * static_cast<double>(i) / 44100));
  const std::vector<T> out = qelRunMono(m, in);
  ASSERT_TRUE(qelAllFinite(out));
  // The head window begins 2000 samples in, about 45 ms, well past the 5 ms attack, so it measures
  // the compressed note and not the onset.
  const std::vector<T> inHead(in.begin() + 2000, in.begin() + 6000), inTail(in.end() - 4000, in.end());
  const std::vector<T> outHead(out.begin() + 2000, out.begin() + 6000), outTail(out.end() - 4000, out.end());
  // Compares tail to head within each signal, so a plain change of volume cannot satisfy it. The
  // compressor has to at least double the relative level of the tail.
  EXPECT_GT(qelRms(outTail) / qelRms(outHead), 2.0 * qelRms(inTail) / qelRms(inHead));
  EXPECT_LT(qelRms(out), 2.0);
}
