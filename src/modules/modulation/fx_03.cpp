/*
 * Runs a single phaser object over up to two channels in place. The constructor fills the settings
 * record, and OnPrepare applies the whole record to the phaser at the current rate. After that,
 * paramStored sends single knob changes straight to the phaser. Audio passes through processSwept
 * with the channel index, after the stereo phase has been synchronised for the block.
 */
#include "modules/modulation/fx_03.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <cstddef>
#include <cstring>
#include <span>

namespace {

enum Action : int32_t { kFrom, kTo, kRate, kFeedback, kDepth, kWidth, kColorGain, kShape };

namespace pc = qelParamCode;
// Offsets count from the phaser settings, which paramRecord returns. The color gain row reaches
// into the nested filter record, so that field belongs to a knob and to the filter's page alike.
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kFromFrequency, offsetof(qelPhaserSettings, fFromFrequency), kFrom).startsAt(150.0f),
    qelFloatRow(pc::kToFrequency, offsetof(qelPhaserSettings, fToFrequency), kTo).startsAt(1500.0f),
    qelFloatRow(pc::kLfoRate, offsetof(qelPhaserSettings, fRate), kRate).startsAt(1.0f),
    qelFloatRow(pc::kFeedback, offsetof(qelPhaserSettings, fFeedback), kFeedback).startsAt(5.0f),
    qelFloatRow(pc::kDepth, offsetof(qelPhaserSettings, fDepth), kDepth).startsAt(7.0f),
    qelFloatRow(pc::kStereoWidth, offsetof(qelPhaserSettings, fStereoWidth), kWidth).startsAt(5.0f),
    qelFloatRow(pc::kFilterAmount, offsetof(qelPhaserSettings, colorFilter) + offsetof(qelFilterSettings, gain),
        kColorGain).startsAt(0.0f),
    // On: the sine over six stages; off: the ramp over two chains.
    qelSwitchRow(pc::kSineSweep, offsetof(qelPhaserSettings, iShape), kShape, qelParamStore::kZeroWhenOn)
        .startsOn(true)
        .ranges(0.0f, 1.0f, "", "%.0f"),
};

template <int P>
const char* prepareScope() {
  return P == 0 ? "fx_03<float, 0>::OnPrepare" : "fx_03<double, 1>::OnPrepare";
}

}  // namespace

template <typename T, int P>
fx_03<T, P>::fx_03(II_miscEngineServices& engine) : Frame(engine) {
  // Zeroing comes before the defaults, so fields that neither they nor the rows name start at 0.
  std::memset(&this->m_state, 0, sizeof this->m_state);
  writeDefaults();
}

template <typename T, int P>
void fx_03<T, P>::writeDefaults() {
  qelPhaserSettings& s = this->m_state.phaser;
  s.iLinearSweep = QEL_SWITCH_ON;
  s.fPreDelay = 0.0f;
  // The whole filter record is assigned, its gain included. The row defaults must follow, or this
  // line would overwrite the gain that its row sets.
  s.colorFilter = {500.0f, 0.0f, 0.35f, 0.0f, 3};
  this->writeRowDefaults();
}

template <typename T, int P>
void fx_03<T, P>::OnPrepare() {
  QEL_SCOPE(prepareScope<P>());
  // The view holds the colour filter as its editor sets it and its gain and the feedback as
  // their knobs set them (a feedback far below its range makes the loop grow without bound).
  m_phaser.applySettings(static_cast<T>(this->getSampleRate()), &this->m_state.phaser);
}

template <typename T, int P>
void fx_03<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  // Done once per block and before the first channel, so both channels run from phases already
  // aligned.
  m_phaser.syncStereoPhase(channels);
  // Channel 0 is finished for the whole block before channel 1 starts; the index keeps the two
  // apart inside the shared phaser.
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    for (int32_t n = 0; n < frames; ++n) x[n] = m_phaser.processSwept(x[n], c);
  }
}

template <typename T, int P>
void* fx_03<T, P>::paramRecord() { return &this->m_state.phaser; }

template <typename T, int P>
void fx_03<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  // Converted once for the seven float knobs; the shape switch does not use it.
  const auto v = static_cast<T>(qelSafeFloat(value));
  switch (row.action) {
    case kFrom: m_phaser.setFromFrequency(v, true); break;
    case kTo: m_phaser.setToFrequency(v, true); break;
    case kRate: m_phaser.setRate(v); break;
    case kFeedback: m_phaser.setFeedback(v); break;
    case kDepth: m_phaser.setDepth(v); break;
    case kWidth: m_phaser.setStereoWidth(v); break;
    case kColorGain: m_phaser.setFilterGain(v); break;
    // The shape is read back from the record because its switch is stored inverted: on is 0.
    // Passing the incoming value instead would select the wrong sweep.
    default: m_phaser.setShape(this->m_state.phaser.iShape, true); break;
  }
}

template <typename T, int P>
int32_t fx_03<T, P>::addTweakPages(II_miscTweakPages* pages) {
  pages->addGenfilter(&this->m_state.phaser.colorFilter, &m_phaser.m_filter, 1, "Color", kColorPageOptions);
  return 1;
}

template class fx_03<float, 0>;
template class fx_03<double, 1>;

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelFx03State, phaser) + offsetof(qelPhaserSettings, colorFilter)),
};
// This table counts from the start of the state, so it adds the phaser's offset, which the rows
// leave out.
const std::span<const qelHeldRecord> qelFx03Traits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelFx03Traits::kParamRows = kParams;

void fx_03_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelFx03Traits>::registerModel<fx_03>(cores);
}
