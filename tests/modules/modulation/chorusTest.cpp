// The chorus module: block, codes, voice updates, sound and stored values that would
// read outside the ring.

#include "modules/modulation/chorus.h"
#include "engine/qelParamCodes.h"
#include "qelModulationTestKit.h"
#include "support/qelTweakPageRows.h"

#include <cstring>
#include <limits>

namespace {

namespace pc = qelParamCode;

template <typename T, int P>
using Rig = qelModulationRig<chorus, T, P>;
using DRig = Rig<double, 1>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(Chorus, DefaultsAndPresetWithoutData) {
  DRig r;
  EXPECT_EQ(r.module->getChunkSize(), 384);
  EXPECT_STREQ(r.module->getTypeName(), "chorus");
  EXPECT_EQ(r.module->getCategory(), 5);
  EXPECT_EQ(r.module->getDefaultChannels(), 1);
  const int32_t codes[] = {pc::kDelay, pc::kMix,          pc::kFeedback,      pc::kSpeed,
                           pc::kDepth, pc::kStereoWidth, pc::kFilterColoring};
  const float values[] = {20.0f, 90.0f, 4.0f, 0.1f, 2.0f, 9.0f, 5.0f};
  for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(r.get(codes[k]), values[k]) << codes[k];
  float v = 3.0f;
  // The codes either side of the table are not the chorus's.
  EXPECT_EQ(r.module->getFloat(pc::kFilterColoring + 1, &v), 0);
  EXPECT_EQ(v, 3.0f);
  EXPECT_EQ(r.module->setFloat(pc::kDelay - 1, 1.0f), 0);

  // The defaults rewrite the named fields; the tone-stack record and the reserved tail keep their bytes.
  qelChorusState& b = r.module->state();
  b.voice.tonestackRecord.fBass = 3.0f;
  b.reserved[5] = 77;
  b.voice.mix = 1.0f;
  b.voice.colorFilter2.settings.frequency = 99.0f;
  EXPECT_EQ(r.module->OnSetPreset(nullptr, 0), 1);
  EXPECT_EQ(b.voice.mix, 90.0f);
  EXPECT_EQ(b.voice.colorFilter2.settings.frequency, 1678.0f);
  EXPECT_EQ(b.voice.tonestackRecord.fBass, 3.0f);
  EXPECT_EQ(b.reserved[5], 77);
}

TEST(Chorus, PrepareBuildsBothVoices) {
  DRig r(48000.0f);
  r.module->prepare();
  EXPECT_EQ(r.module->voice(0).m_iLength, 9600);
  EXPECT_EQ(r.module->voice(0).m_phase, 0.0);
  EXPECT_NEAR(r.module->voice(1).m_phase, 12.8 * 9.0, 1e-4);
  EXPECT_NEAR(r.module->voice(0).m_fBaseDelay, 960.0f, 1e-3);
  // Voice 1 moved by a setter goes back to 12.8 * width at the next prepare.
  r.module->setFloat(pc::kStereoWidth, 2.0f);
  r.module->prepare();
  EXPECT_NEAR(r.module->voice(1).m_phase, 12.8 * 2.0, 1e-4);
}

TEST(Chorus, SettersReachBothVoices) {
  DRig r;
  r.module->prepare();
  r.module->setFloat(pc::kSpeed, 10.0f);
  r.module->setFloat(pc::kFeedback, 10.0f);
  r.module->setFloat(pc::kFilterColoring, 3.0f);
  r.module->setFloat(pc::kDepth, 1.0f);
  r.module->setFloat(pc::kDelay, 10.0f);
  for (int c = 0; c < 2; ++c) {
    const qelcChorus<double, 1>& v = r.module->voice(c);
    EXPECT_NEAR(v.m_phaseInc, 0.045, 1e-8);
    EXPECT_FLOAT_EQ(v.m_fFeedback, 0.95f);
    EXPECT_FLOAT_EQ(v.m_fColour, 0.3f);
    EXPECT_NEAR(v.m_lfo.table[64], 10.0, 1e-5) << "A = 5 samples at 44.1 kHz: peak 2A";
    EXPECT_NEAR(v.m_fBaseDelay, 441.0f, 1e-3);
  }
  // A NaN mix is stored as given, sounds as 0.5 and reads 0.5.
  r.module->setFloat(pc::kMix, kNaN);
  EXPECT_TRUE(std::isnan(r.module->state().voice.mix));
  EXPECT_FLOAT_EQ(r.module->voice(0).m_fMix, 0.0025f);
  EXPECT_FLOAT_EQ(r.module->voice(1).m_fMix, 0.0025f);
  EXPECT_EQ(r.get(pc::kMix), 0.5f);
}

TEST(Chorus, WidthMovesOnlyVoiceOneByTheChange) {
  DRig r;
  r.module->state().voice.width = 0.0f;
  r.module->prepare();
  const double base = r.module->voice(1).m_phase;
  EXPECT_EQ(base, 0.0);
  const struct {
    float width;
    double phase;
  } steps[] = {{10.0f, 128.0}, {10.0f, 128.0}, {0.0f, 0.0}, {5.0f, 64.0}};
  for (const auto& s : steps) {
    r.module->setFloat(pc::kStereoWidth, s.width);
    EXPECT_NEAR(r.module->voice(1).m_phase, s.phase, 1e-4) << s.width;
    EXPECT_EQ(r.module->voice(0).m_phase, 0.0);
  }
}

TEST(Chorus, MixEndsAndFixedRead) {
  const size_t n = 4000;
  const auto x = qelModulationTone<double>(n, 48000.0f);
  {
    DRig r(48000.0f);
    r.module->setFloat(pc::kMix, 0.0f);
    r.module->prepare();
    EXPECT_EQ(r.play(x), x) << "mix 0 gives the input exactly";
  }
  {
    // Depth 0, feedback 0, no colouring: the wet signal is the input 1 + 48 samples late.
    DRig r(48000.0f);
    qelChorusVoiceSettings& s = r.module->state().voice;
    s.depth = 0.0f;
    s.feedback = 0.0f;
    s.coloring = 0.0f;
    s.delay = 1.0f;
    s.mix = 100.0f;
    r.module->prepare();
    const auto y = r.play(x);
    for (size_t i = 0; i < n; ++i) {
      const double late = i >= 49 ? x[i - 49] : 0.0;
      ASSERT_NEAR(y[i], 0.5 * x[i] + 0.5 * late, 1e-6) << i;
    }
  }
  {
    // Mix 100 is half the input and half the full wet signal of the same voice.
    DRig r(48000.0f);
    r.module->setFloat(pc::kMix, 100.0f);
    r.module->prepare();
    qelChorusVoiceSettings wetOnly = r.module->state().voice;
    wetOnly.mix = 200.0f;
    qelcChorus<double, 1> ref;
    ref.setup(48000.0f, &wetOnly, 0);
    const auto y = r.play(x);
    for (size_t i = 0; i < n; ++i) ASSERT_NEAR(y[i], 0.5 * x[i] + 0.5 * ref.processSample(x[i]), 1e-6) << i;
  }
}

TEST(Chorus, StereoBusRunsVoiceOneAhead) {
  DRig r;
  r.module->setFloat(pc::kSpeed, 10.0f);
  r.module->prepare();
  const auto x = qelModulationTone<double>(8000, 44100.0f);
  const auto y = r.play(std::vector<std::vector<double>>{x, x});
  EXPECT_NE(y[0], y[1]) << "the two voices sweep apart";
  DRig mono;
  mono.module->setFloat(pc::kSpeed, 10.0f);
  mono.module->prepare();
  EXPECT_EQ(mono.play(x), y[0]) << "channel 0 is the mono run";
}

TEST(Chorus, TweakPagesAreVoiceZerosColourFilters) {
  auto check = [](auto& r, int32_t kind) {
    qelTweakPageRecorder rec;
    EXPECT_EQ(r.module->addTweakPages(&rec), 1);
    const qelTweakPageRow rows[] = {{kind, "Filter coloring 1", 32, 1},
                                    {kind, "Filter coloring 2", 68, 1},
                                    {kind, "Filter coloring 3", 104, 1}};
    qelExpectTweakPages(rec, &r.module->heldState(), 384, rows);
    ASSERT_EQ(rec.pages.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      const qelRecordedTweakPage& p = rec.pages[static_cast<size_t>(k)];
      EXPECT_EQ(p.stage, &r.module->voice(0).m_colour[k]);
      EXPECT_EQ(p.count, 1);
      EXPECT_EQ(p.options, 0);
    }
  };
  Rig<float, 0> f;
  check(f, TWEAK_PAGE_FILTER_F);
  DRig d;
  check(d, TWEAK_PAGE_FILTER_D);
}

// Delays and depths that reach past the ring, from the block and from the codes, and a
// rate that would spin the sweep's fold: the read stays inside the ring and the sound finite.
TEST(Chorus, StoredValuesThatWouldReadOutsideTheRing) {
  struct Case {
    float delay, depth, speed;
  };
  const Case cases[] = {{5000.0f, 2.0f, 0.1f}, {20.0f, 1e6f, 0.1f}, {20.0f, -50.0f, 0.1f},
                        {190.0f, 10.0f, 1e30f}, {-30.0f, 3.0f, -1e9f}};
  for (float rate : {44100.0f, 176400.0f}) {
    for (const Case& c : cases) {
      DRig r(rate);
      qelChorusVoiceSettings& s = r.module->state().voice;
      s.delay = c.delay;
      s.depth = c.depth;
      s.speed = c.speed;
      r.module->prepare();
      const auto x = qelModulationTone<double>(3000, rate);
      EXPECT_TRUE(qelAllFinite(r.play(std::vector<std::vector<double>>{x, x})[1]));
      for (int v = 0; v < 2; ++v) qelExpectReadInsideRing(r.module->voice(v));

      // The same values through the codes on a module prepared with the defaults.
      DRig live(rate);
      live.module->prepare();
      live.module->setFloat(pc::kDelay, c.delay);
      live.module->setFloat(pc::kDepth, c.depth);
      live.module->setFloat(pc::kSpeed, c.speed);
      EXPECT_TRUE(qelAllFinite(live.play(std::vector<std::vector<double>>{x, x})[0]));
      for (int v = 0; v < 2; ++v) {
        qelExpectReadInsideRing(live.module->voice(v));
        EXPECT_GE(live.module->voice(v).m_phase, 0.0);
        EXPECT_LT(live.module->voice(v).m_phase, 256.0);
      }
    }
  }
  // Lowering the depth gives a clamped delay its full amount back.
  DRig r;
  r.module->prepare();
  r.module->setFloat(pc::kDepth, 1e6f);
  r.module->setFloat(pc::kDepth, 2.0f);
  EXPECT_NEAR(r.module->voice(0).m_fBaseDelay, 882.0f, 1e-3);
}

TEST(Chorus, SoundsLikeAChorus) {
  // A tone through the chorus at full speed: about the input's level, a sweep that shows
  // as a moving level over 20 ms windows, nothing non-finite.
  for (float rate : {44100.0f, 176400.0f}) {
    DRig r(rate);
    r.module->setFloat(pc::kSpeed, 10.0f);
    r.module->setFloat(pc::kDepth, 10.0f);
    r.module->prepare();
    const auto x = qelModulationTone<double>(static_cast<size_t>(rate), rate);
    qelExpectSweepHeard(x, r.play(x), rate, 0.5, 1.5);
  }
}
