#include "modules/modulation/flanger.h"

#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kCodeOutput = 113;
constexpr float kLevelOffsetDb = 3.0f;  // the output level sits 3 dB below the knob
constexpr float kOutputCutoff = 5500.0f;
constexpr float kMaxLevelDb = 16.0f;

template <int P>
const char* prepareScope() {
  return P == 0 ? "flanger<float, 0>::OnPrepare" : "flanger<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
flanger<T, P>::flanger(II_miscEngineServices& engine) : Frame(engine) {
  std::memset(&this->m_state, 0, sizeof this->m_state);
  writeDefaults();
}

namespace {

// The fields both stages share at their defaults; the bytes not named keep what they held.
void writeSharedDefaults(qelChorusVoiceSettings& s) {
  s.lineLength = 200.0f;
  s.width = 9.0f;
  s.coloring = 5.0f;
  s.colorFilter1.settings = {278, 0, 0.5f, 0, 2};
  s.colorFilter2.settings = {1678, 0, 0.5f, 0, 3};
  s.colorFilter3.settings = {5678, 0, 0.7f, 0, 3};
  s.tonestackRecord.fReserved = 5.0f;
}

}  // namespace

template <typename T, int P>
void flanger<T, P>::writeDefaults() {
  qelFlangerBlock& b = this->m_state;
  qelChorusVoiceSettings& s1 = b.stage1;
  writeSharedDefaults(s1);
  s1.speed = 0.1f;
  s1.depth = 6.0f;
  s1.feedback = 6.0f;
  s1.delay = 5.0f;
  s1.mix = 100.0f;
  s1.tonestackRecord.fBass = 7.0f;
  s1.tonestackRecord.fMid = 4.0f;
  s1.tonestackRecord.fTreble = 8.0f;
  s1.tonestackRecord.iType = 1;
  b.outputLevel = 0.0f;
  qelChorusVoiceSettings& s2 = b.stage2;
  writeSharedDefaults(s2);
  s2.speed = kSpeedRatio * qelSafeFloat(s1.speed);
  s2.depth = kDepthRatio * qelSafeFloat(s1.depth);
  s2.feedback = kFeedbackRatio * qelSafeFloat(s1.feedback);
  s2.delay = kDelayRatio * qelSafeFloat(s1.delay);
  s2.mix = 45.0f;
  s2.tonestackRecord.fBass = 2.0f;
  s2.tonestackRecord.fMid = 10.0f;
  s2.tonestackRecord.fTreble = 5.0f;
  s2.tonestackRecord.iType = 0;
}

template <typename T, int P>
void flanger<T, P>::applyOutputLevel() {
  float dB = qelSafeFloat(this->m_state.outputLevel);
  // A level whose gain would overflow sounds as the end of the knob's range.
  if (!std::isfinite(std::exp((static_cast<double>(dB) - kLevelOffsetDb) / 8.656)))
    dB = std::clamp(dB, -kMaxLevelDb, kMaxLevelDb);
  m_outputGain = static_cast<T>(std::exp((static_cast<double>(dB) - kLevelOffsetDb) / 8.656));
}

template <typename T, int P>
void flanger<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  applyOutputLevel();
  for (int c = 0; c < 2; ++c) {
    m_stage1[c].setup(this->getSampleRate(), &this->m_state.stage1, c);
    m_stage2[c].setup(this->getSampleRate(), &this->m_state.stage2, c);
  }
  const float fs = this->getSampleRate();
  m_outputFilter.setLowpass(static_cast<T>(fs), static_cast<T>(std::min(kOutputCutoff, 0.49f * fs)), T(0.5));
}

template <typename T, int P>
void flanger<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  for (int32_t c = 0; c < channels; ++c) {
    qelcChorus<T, P>& a = m_stage1[c];
    qelcChorus<T, P>& b = m_stage2[c];
    T* x = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) {
      const T y = m_outputFilter.processBiquad(b.processFlangerSample(a.processFlangerSample(x[n])), c);
      x[n] = y * m_outputGain;
    }
  }
}

template <typename T, int P>
int32_t flanger<T, P>::OnSetValue(int32_t code, float value, int32_t, bool) {
  qelFlangerBlock& b = this->m_state;
  qelChorusVoiceSettings& s1 = b.stage1;
  qelChorusVoiceSettings& s2 = b.stage2;
  switch (code) {
    case kCodeOutput:
      b.outputLevel = value;
      applyOutputLevel();
      return 1;
    case 140:
      s1.delay = value;
      s2.delay = kDelayRatio * value;
      eachStage([this](qelcChorus<T, P>& v, const qelChorusVoiceSettings& s) {
        v.setBaseDelay(qelSafeFloat(s.delay) * this->getSampleRate() / 1000.0f);
      });
      return 1;
    case 141:
      s1.mix = value;
      for (auto& v : m_stage1) v.setMix(s1.mix);
      return 1;
    case 142:
      s1.feedback = kFeedbackScale * value;
      s2.feedback = kFeedbackRatio * kFeedbackScale * value;
      eachStage([](qelcChorus<T, P>& v, const qelChorusVoiceSettings& s) { v.setFeedback(s.feedback); });
      return 1;
    case 143:
      s1.speed = kSpeedScale * value;
      s2.speed = kSpeedRatio * kSpeedScale * value;
      eachStage([](qelcChorus<T, P>& v, const qelChorusVoiceSettings& s) { v.setSpeed(s.speed); });
      return 1;
    case 144:
      s1.depth = value;
      s2.depth = kDepthRatio * value;
      eachStage([](qelcChorus<T, P>& v, const qelChorusVoiceSettings& s) {
        v.setDepthAmplitude(v.m_fSampleRate * 5.0f / 44100.0f * qelSafeFloat(s.depth));
      });
      return 1;
    case 145:
      s1.width = value;
      for (auto& v : m_stage1) v.setWidth(s1.width);
      return 1;
    case 146:
      s1.coloring = value;
      for (auto& v : m_stage1) v.setColoring(s1.coloring);
      return 1;
    case 203:
      s2.mix = value;
      for (auto& v : m_stage2) v.setMix(s2.mix);
      return 1;
    default:
      return 0;
  }
}

template <typename T, int P>
int32_t flanger<T, P>::OnGetValue(int32_t code, float* value, int32_t*, bool*) {
  const qelFlangerBlock& b = this->m_state;
  switch (code) {
    case kCodeOutput: *value = qelSafeFloat(b.outputLevel); return 1;
    case 140: *value = qelSafeFloat(b.stage1.delay); return 1;
    case 141: *value = qelSafeFloat(b.stage1.mix); return 1;
    case 142: *value = qelSafeFloat(b.stage1.feedback) / kFeedbackScale; return 1;
    case 143: *value = qelSafeFloat(b.stage1.speed) / kSpeedScale; return 1;
    case 144: *value = qelSafeFloat(b.stage1.depth); return 1;
    case 145: *value = qelSafeFloat(b.stage1.width); return 1;
    case 146: *value = qelSafeFloat(b.stage1.coloring); return 1;
    case 203: *value = qelSafeFloat(b.stage2.mix); return 1;
    default: return 0;
  }
}

template class flanger<float, 0>;
template class flanger<double, 1>;

void flanger_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelFlangerTraits>::registerModel<flanger>(cores);
}
