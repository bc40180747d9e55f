/*
 * Checks the tone stack and the chorus voice by reading the state their setup leaves behind and
 * then running samples through them, once per entry in qelEngines, which supplies the sample type
 * T and the constant P. In the tone stack, knob settings become section data, the section data
 * sets up filter pairs or band weights, and process() runs one sample for one channel on them. In
 * the chorus, setup() turns a settings block into a delay line, a sine table and a phase, which
 * processSample() then reads and advances. Many checks compare internal members directly, so
 * renaming or rescaling a member breaks them even when the sound is unchanged.
 */
#include "dsp/chorus/qelcChorus.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "qelBlocksTestEngines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Clears the whole struct before filling it, so fields that are not set here start at zero bytes.
// The knobs use the 0 to 10 scale of the settings; the design code takes the same controls as 0 to
// 1.
qelTonestackSettings stackSettings(int32_t type, float bass, float mid, float treble) {
  qelTonestackSettings s;
  std::memset(&s, 0, sizeof s);
  s.fBass = bass;
  s.fMid = mid;
  s.fTreble = treble;
  s.iType = type;
  return s;
}

// ---- tone stack ----

template <typename E>
class Tonestack : public ::testing::Test {};
TYPED_TEST_SUITE(Tonestack, qelEngines);

TYPED_TEST(Tonestack, BritishSectionsOnTheirFilters) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcTonestack<T, P> ts;
  // Type 0 with all knobs halfway is the same case as the British row of the design test, so the
  // corners and gains match it: 1539.2 Hz with 0.2806, then 64.2 Hz with 0.5612, then 219.2 Hz
  // with 0.1210. Here they are read back after they have reached the filters.
  ts.prepare(T(48000), stackSettings(0, 5, 5, 5));
  ASSERT_EQ(ts.m_iSections, 3);
  EXPECT_TRUE(ts.m_bParallel);
  struct Row {
    bool firstOn, secondOn;
    double firstHz, firstGain, secondHz, secondGain;
  };
  // In a section that uses both filters the gain sits on the first one and the second stays at
  // exactly 1. If both carried it, the middle section would come out at 0.5612 squared, about
  // 0.315.
  const Row rows[] = {{true, false, 1539.2, 0.2806, 0, 0},
                      {true, true, 64.2, 0.5612, 219.2, 1},
                      {true, false, 219.2, 0.1210, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    const auto& pair = ts.m_sections[i];
    EXPECT_EQ(pair.m_bFirstOn, rows[i].firstOn) << i;
    EXPECT_EQ(pair.m_bSecondOn, rows[i].secondOn) << i;
    // Filter type 5 is the high-pass and type 4 the low-pass; the first filter of a pair takes the
    // high-pass part.
    EXPECT_EQ(pair.m_first.type, 5);
    EXPECT_EQ(pair.m_first.sampleRate, T(48000));
    EXPECT_NEAR(pair.m_first.frequency, rows[i].firstHz, 0.05) << i;
    EXPECT_NEAR(pair.m_first.outputGain, rows[i].firstGain, 5e-5) << i;
    if (rows[i].secondOn) {
      EXPECT_EQ(pair.m_second.type, 4);
      EXPECT_NEAR(pair.m_second.frequency, rows[i].secondHz, 0.05) << i;
      EXPECT_EQ(pair.m_second.outputGain, T(rows[i].secondGain)) << i;
    }
  }
}

// With no high-pass in the section there is no first filter to hold the gain, so the second must
// take it. The last check rules out the fixed gain of 1 that the second filter has when both are
// on.
TYPED_TEST(Tonestack, LowpassOnlySectionCarriesTheGain) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcTonestack<T, P> ts;
  ts.prepare(T(44100), stackSettings(2, 5, 5, 5));
  ASSERT_EQ(ts.m_iSections, 4);
  const auto& pair = ts.m_sections[0];
  EXPECT_FALSE(pair.m_bFirstOn);
  EXPECT_TRUE(pair.m_bSecondOn);
  EXPECT_NEAR(pair.m_second.frequency, 350, 0.01);
  EXPECT_NEAR(pair.m_second.outputGain, ts.m_sectionData[0].fGain, 1e-6);
  EXPECT_NE(pair.m_second.outputGain, T(1));
}

TYPED_TEST(Tonestack, BandSplitWithUnitWeightsIsIdentity) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (int32_t id : {15, 16, 20}) {
    qelcTonestack<T, P> ts;
    ts.prepare(T(44100), stackSettings(id, 10, 10, 10));
    EXPECT_FALSE(ts.m_bParallel);
    // Weight 4 of type 16 at full knobs equals the fifth weight of KeshCrunchFull in the design
    // test.
    if (id == 16) {
      EXPECT_NEAR(ts.m_weights[4], 0.6263, 5e-5);
    }
    // The real weights are replaced by ones after prepare(), which leaves only the splitting
    // itself. The five bands must then add up to the input sample by sample, with no delay or
    // phase shift.
    for (T& w : ts.m_weights) w = T(1);
    for (int n = 0; n < 300; ++n) {
      const T x = T(std::sin(n * 0.7) + 0.3 * std::cos(n * 0.05));
      // Alternating the channel on each sample also shows that each channel keeps its own filter
      // state, since shared state would break the sum. The engine with P equal to 0 gets the wider
      // tolerance.
      EXPECT_NEAR(ts.process(x, n & 1), x, P == 0 ? 1e-5 : 1e-12) << id << " " << n;
    }
  }
}

TYPED_TEST(Tonestack, SilenceAndSafeControls) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  // These ids have no recipe and so no sections. The result is silence, not a copy of the input.
  for (int32_t id : {21, 23, -1}) {
    qelcTonestack<T, P> ts;
    ts.prepare(T(44100), stackSettings(id, 5, 5, 5));
    for (int n = 0; n < 50; ++n) EXPECT_EQ(ts.process(T(1), 0), T(0)) << id;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    float control, sameAs;
  };
  // Out-of-range knobs are limited to 0 and 10, and a denormal counts as 0. NaN is replaced by 0.5
  // on the 0 to 10 knob scale, which is close to the bottom and not the middle.
  for (const Row& r : {Row{"nan", nan, 0.5f}, Row{"denormal", 1e-40f, 0}, Row{"past the end", 15, 10},
                       Row{"below the start", -4, 0}}) {
    for (int32_t id : {0, 1, 8, 11, 16}) {
      qelcTonestack<T, P> a, b;
      a.prepare(T(44100), stackSettings(id, r.control, r.control, r.control));
      b.prepare(T(44100), stackSettings(id, r.sameAs, r.sameAs, r.sameAs));
      // A byte comparison demands identical section data, not merely close values, and it covers
      // the unused entries of the array too.
      EXPECT_EQ(std::memcmp(a.m_sectionData, b.m_sectionData, sizeof a.m_sectionData), 0) << r.name << " " << id;
    }
  }
}

TYPED_TEST(Tonestack, ChannelsAndSetters) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcTonestack<T, P> ts, ref;
  ts.prepare(T(44100), stackSettings(11, 3, 6, 8));
  ref.prepare(T(44100), stackSettings(11, 3, 6, 8));
  for (int n = 0; n < 200; ++n) {
    ts.process(T(std::sin(n * 0.3)), 1);  // channel 1 must not disturb channel 0
    EXPECT_EQ(ts.process(T(std::cos(n * 0.1)), 0), ref.process(T(std::cos(n * 0.1)), 0)) << n;
  }
  // Parallel sum runs the low-pass before the high-pass of each section.
  qelcTonestack<T, P> one;
  one.prepare(T(44100), stackSettings(9, 5, 5, 5));
  qelcGenfilter<T, P> hp;
  hp.setSampleRate(T(44100));
  hp.setType(5);
  hp.setFrequency(one.m_sections[0].m_first.frequency);
  EXPECT_NEAR(one.m_sections[0].m_first.frequency, 7.234, 1e-3);
  // Type 9 has a single section with only a high-pass near 7 Hz and a gain of 1, so a lone filter
  // with the same rate, type and frequency must give equal samples. The frequency is copied from
  // the tone stack so that rounding cannot differ.
  for (int n = 0; n < 50; ++n) EXPECT_EQ(one.process(T(n % 3), 0), hp.processFirstOrder(T(n % 3), 0));

  qelcTonestack<T, P> fresh;
  // A setter may be called before prepare(). It stores the knob and still computes the filters,
  // using a rate of 44100 until prepare() supplies another.
  fresh.setControl1(5);
  EXPECT_EQ(fresh.m_sections[0].m_first.sampleRate, T(44100));
  EXPECT_EQ(fresh.m_settings.fBass, 5.0f);
  fresh.setControl3(10);
  EXPECT_EQ(fresh.m_settings.fTreble, 10.0f);
  fresh.prepare(T(48000), stackSettings(7, 5, 5, 5));
  // The variant is a flag outside the settings struct, so it needs compute() to reach the section
  // data. A later prepare() clears it, and a caller who wants the variant has to set it again
  // afterwards.
  fresh.m_bVariant = true;
  fresh.compute();
  EXPECT_EQ(fresh.m_sectionData[2].fC1, 94e-9f);
  fresh.prepare(T(48000), stackSettings(7, 5, 5, 5));
  EXPECT_FALSE(fresh.m_bVariant);
}

// ---- chorus voice ----

TEST(ChorusDefaults, DefaultBlockBytes) {
  const qelChorusVoiceSettings s = qelChorusVoiceSettings::defaults();
  // Reads the first eight floats as raw memory, which fixes the field order as well as the values.
  // Swapping two fields would compile but fail here, at the byte offset printed in the message.
  float head[8];
  std::memcpy(head, &s, sizeof head);
  const float expectedHead[8] = {0.1f, 2.0f, 4.0f, 20.0f, 200.0f, 9.0f, 90.0f, 5.0f};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(head[k], expectedHead[k]) << "offset " << 4 * k;
  struct Row {
    const qelFilterSettingsSlot* slot;
    float frequency, gain, Q, level;
    int32_t type;
  };
  const Row rows[] = {{&s.colorFilter1, 278, 6, 0.5f, 0, 2},
                      {&s.colorFilter2, 1678, 16, 0.5f, 0, 3},
                      {&s.colorFilter3, 5678, 0, 0.7f, 0, 4}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.slot->settings.frequency, r.frequency);
    EXPECT_EQ(r.slot->settings.gain, r.gain);
    EXPECT_EQ(r.slot->settings.Q, r.Q);
    EXPECT_EQ(r.slot->settings.level, r.level);
    EXPECT_EQ(r.slot->settings.type, r.type);
  }
  // Walks from tonestackRecord across spare as one run of bytes, which relies on spare following
  // it directly in the struct.
  const auto* rest = reinterpret_cast<const uint8_t*>(&s.tonestackRecord);
  EXPECT_TRUE(std::all_of(rest, rest + sizeof s.tonestackRecord + sizeof s.spare, [](uint8_t v) { return v == 0; }));
}

template <typename E>
class Chorus : public ::testing::Test {};
TYPED_TEST_SUITE(Chorus, qelEngines);

TYPED_TEST(Chorus, SetupFromDefaultBlock) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const qelChorusVoiceSettings s = qelChorusVoiceSettings::defaults();
  qelcChorus<T, P> v0, v1;
  v0.setup(44100, &s, 0);
  v1.setup(44100, &s, 1);
  // Times are in milliseconds: 200 ms at 44100 Hz gives 8820 samples, and the 20 ms delay gives
  // 882.
  EXPECT_EQ(v0.m_iLength, 8820);
  EXPECT_GE(v0.m_buffer.iLength, 8820);
  EXPECT_FLOAT_EQ(v0.m_fBaseDelay, 882.0f);
  EXPECT_NEAR(v0.m_lfo.table[64], 20, 1e-5);  // depth 10 samples: A sin + A
  EXPECT_NEAR(v0.m_lfo.table[0], 10, 1e-5);
  // The mix setting runs from 0 to 200, so the default 90 becomes 90 / 200 = 0.45.
  EXPECT_FLOAT_EQ(v0.m_fMix, 0.45f);
  EXPECT_FLOAT_EQ(v0.m_fFeedback, 0.38f);
  EXPECT_NEAR(v0.m_phaseInc, 0.1 * 0.0045, 1e-9);
  EXPECT_FLOAT_EQ(v0.m_fColour, 0.5f);
  EXPECT_EQ(v0.m_phase, T(0));
  // The second voice starts further along the 256-step table by 12.8 steps per unit of width: 12.8
  // * 9 = 115.2.
  EXPECT_NEAR(v1.m_phase, 12.8 * 9, 1e-4);
  EXPECT_FLOAT_EQ(v1.m_fWidth, 0.9f);
  EXPECT_EQ(v0.m_colour[0].type, 2);
  EXPECT_EQ(v0.m_colour[2].type, 4);
  EXPECT_EQ(v0.m_colour[1].sampleRate, T(44100));
  EXPECT_EQ(v0.m_tonestack.m_sampleRate, T(44100));
}

TYPED_TEST(Chorus, LineLengths) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelChorusVoiceSettings s = qelChorusVoiceSettings::defaults();
  struct Row {
    const char* name;
    float fs, lineMs;
    int32_t length, storage;
  };
  // The line length is held between 2 samples and 88200, two seconds at 44100 Hz, while storage
  // does not go below 4. For example 0.05 ms is 2.2 samples and becomes 2, and -100 ms gives 4410,
  // as many as 100 ms holds.
  for (const Row& r : {Row{"200 ms at 48k", 48000, 200, 9600, 9600}, Row{"tiny", 44100, 0.05f, 2, 4},
                       Row{"absurd", 44100, 1e12f, 88200, 88200}, Row{"negative", 44100, -100, 4410, 4410}}) {
    s.lineLength = r.lineMs;
    qelcChorus<T, P> v;
    v.setup(r.fs, &s, 0);
    EXPECT_EQ(v.m_iLength, r.length) << r.name;
    EXPECT_EQ(v.m_buffer.iLength, r.storage) << r.name;
  }
}

TYPED_TEST(Chorus, VoiceStep) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcChorus<T, P> idle;
  // Before setup() a voice returns its input. In a double engine 0.1 is not a float value, so a
  // detour through float would fail this exact check.
  EXPECT_EQ(idle.processSample(T(0.1)), T(0.1));  // passes unchanged, in the engine's precision

  qelChorusVoiceSettings s = qelChorusVoiceSettings::defaults();
  // With depth and delay at zero the shortest delay is still one sample, so the wet output is the
  // previous input and starts at 0.
  s.depth = 0;
  s.delay = 0;
  s.feedback = 0;
  s.coloring = 0;
  s.mix = 200;  // wet only
  qelcChorus<T, P> oneSample;
  oneSample.setup(44100, &s, 0);
  T previous = 0;
  for (int n = 0; n < 100; ++n) {
    // Rounding the input to float first keeps the exact comparison valid even where the path holds
    // only float precision.
    const T x = T(static_cast<float>(std::sin(n * 0.4)));
    EXPECT_EQ(oneSample.processSample(x), previous) << n;
    previous = x;
  }

  s.mix = 0;
  qelcChorus<T, P> dry;
  dry.setup(44100, &s, 0);
  for (int n = 0; n < 50; ++n) {
    const T x = T(static_cast<float>(std::sin(n * 0.4)));
    EXPECT_EQ(dry.processSample(x), x);
  }

  s.mix = 100;
  s.feedback = 10;
  qelcChorus<T, P> fb;
  fb.setup(44100, &s, 0);
  for (int n = 0; n < 2000; ++n) fb.processSample(T(1));
  // The most recent sample lies one place behind the write position; adding the length before the
  // modulo avoids index -1. A constant input of 1 settles where w = 1 - 0.95 * w, so w = 1 / 1.95,
  // about 0.513: the feedback is subtracted, and a setting of 10 means 0.95.
  EXPECT_NEAR(static_cast<double>(fb.m_buffer.pData[(fb.m_iWritePos + fb.m_iLength - 1) % fb.m_iLength]),
              1 / 1.95, 1e-5);
}

// Values from a stored block can ask for reads far outside the line or a rate that would spin the
// phase wrap; the voice stays inside its line and its table.
TYPED_TEST(Chorus, WildBlockValuesStayInBounds) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    float speed, depth, delay, lineMs;
  };
  const Row rows[] = {
      {"huge depth", 0.1f, 1e6f, 20, 200},   {"huge delay", 0.1f, 2, 1e9f, 200},
      {"negative delay", 0.1f, 2, -500, 200}, {"huge speed", 1e30f, 2, 20, 200},
      {"negative speed", -7e5f, 2, 20, 200},  {"short line", 3, 10, 100, 0.1f},
  };
  for (const Row& r : rows) {
    qelChorusVoiceSettings s = qelChorusVoiceSettings::defaults();
    s.speed = r.speed;
    s.depth = r.depth;
    s.delay = r.delay;
    s.lineLength = r.lineMs;
    qelcChorus<T, P> v;
    v.setup(44100, &s, 1);
    T sweep = 0;  // the table holds A sin + A: its largest entry is the full sweep 2A
    for (T entry : v.m_lfo.table) sweep = std::max(sweep, entry);
    // The longest read is the base delay plus the full sweep, and one more sample must still fit
    // inside the line. The short line case has only about 4 samples for all of this.
    EXPECT_LT(v.m_fBaseDelay + sweep + 1, T(v.m_iLength)) << r.name;
    for (int n = 0; n < 5000; ++n) {
      const T y = v.processSample(T(std::sin(n * 0.1)));
      ASSERT_TRUE(std::isfinite(y)) << r.name;
      // The phase indexes the 256-entry table, so it must stay in [0, 256) after each sample, also
      // when the speed is negative or larger than a whole table per sample.
      ASSERT_GE(v.m_phase, T(0)) << r.name;
      ASSERT_LT(v.m_phase, T(256)) << r.name;
    }
  }
}

}  // namespace
