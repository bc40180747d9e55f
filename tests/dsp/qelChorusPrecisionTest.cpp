// The modulation voice in each engine's own sample type: read position, interpolation,
// line write, colouring and the flanger's wet gain, checked bit for bit against the voice
// step written out here in that type. The float engine's results are those it always gave.

#include "dsp/chorus/qelcChorus.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "qelBlocksTestEngines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kRate = 44100.0f;

// The voice step, from a voice prepared from the same record (its derived values and LFO
// table), with a ring, phase and filters of its own. Position is the type the read
// position and the interpolation are computed in.
template <typename T, int P, typename Position = T>
class ReferenceVoice {
 public:
  ReferenceVoice(const qelChorusVoiceSettings& s, const qelcChorus<T, P>& prepared)
      : m_voice(prepared), m_line(static_cast<size_t>(prepared.m_iLength), T(0)),
        m_colour{{1, T(44100)}, {1, T(44100)}, {1, T(44100)}} {
    const qelFilterSettingsSlot* slots[3] = {&s.colorFilter1, &s.colorFilter2, &s.colorFilter3};
    for (int i = 0; i < 3; ++i) {
      m_colour[i].setSampleRate(static_cast<T>(kRate));
      m_colour[i].applySettings(slots[i]->settings);
    }
    m_tonestack.prepare(static_cast<T>(kRate), s.tonestackRecord);
    m_phase = prepared.m_phase;
  }

  T chorus(T x) {
    const T d = delayed(x);
    T c = d;
    for (auto& f : m_colour) c = f.processBiquad(c, 0);
    const float mix = m_voice.m_fMix, colour = m_voice.m_fColour;
    return x * static_cast<T>(1.0f - mix) + (d * static_cast<T>(1.0f - colour) + c * static_cast<T>(colour)) *
                                                static_cast<T>(mix);
  }

  T flanger(T x) {
    const T w = m_tonestack.process(static_cast<T>(10.0f) * delayed(x), 0);
    const float mix = m_voice.m_fMix;
    return x * static_cast<T>(1.0f - mix) + w * static_cast<T>(mix);
  }

 private:
  T delayed(T x) {
    const int32_t L = static_cast<int32_t>(m_line.size());
    T p = m_phase + m_voice.m_phaseInc;
    if (p >= T(256)) p -= T(256);
    m_phase = p;
    const T k = std::floor(p);
    const T f = p - k;
    const int i0 = static_cast<int>(k);
    const int i1 = (i0 + 1) % 256;
    const auto m = static_cast<Position>(m_voice.m_lfo.table[i0] * (T(1) - f) + m_voice.m_lfo.table[i1] * f);
    const Position r =
        static_cast<Position>(m_write) - Position(1) - m - static_cast<Position>(m_voice.m_fBaseDelay);
    const Position n = std::floor(r);
    const Position a = r - n;
    int32_t i = static_cast<int32_t>(n);
    if (i >= L) i -= L;
    if (i < 0) i += L;
    int32_t j = i + 1;
    if (j >= L) j -= L;
    const auto d = static_cast<T>(static_cast<Position>(m_line[static_cast<size_t>(i)]) * (Position(1) - a) +
                                  static_cast<Position>(m_line[static_cast<size_t>(j)]) * a);
    m_line[static_cast<size_t>(m_write)] = x - static_cast<T>(m_voice.m_fFeedback) * d;
    if (++m_write >= L) m_write = 0;
    return d;
  }

  const qelcChorus<T, P>& m_voice;
  std::vector<T> m_line;
  int32_t m_write = 0;
  T m_phase = 0;
  qelcGenfilter<T, P> m_colour[3];
  qelcTonestack<T, P> m_tonestack;
};

// A guitar-like test signal: two detuned partials with a slow swell.
template <typename T>
std::vector<T> tone(int n) {
  std::vector<T> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    x[static_cast<size_t>(i)] = static_cast<T>(0.4 * std::sin(i * 0.031) * (0.6 + 0.4 * std::sin(i * 0.0007)) +
                                               0.2 * std::sin(i * 0.1173));
  return x;
}

qelChorusVoiceSettings deepSweep() {
  // The default 200 ms ring of 8820 samples with a deep, fast sweep, so the read position
  // takes many fractional values far from the writer.
  qelChorusVoiceSettings s = qelChorusVoiceSettings::defaults();
  s.depth = 10.0f;
  s.speed = 8.0f;
  s.delay = 150.0f;
  return s;
}

template <typename E>
class ChorusPrecision : public ::testing::Test {};
TYPED_TEST_SUITE(ChorusPrecision, qelEngines);

TYPED_TEST(ChorusPrecision, ChorusVoiceStepInTheEnginesType) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const qelChorusVoiceSettings s = deepSweep();
  for (int index : {0, 1}) {
    qelcChorus<T, P> voice, table;
    voice.setup(kRate, &s, index);
    table.setup(kRate, &s, index);
    ASSERT_EQ(voice.m_iLength, 8820);
    ReferenceVoice<T, P> ref(s, table);
    int n = 0;
    for (T x : tone<T>(30000)) {
      ASSERT_EQ(voice.processSample(x), ref.chorus(x)) << "voice " << index << ", sample " << n;
      ++n;
    }
  }
}

TYPED_TEST(ChorusPrecision, FlangerVoiceStepInTheEnginesType) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelChorusVoiceSettings s = deepSweep();
  s.feedback = 5.4f;
  s.mix = 100.0f;
  qelcChorus<T, P> voice, table;
  voice.setup(kRate, &s, 0);
  table.setup(kRate, &s, 0);
  ReferenceVoice<T, P> ref(s, table);
  int n = 0;
  for (T x : tone<T>(30000)) {
    ASSERT_EQ(voice.processFlangerSample(x), ref.flanger(x)) << "sample " << n;
    ++n;
  }
}

// What the double engine gave while it placed the read in single precision: about 1e-3
// of a sample off on the long ring, a difference far above double rounding.
TEST(ChorusPrecision, SinglePrecisionReadPositionIsVisibleInTheDoubleEngine) {
  const qelChorusVoiceSettings s = deepSweep();
  qelcChorus<double, 1> voice, table;
  voice.setup(kRate, &s, 0);
  table.setup(kRate, &s, 0);
  ReferenceVoice<double, 1, float> floatPositions(s, table);
  double worst = 0;
  for (double x : tone<double>(30000)) worst = std::max(worst, std::fabs(voice.processSample(x) - floatPositions.chorus(x)));
  EXPECT_GT(worst, 1e-6);
}

}  // namespace
