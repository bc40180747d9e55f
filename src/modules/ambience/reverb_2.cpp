/*
 * Runs a stereo reverb whose knob values live in a parameter table and whose sound comes from a
 * shared tank. A stored value reaches paramStored, which either handles it here (voice depth,
 * damping corner) or hands it to the tank. OnPrepare has to build the tank and design the damping
 * filter before the rows are applied again. Audio then passes per channel through predelay, tank,
 * character filters and damping, and is mixed with its own input.
 */
#include "modules/ambience/reverb_2.h"

#include "dsp/reverb/qelVoiceParams.h"
#include "engine/qelParamCodes.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <cstddef>

namespace {

namespace pc = qelParamCode;

// The head's knobs act on the tank; the reverb's own follow them.
enum Action : int32_t { kVoiceDepth = kTankKnobs, kDampingCorner };

constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kReverbLength, offsetof(qelReverb2State, head.length), kTankLength).startsAt(600.0f),
    qelFloatRow(pc::kReverbAmount, offsetof(qelReverb2State, head.wet), kTankWet).startsAt(5.0f),
    qelFloatRow(pc::kPredelay, offsetof(qelReverb2State, head.predelay), kTankPredelay).startsAt(70.0f),
    qelFloatRow(pc::kReverbModulation, offsetof(qelReverb2State, modulation), kVoiceDepth).startsAt(2.0f),
    qelFloatRow(pc::kReverbDamping, offsetof(qelReverb2State, damping), kDampingCorner).startsAt(5.0f),
};
constexpr float kVoiceRateHz = 1.2f;

}  // namespace

template <typename T, int P>
reverb_2<T, P>::reverb_2(II_miscEngineServices& engine) : Frame(engine) {
  // During construction this virtual call resolves to this class's version, so an override in a
  // derived class would not run here.
  writeDefaults();
}

template <typename T, int P>
void reverb_2<T, P>::writeDefaults() {
  // The three character filters have no parameter row, so their settings are written by hand; the
  // row values follow separately.
  qelReverb2State& b = this->m_state;
  b.head.character[0].settings = {170.0f, 7.0f, 0.7f, 0.0f, 2};
  b.head.character[1].settings = {350.0f, 3.0f, 0.5f, 0.0f, 1};
  b.head.character[2].settings = {1500.0f, 6.0f, 0.5f, 0.0f, 1};
  this->writeRowDefaults();
}

template <typename T, int P>
void reverb_2<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "reverb_2<float, 0>::OnPrepare" : "reverb_2<double, 1>::OnPrepare");
  const qelReverb2State& b = this->m_state;
  const auto rate = static_cast<T>(this->getSampleRate());
  m_tank.prepare(rate, b.head);
  m_damping.setLowpass(rate, T(3000), T(0.5f));
  // Must come last: the rebuilt tanks have not taken up the stored knobs, and the 3000 Hz corner
  // is only a starting value.
  this->reapplyRows();
}

template <typename T, int P>
void reverb_2<T, P>::OnUnprepare() {
  m_tank.releasePredelay();
}

template <typename T, int P>
void reverb_2<T, P>::applyModulation(float depth) {
  // The voice gets half the knob value: the default of 2 gives 1.0.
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
void reverb_2<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const float v = qelSafeFloat(value);
  switch (row.action) {
    case kVoiceDepth: applyModulation(v); break;
    case kDampingCorner:
      // A higher knob value darkens the reverb: 0 gives 10000 Hz, the default 5 gives 5250 Hz, 10
      // gives 500 Hz.
      m_damping.setFrequency(static_cast<T>(10000.0f - 950.0f * v));
      break;
    // Own actions start at kTankKnobs (3), so the values 0 to 2 that land here are valid head
    // knobs.
    default: m_tank.applyKnob(static_cast<qelTankKnob>(row.action), v, static_cast<T>(this->getSampleRate()));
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
  // OnUnprepare releases the predelay lines; without them the block keeps its input unchanged,
  // with no dry gain applied.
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
    // The loop filters through a local kernel, so its state is stored back for the next block to
    // continue from.
    m_damping.save(damping, c);
  }
}

template class reverb_2<float, 0>;
template class reverb_2<double, 1>;

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelReverb2State, head) + offsetof(qelTankHead, character), 3, sizeof(qelFilterSettingsSlot)),
};
// A span owns nothing: both tables must be arrays with static storage.
const std::span<const qelHeldRecord> qelReverb2Traits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelReverb2Traits::kParamRows = kParams;

void reverb_2_register(std::vector<MODULE_CORE_INFO>& cores) {
  reverb_2<float, 0>::template registerModel<reverb_2>(cores);
}
