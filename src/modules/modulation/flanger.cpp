/*
 * Sends each channel through two delay stages, a shared low-pass object and an output gain, in
 * place. The state holds one record per stage, and most knobs write the first stage's record. The
 * second stage's speed, depth, feedback and delay are derived from the first's in two places:
 * writeDefaults for the starting values and paramStored for later knob changes. Both must use the
 * same ratios, or the stages would drift apart. OnPrepare must run before audio, since it sets up
 * the voices, the filter and the gain.
 */
#include "modules/modulation/flanger.h"

#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>

namespace {

// With the knob at 3 dB the exponent in applyOutputLevel is 0 and the gain exactly 1.
constexpr float kLevelOffsetDb = 3.0f;  // the output level sits 3 dB below the knob
constexpr float kOutputCutoff = 5500.0f;

enum Action : int32_t { kOutput, kDelay, kMix, kFeedback, kSpeed, kDepth, kWidth, kColoring, kMix2 };

// Byte offsets of the stages within the whole state. Rows add a field's offset to them, so one
// table can reach both records.
constexpr int32_t kStage1 = offsetof(qelFlangerState, stage1);
constexpr int32_t kStage2 = offsetof(qelFlangerState, stage2);

using Stage = qelChorusVoiceSettings;
using Shape = flanger<float, 0>;  // the ratios and scales do not depend on the precision
namespace pc = qelParamCode;
// The defaults as the knobs read them: feedback and speed come back through their scales.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kEffectOutput, offsetof(qelFlangerState, outputLevel), kOutput).startsAt(0.0f),
    qelFloatRow(pc::kDelay, kStage1 + offsetof(Stage, delay), kDelay).startsAt(5.0f),
    qelFloatRow(pc::kMix, kStage1 + offsetof(Stage, mix), kMix).startsAt(100.0f),
    qelFloatRow(pc::kFeedback, kStage1 + offsetof(Stage, feedback), kFeedback, qelParamStore::kScaled,
        Shape::kFeedbackScale).startsAt(6.0f / Shape::kFeedbackScale),
    qelFloatRow(pc::kSpeed, kStage1 + offsetof(Stage, speed), kSpeed, qelParamStore::kScaled, Shape::kSpeedScale)
        .startsAt(0.1f / Shape::kSpeedScale),
    qelFloatRow(pc::kDepth, kStage1 + offsetof(Stage, depth), kDepth).startsAt(6.0f),
    qelFloatRow(pc::kStereoWidth, kStage1 + offsetof(Stage, width), kWidth).startsAt(9.0f),
    qelFloatRow(pc::kFilterColoring, kStage1 + offsetof(Stage, coloring), kColoring).startsAt(5.0f),
    qelFloatRow(pc::kMix2, kStage2 + offsetof(Stage, mix), kMix2).startsAt(45.0f),
};

template <int P>
const char* prepareScope() {
  return P == 0 ? "flanger<float, 0>::OnPrepare" : "flanger<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
flanger<T, P>::flanger(II_miscEngineServices& engine) : Frame(engine) {
  // Clears the fields that writeDefaults does not name, so it has to come first.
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
  qelFlangerState& b = this->m_state;
  qelChorusVoiceSettings& s1 = b.stage1;
  qelChorusVoiceSettings& s2 = b.stage2;
  writeSharedDefaults(s1);
  writeSharedDefaults(s2);
  // The first stage's knobs and the second's mix from their rows; the second stage's
  // sweep follows the first's.
  this->writeRowDefaults();
  // These tone stack values have no row. The two stages differ in type as well as in settings.
  s1.tonestackRecord.fBass = 7.0f;
  s1.tonestackRecord.fMid = 4.0f;
  s1.tonestackRecord.fTreble = 8.0f;
  s1.tonestackRecord.iType = 1;
  // The derived values need the first stage's defaults, so they follow writeRowDefaults; before
  // it, a new state would give zeros. The starting values become speed 2.71 * 0.1 = 0.271, depth
  // 0.67 * 6 = 4.02, feedback -0.85 * 6 = -5.1 and delay 0.39 * 5 = 1.95 ms.
  s2.speed = kSpeedRatio * qelSafeFloat(s1.speed);
  s2.depth = kDepthRatio * qelSafeFloat(s1.depth);
  s2.feedback = kFeedbackRatio * qelSafeFloat(s1.feedback);
  s2.delay = kDelayRatio * qelSafeFloat(s1.delay);
  s2.tonestackRecord.fBass = 2.0f;
  s2.tonestackRecord.fMid = 10.0f;
  s2.tonestackRecord.fTreble = 5.0f;
  s2.tonestackRecord.iType = 0;
}

template <typename T, int P>
void flanger<T, P>::applyOutputLevel() {
  const float dB = this->m_state.outputLevel;
  // The exponential is taken in double precision and narrowed to the sample type afterwards.
  m_outputGain = static_cast<T>(std::exp((static_cast<double>(dB) - kLevelOffsetDb) / QEL_DB_FACTOR));
}

template <typename T, int P>
void flanger<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  applyOutputLevel();
  const qelChorusVoiceSettings& stage1 = this->m_state.stage1;
  const qelChorusVoiceSettings& stage2 = this->m_state.stage2;
  // Both channels' voices are set up whatever the bus width; the index tells each voice its
  // channel.
  for (int c = 0; c < 2; ++c) {
    m_stage1[c].setup(this->getSampleRate(), &stage1, c);
    m_stage2[c].setup(this->getSampleRate(), &stage2, c);
  }
  const float fs = this->getSampleRate();
  // The cutoff is held below half the sample rate: at 44100 Hz it stays 5500, while at 8000 Hz it
  // drops to 3920.
  m_outputFilter.setLowpass(static_cast<T>(fs), static_cast<T>(std::min(kOutputCutoff, 0.49f * fs)), T(0.5));
}

template <typename T, int P>
void flanger<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  for (int32_t c = 0; c < channels; ++c) {
    qelcChorus<T, P>& a = m_stage1[c];
    qelcChorus<T, P>& b = m_stage2[c];
    T* x = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) {
      // The second stage takes the first one's output, so their order matters. One filter object
      // serves both channels, which is why the channel index goes with each sample.
      const T y = m_outputFilter.processBiquad(b.processFlangerSample(a.processFlangerSample(x[n])), c);
      x[n] = y * m_outputGain;
    }
  }
}

template <typename T, int P>
void flanger<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  qelFlangerState& b = this->m_state;
  qelChorusVoiceSettings& s1 = b.stage1;
  qelChorusVoiceSettings& s2 = b.stage2;
  // The second stage follows the first at its own ratio.
  switch (row.action) {
    case kOutput: applyOutputLevel(); break;
    case kDelay:
      // The record is updated before eachStage runs, because the lambda reads each stage's delay
      // from it.
      s2.delay = kDelayRatio * value;
      eachStage([this](qelcChorus<T, P>& v, const qelChorusVoiceSettings& s) {
        // Milliseconds become samples at the module's rate: at 48000 Hz a knob at 5 gives 240
        // samples in stage 1 and 1.95 ms, or 93.6 samples, in stage 2.
        v.setBaseDelay(qelSafeFloat(s.delay) * this->getSampleRate() / 1000.0f);
      });
      break;
    case kMix:
      // Mix is not linked between the stages: this knob sets the first, and the second has its own
      // in the default case.
      for (auto& v : m_stage1) v.setMix(s1.mix);
      break;
    case kFeedback:
      // The value here is the knob's, before the row's scale, so the scale is applied again. A
      // knob at 5 stores 4.5 in stage 1 and gives -3.825 in stage 2; the negative ratio flips the
      // sign.
      s2.feedback = kFeedbackRatio * kFeedbackScale * value;
      eachStage([](qelcChorus<T, P>& v, const qelChorusVoiceSettings& s) { v.setFeedback(s.feedback); });
      break;
    case kSpeed:
      // Scaled in the same way: a knob at 5 means speed 1.0 in stage 1 and 2.71 in stage 2.
      s2.speed = kSpeedRatio * kSpeedScale * value;
      eachStage([](qelcChorus<T, P>& v, const qelChorusVoiceSettings& s) { v.setSpeed(s.speed); });
      break;
    case kDepth:
      s2.depth = kDepthRatio * value;
      eachStage([](qelcChorus<T, P>& v, const qelChorusVoiceSettings& s) {
        // Depth turns into samples in proportion to the voice's rate. At 44100 Hz a knob at 6
        // gives 30 samples in stage 1 and 20.1 in stage 2.
        v.setDepthAmplitude(v.m_fSampleRate * 5.0f / 44100.0f * qelSafeFloat(s.depth));
      });
      break;
    case kWidth:
      // Width and coloring act on the first stage alone; no row writes the second stage's fields.
      for (auto& v : m_stage1) v.setWidth(s1.width);
      break;
    case kColoring:
      for (auto& v : m_stage1) v.setColoring(s1.coloring);
      break;
    default:
      // Reached by kMix2, the one action without a case of its own. A new action needs its own
      // case, or it would land here.
      for (auto& v : m_stage2) v.setMix(s2.mix);
      break;
  }
}

template class flanger<float, 0>;
template class flanger<double, 1>;

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelFlangerState, stage1) + offsetof(qelChorusVoiceSettings, colorFilter1), 3, sizeof(qelFilterSettingsSlot)),
    qelFilterRecordAt(offsetof(qelFlangerState, stage2) + offsetof(qelChorusVoiceSettings, colorFilter1), 3, sizeof(qelFilterSettingsSlot)),
};
// One entry per stage, each covering three filter slots that lie one slot size apart.
const std::span<const qelHeldRecord> qelFlangerTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelFlangerTraits::kParamRows = kParams;

void flanger_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelFlangerTraits>::registerModel<flanger>(cores);
}
