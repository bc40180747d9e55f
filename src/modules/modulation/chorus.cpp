/*
 * Runs one chorus voice per channel in place over the block. The settings live in one voice record
 * that both voices are set up from. The constructor fills that record, OnPrepare sets up the
 * voices at the current sample rate, and processBlock then feeds them sample by sample. When a
 * knob is stored, paramStored passes the new value to the running voices, so no new setup is
 * needed.
 */
#include "modules/modulation/chorus.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"

#include <cstddef>
#include <cstring>

namespace {

// Each parameter row carries one of these, and paramStored switches on it to pick the voice
// setter.
enum Action : int32_t { kDelay, kMix, kFeedback, kSpeed, kDepth, kWidth, kColoring };

namespace pc = qelParamCode;
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kDelay, offsetof(qelChorusVoiceSettings, delay), kDelay).startsAt(20.0f),
    qelFloatRow(pc::kMix, offsetof(qelChorusVoiceSettings, mix), kMix).startsAt(90.0f),
    qelFloatRow(pc::kFeedback, offsetof(qelChorusVoiceSettings, feedback), kFeedback).startsAt(4.0f),
    qelFloatRow(pc::kSpeed, offsetof(qelChorusVoiceSettings, speed), kSpeed).startsAt(0.1f),
    qelFloatRow(pc::kDepth, offsetof(qelChorusVoiceSettings, depth), kDepth).startsAt(2.0f),
    qelFloatRow(pc::kStereoWidth, offsetof(qelChorusVoiceSettings, width), kWidth).startsAt(9.0f),
    qelFloatRow(pc::kFilterColoring, offsetof(qelChorusVoiceSettings, coloring), kColoring).startsAt(5.0f),
};

template <int P>
const char* prepareScope() {
  return P == 0 ? "chorus<float, 0>::OnPrepare" : "chorus<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
chorus<T, P>::chorus(II_miscEngineServices& engine) : Frame(engine) {
  // The state is zeroed first because writeDefaults names just some of its fields; the rest would
  // otherwise start undefined.
  std::memset(&this->m_state, 0, sizeof this->m_state);
  writeDefaults();
}

template <typename T, int P>
void chorus<T, P>::writeDefaults() {
  qelChorusVoiceSettings& v = this->m_state.voice;
  const qelChorusVoiceSettings d = qelChorusVoiceSettings::defaults();
  // The line length and the three filters have no row, so they are copied from the voice's own
  // defaults; the knob values come from the rows.
  v.lineLength = d.lineLength;
  v.colorFilter1.settings = d.colorFilter1.settings;
  v.colorFilter2.settings = d.colorFilter2.settings;
  v.colorFilter3.settings = d.colorFilter3.settings;
  this->writeRowDefaults();
}

template <typename T, int P>
void chorus<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  const qelChorusVoiceSettings& voice = this->m_state.voice;
  for (int k = 0; k < 2; ++k) m_voices[k].setup(this->getSampleRate(), &voice, k);
}

template <typename T, int P>
void chorus<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // There are two voices, so channels must not exceed 2.
  for (int32_t c = 0; c < channels; ++c) {
    qelcChorus<T, P>& v = m_voices[c];
    // A voice without a delay line is skipped, which leaves its channel's samples unchanged.
    if (v.m_iLength <= 0) continue;
    T* x = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) x[n] = v.processSample(x[n]);
  }
}

template <typename T, int P>
void* chorus<T, P>::paramRecord() {
  // The row offsets count from the voice record, not from the whole state, so this base must match
  // them.
  return &this->m_state.voice;
}

template <typename T, int P>
void chorus<T, P>::paramStored(const qelParamRow& row, float, int32_t, bool) {
  const qelChorusVoiceSettings& s = this->m_state.voice;
  // Both voices take the change, even when one channel runs, so the second is never behind the
  // knobs.
  for (qelcChorus<T, P>& v : m_voices) {
    switch (row.action) {
      case kDelay:
        // The delay follows the module's current rate, the other amounts the voice's own.
        v.setBaseDelay(qelSafeFloat(s.delay) * this->getSampleRate() / 1000.0f);
        break;
      case kMix: v.setMix(s.mix); break;
      case kFeedback: v.setFeedback(s.feedback); break;
      case kSpeed: v.setSpeed(s.speed); break;
      // The scale grows with the voice's rate to keep the sweep equally long in time: depth 2
      // gives 10 samples at 44100 Hz and 20 at 88200 Hz.
      case kDepth: v.setDepthAmplitude(qelSafeFloat(s.depth) * (v.m_fSampleRate * 5.0f / 44100.0f)); break;
      case kWidth: v.setWidth(s.width); break;
      default: v.setColoring(s.coloring); break;
    }
  }
}

template <typename T, int P>
int32_t chorus<T, P>::addTweakPages(II_miscTweakPages* pages) {
  qelChorusVoiceSettings& s = this->m_state.voice;
  // The pages are given the first voice's filters beside the shared settings.
  qelcChorus<T, P>& v = m_voices[0];
  pages->addGenfilter(&s.colorFilter1.settings, &v.m_colour[0], 1, "Filter coloring 1", 0);
  pages->addGenfilter(&s.colorFilter2.settings, &v.m_colour[1], 1, "Filter coloring 2", 0);
  pages->addGenfilter(&s.colorFilter3.settings, &v.m_colour[2], 1, "Filter coloring 3", 0);
  return 1;
}

template class chorus<float, 0>;
template class chorus<double, 1>;

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelChorusState, voice) + offsetof(qelChorusVoiceSettings, colorFilter1), 3, sizeof(qelFilterSettingsSlot)),
};
// Unlike the rows, these offsets count from the start of the state, hence the added offset of the
// voice.
const std::span<const qelHeldRecord> qelChorusTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelChorusTraits::kParamRows = kParams;

void chorus_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelChorusTraits>::registerModel<chorus>(cores);
}
