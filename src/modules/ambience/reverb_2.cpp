#include "modules/ambience/reverb_2.h"

#include "dsp/reverb/qelVoiceParams.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"

namespace {

constexpr int32_t kCodeLength = 24;
constexpr int32_t kCodeModulation = 144;
constexpr int32_t kCodeDamping = 168;
constexpr float kVoiceRateHz = 1.2f;

}  // namespace

template <typename T, int P>
reverb_2<T, P>::reverb_2(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void reverb_2<T, P>::writeDefaults() {
  qelReverb2Block& b = this->m_state;
  b.head.length = 600.0f;
  b.head.wet = 5.0f;
  b.head.predelay = 70.0f;
  b.head.character[0].settings = {170.0f, 7.0f, 0.7f, 0.0f, 2};
  b.head.character[1].settings = {350.0f, 3.0f, 0.5f, 0.0f, 1};
  b.head.character[2].settings = {1500.0f, 6.0f, 0.5f, 0.0f, 1};
  b.modulation = 2.0f;
  b.damping = 5.0f;
}

template <typename T, int P>
void reverb_2<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "reverb_2<float, 0>::OnPrepare" : "reverb_2<double, 1>::OnPrepare");
  const qelReverb2Block& b = this->m_state;
  const auto rate = static_cast<T>(this->getSampleRate());
  m_tank.prepare(rate, b.head);
  m_damping.setLowpass(rate, T(3000), T(0.5f));
  this->setFloat(kCodeLength, qelSafeFloat(b.head.length));
  this->setFloat(kCodeModulation, qelSafeFloat(b.modulation));
  this->setFloat(kCodeDamping, qelSafeFloat(b.damping));
}

template <typename T, int P>
void reverb_2<T, P>::OnUnprepare() {
  m_tank.releasePredelay();
}

template <typename T, int P>
void reverb_2<T, P>::applyModulation(float depth) {
  const float word = depth * 0.5f;
  for (auto& r : m_tank.reverb) {
    if (!r.comb[0]) continue;
    // The voice follows its tank's rate: set up anew (ring, sweep step, corners) whenever
    // the tank was prepared for another rate than the voice.
    if (!r.voice.isPrepared() || r.voice.m_sampleRate != r.sampleRate) {
      const qelVoiceParams params{kVoiceRateHz, word, {}};
      r.voice.setup(r.sampleRate, &params);
    } else {
      r.voice.setDepth(static_cast<T>(word));
    }
  }
}

template <typename T, int P>
int32_t reverb_2<T, P>::OnSetValue(int32_t code, float value, int32_t, bool) {
  qelReverb2Block& b = this->m_state;
  if (m_tank.setHeadValue(code, value, b.head, static_cast<T>(this->getSampleRate()))) return 1;
  const float v = qelSafeFloat(value);
  switch (code) {
    case kCodeModulation:
      b.modulation = value;
      applyModulation(v);
      return 1;
    case kCodeDamping:
      b.damping = value;
      m_damping.setFrequency(static_cast<T>(10000.0f - 950.0f * v));
      return 1;
    default: return 0;
  }
}

template <typename T, int P>
int32_t reverb_2<T, P>::OnGetValue(int32_t code, float* value, int32_t*, bool*) {
  const qelReverb2Block& b = this->m_state;
  if (m_tank.getHeadValue(code, value, b.head)) return 1;
  switch (code) {
    case kCodeModulation: *value = qelSafeFloat(b.modulation); return 1;
    case kCodeDamping: *value = qelSafeFloat(b.damping); return 1;
    default: return 0;
  }
}

template <typename T, int P>
int32_t reverb_2<T, P>::addTweakPages(II_miscTweakPages* pages) {
  m_tank.addPages(pages, this->m_state.head);
  return 1;
}

template <typename T, int P>
void reverb_2<T, P>::setupFilterTweak(II_miscFilterEditor* editor, int32_t index) {
  m_tank.bindEditor(editor, index, this->m_state.head);
}

template <typename T, int P>
void reverb_2<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  if (!m_tank.predelay[0]) return;
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    qelcDelayline<T, P>& predelay = *m_tank.predelay[c];
    auto damping = m_damping.biquadKernel(c);
    for (int32_t n = 0; n < frames; ++n) {
      const T in = x[n];
      const T r = damping.step(m_tank.tankStep(c, predelay.process(in), 6, 3, true));
      x[n] = m_tank.mix(in, r);
    }
    m_damping.save(damping, c);
  }
}

template class reverb_2<float, 0>;
template class reverb_2<double, 1>;

void reverb_2_register(std::vector<MODULE_CORE_INFO>& cores) {
  reverb_2<float, 0>::template registerModel<reverb_2>(cores);
}
