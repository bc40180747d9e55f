/*
 * Sends each channel through the lows voice, then the highs voice, then a band split that delays
 * the lower part, and finally blends in a coloured tank and the untouched input. Knob changes
 * arrive in paramStored: filter, delay and length values go straight to their stage, while depths,
 * ambience amount and mix are recomputed together in applyGains from the stored record. OnPrepare
 * gives the lines and tanks their size before it applies the values that depend on them.
 */
#include "modules/ambience/fx_volume.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Four rows share kGains, because the limit in applyGains depends on the product of all four
// values.
enum Action : int32_t { kGains, kLowsColoring, kHighsColoring, kEnhancerFrequency, kEnhancerDelay, kLength };

// Lets a row write directly into the gain inside a filter record, so the panel knob and the
// filter's tweak page work on the same stored number.
constexpr size_t kGainInSlot = offsetof(qelFilterSettingsSlot, settings) + offsetof(qelFilterSettings, gain);

namespace pc = qelParamCode;
constexpr qelParamRow kParams[] = {
    qelFloatRow(pc::kDepth, offsetof(qelFxVolumeState, depth1), kGains).startsAt(0.0f),
    qelFloatRow(pc::kDepth2, offsetof(qelFxVolumeState, depth2), kGains).startsAt(1.5f),
    qelFloatRow(pc::kFilterAmount, offsetof(qelFxVolumeState, stereoLowsColoring) + kGainInSlot, kLowsColoring)
        .startsAt(6.0f),
    qelFloatRow(pc::kFilter2Amount, offsetof(qelFxVolumeState, stereoHighsColoring) + kGainInSlot, kHighsColoring)
        .startsAt(6.0f),
    qelFloatRow(pc::kEnhancerFrequency, offsetof(qelFxVolumeState, enhancerFrequency), kEnhancerFrequency)
        .startsAt(2270.0f),
    qelFloatRow(pc::kEnhancerDelay, offsetof(qelFxVolumeState, enhancerDelay), kEnhancerDelay).startsAt(3.0f),
    qelFloatRow(pc::kReverbLength, offsetof(qelFxVolumeState, reverbLength), kLength).startsAt(1200.0f),
    qelFloatRow(pc::kReverbAmount, offsetof(qelFxVolumeState, reverbAmount), kGains).startsAt(7.0f),
    qelFloatRow(pc::kMix, offsetof(qelFxVolumeState, dryAmount), kGains, qelParamStore::kHundredMinus)
        .startsAt(100.0f),
};

constexpr float kEnhancerLineSeconds = 0.1f;
// This is 120 dB as an amplitude factor, 10 to the power 120 / 20.
constexpr float kMaxChainGain = 1e6f;
// The voices do not sweep: each channel reads its coefficient at one angle of the table.
constexpr float kLeftAngle = 2.35f;
constexpr float kRightAngle = 3.95f;

const char* const kAmbienceLabels[3] = {"Ambience coloring A", "Ambience coloring B", "Ambience coloring C"};

// A voice's settings: linear sine sweep, stereo phase 10, no pre-delay, the colour record.
qelPhaserSettings voiceSettings(float bottom, float top, float rate, float depth, const qelFilterSettingsSlot& colour,
                                const qelHeldRows& held, int32_t colourGainCode) {
  // Value-initialised, so a field not assigned below is zero and not indeterminate.
  qelPhaserSettings s{};
  s.fFromFrequency = bottom;
  s.fToFrequency = top;
  s.fRate = rate;
  s.fFeedback = 2.0f;
  s.fDepth = depth;
  s.fStereoWidth = 10.0f;
  s.iLinearSweep = QEL_SWITCH_ON;
  s.iShape = 0;
  s.fPreDelay = 0.0f;
  s.colorFilter = colour.settings;
  // Only the gain is held to the range of its knob; the other filter fields are taken as stored.
  s.colorFilter.gain = held.control(s.colorFilter.gain, colourGainCode);
  // The size comes from the source, so the reserved area in qelPhaserSettings must be at least as
  // large as the slot's.
  std::memcpy(s.reserved, colour.reserved, sizeof colour.reserved);
  return s;
}

}  // namespace

template <typename T, int P>
fx_volume<T, P>::fx_volume(II_miscEngineServices& engine) : Frame(engine) {
  writeDefaults();
}

template <typename T, int P>
void fx_volume<T, P>::writeDefaults() {
  qelFxVolumeState& b = this->m_state;
  // Whole records are assigned before the row defaults, because two rows point at gains inside
  // them. In the other order these assignments would overwrite what the rows had written.
  b.stereoLowsColoring.settings = {100.0f, 6.0f, 0.3f, 0.0f, 2};
  b.stereoHighsColoring.settings = {1234.0f, 6.0f, 0.5f, 0.0f, 3};
  b.ambienceColoring[0].settings = {250.0f, 3.0f, 0.5f, 0.0f, 2};
  b.ambienceColoring[1].settings = {350.0f, -7.0f, 0.7f, 0.0f, 1};
  b.ambienceColoring[2].settings = {3350.0f, 0.0f, 0.7f, 0.0f, 4};
  this->writeRowDefaults();
}

template <typename T, int P>
void fx_volume<T, P>::setEnhancerDelay(float ms) {
  const float fs = this->getSampleRate();
  for (auto& line : m_enhancerDelay) {
    // Limited in single precision before it becomes an index: at least one sample, at most the line.
    float d = std::trunc(ms * 0.001f * fs);
    // The negated test also catches NaN, which fails every comparison and would otherwise reach
    // the integer cast. For normal input, 3 ms at 48000 Hz gives 144 samples.
    if (!(d >= 0.0f)) d = 0.0f;
    if (d >= static_cast<float>(line.length)) d = static_cast<float>(line.length);
    // After truncation only 0 and 1 lie below 2, so this raises 0 to one sample and changes
    // nothing else.
    if (d < 2.0f) d = 1.0f;
    line.setDelay(static_cast<int32_t>(d));
  }
}

template <typename T, int P>
void fx_volume<T, P>::applyGains() {
  const qelFxVolumeState& b = this->m_state;
  // All four are read again from the record whichever knob moved, since each one alone may be
  // harmless while the product is not.
  float depth1 = qelSafeFloat(b.depth1), depth2 = qelSafeFloat(b.depth2);
  float amount = qelSafeFloat(b.reverbAmount), dry = qelSafeFloat(b.dryAmount);
  // Each stage mixes two signals with factors f and 1 - f; outside the controls' ranges the
  // factors grow. Values that together would raise the chain by more than 120 dB come only
  // from a damaged file and could overflow the float engine: they sound at the ranges' ends.
  auto stage = [](float f) { return std::fabs(f) + std::fabs(1.0f - f); };
  // For a factor between 0 and 1 a stage contributes about 1, so values within the ranges never
  // come near the limit. A depth of 20 gives f = 2 and a contribution of 2 + 1 = 3.
  const float chain = stage(depth1 * 0.1f) * stage(depth2 * 0.1f) * stage(amount * 0.01f) * stage(dry * 0.01f);
  // Written as a negation so that a NaN product takes the limiting branch as well as one that is
  // too large.
  if (!(chain <= kMaxChainGain)) {
    const qelHeldRows held = this->heldRows();
    depth1 = held.control(depth1, pc::kDepth);
    depth2 = held.control(depth2, pc::kDepth2);
    amount = held.control(amount, pc::kReverbAmount);
    dry = held.stored(dry, pc::kMix);  // the record keeps 100 minus the mix
  }
  m_stereoLows.setDepth(static_cast<T>(depth1));
  m_stereoHighs.setDepth(static_cast<T>(depth2));
  m_ambienceGain = static_cast<T>(amount * 0.01f);
  // A mix of 100 is stored as dry 0 and gives dry gain 0 and wet gain 1; a mix of 30 is stored as
  // 70 and gives 0.7 and 0.3.
  m_dryGain = static_cast<T>(dry * 0.01f);
  m_wetGain = static_cast<T>(1.0f - dry * 0.01f);
}

template <typename T, int P>
void fx_volume<T, P>::OnPrepare() {
  QEL_SCOPE(P == 0 ? "fx_volume<float, 0>::OnPrepare" : "fx_volume<double, 1>::OnPrepare");
  const qelFxVolumeState& b = this->m_state;
  const auto rate = static_cast<T>(this->getSampleRate());
  const qelPhaserSettings lows = voiceSettings(125.0f, 1550.0f, 0.05f, b.depth1, b.stereoLowsColoring, this->heldRows(), qelParamCode::kFilterAmount);
  const qelPhaserSettings highs = voiceSettings(525.0f, 2550.0f, 0.1f, b.depth2, b.stereoHighsColoring, this->heldRows(), qelParamCode::kFilter2Amount);
  m_stereoLows.applySettings(rate, &lows);
  m_stereoHighs.applySettings(rate, &highs);
  for (int k = 0; k < 3; ++k) {
    m_ambienceColoring[k].sampleRate = rate;
    m_ambienceColoring[k].applySettings(b.ambienceColoring[k].settings);
  }
  m_enhancerHighpass.setHighpass(rate, static_cast<T>(qelSafeFloat(b.enhancerFrequency)), T(0.5f));
  for (int c = 0; c < 2; ++c) {
    m_enhancerDelay[c].setLength(static_cast<int32_t>(std::trunc(static_cast<float>(rate) * kEnhancerLineSeconds)));
    // The stored length is in milliseconds and is scaled by a thousandth here, so 1200 goes in as
    // 1.2.
    m_ambience[c].setupTank(rate, static_cast<T>(qelSafeFloat(b.reverbLength) * 0.001f), static_cast<T>(c));
  }
  // Must come after setLength, because the delay is capped at the line's length.
  setEnhancerDelay(qelSafeFloat(b.enhancerDelay));
  // The voices received their depths as stored above; this sets them again after the chain limit,
  // together with the ambience and mix gains.
  applyGains();
  this->reapplyRows();
}

template <typename T, int P>
void fx_volume<T, P>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  const float s = qelSafeFloat(value);
  switch (row.action) {
    case kLowsColoring: m_stereoLows.setFilterGain(static_cast<T>(s)); break;
    case kHighsColoring: m_stereoHighs.setFilterGain(static_cast<T>(s)); break;
    case kEnhancerFrequency: m_enhancerHighpass.setFrequency(static_cast<T>(s)); break;
    case kEnhancerDelay: setEnhancerDelay(s); break;
    case kLength: {
      // A tank without combs has not been set up yet and is passed over; OnPrepare reads the
      // length from the record when it builds the tank.
      const T decay = qelcReverbchannel<T, P>::decayFromLength(s);
      for (auto& tank : m_ambience)
        if (tank.comb[0]) tank.setDecay(decay);
      break;
    }
    // The passed value is not used here: applyGains reads the record, which must therefore already
    // hold the new value.
    default: applyGains(); break;
  }
}

template <typename T, int P>
int32_t fx_volume<T, P>::addTweakPages(II_miscTweakPages* pages) {
  qelFxVolumeState& b = this->m_state;
  // Each page gets both the stored settings and the live filter, so an edit can be kept and heard.
  pages->addGenfilter(&b.stereoLowsColoring.settings, &m_stereoLows.m_filter, 1, "Stereo, Lows, coloring",
                      kStereoPageOptions);
  pages->addGenfilter(&b.stereoHighsColoring.settings, &m_stereoHighs.m_filter, 1, "Stereo, Highs, coloring",
                      kStereoPageOptions);
  pages->nextColumn();
  pages->addBitmap("tweak_arrow_right.png", nullptr, -1, -1);
  pages->nextColumn();
  for (int k = 0; k < 3; ++k)
    pages->addGenfilter(&b.ambienceColoring[k].settings, &m_ambienceColoring[k], 1, kAmbienceLabels[k], 0);
  return 1;
}

template <typename T, int P>
void fx_volume<T, P>::processBlock(Block block, int32_t frames, int32_t channels) {
  const T amount = m_ambienceGain, dryGain = m_dryGain, wetGain = m_wetGain;
  for (int32_t c = 0; c < channels; ++c) {
    T* x = block[c].pData;
    const T angle = static_cast<T>(c == 0 ? kLeftAngle : kRightAngle);
    qelcDelayline<T, P>& line = m_enhancerDelay[c];
    qelcReverbchannel<T, P>& tank = m_ambience[c];
    auto split = m_enhancerHighpass.biquadKernel(c);
    auto colourA = m_ambienceColoring[0].biquadKernel(c);
    auto colourB = m_ambienceColoring[1].biquadKernel(c);
    auto colourC = m_ambienceColoring[2].biquadKernel(c);
    // With an amount of zero, or no combs, the tank and its three filters do not run at all and
    // their state stands still. The same flag guards the saves after the loop.
    const bool ambience = amount != T(0) && tank.comb[0];
    for (int32_t n = 0; n < frames; ++n) {
      const T in = x[n];
      const T h2 = m_stereoHighs.processFixed(m_stereoLows.processFixed(in, c, angle), c, angle);
      // The lower band is what the high-pass leaves over, so the two parts add up to h2 again and
      // only the delay between them alters the sound. With h2 = 1 and hi = 0.3, the remaining 0.7
      // enters the line and comes back later.
      const T hi = split.step(h2);
      const T h3 = hi + line.process(h2 - hi);
      T h4 = h3;
      if (ambience) {
        const T k = colourC.step(colourB.step(colourA.step(tank.process(h3, 4, 2, false))));
        // A crossfade: the starting amount of 7 percent keeps 0.93 of h3 and adds 0.07 of the
        // coloured tank.
        h4 = (T(1) - amount) * h3 + amount * k;
      }
      x[n] = in * dryGain + h4 * wetGain;
    }
    m_enhancerHighpass.save(split, c);
    if (ambience) {
      m_ambienceColoring[0].save(colourA, c);
      m_ambienceColoring[1].save(colourB, c);
      m_ambienceColoring[2].save(colourC, c);
    }
  }
}

template class fx_volume<float, 0>;
template class fx_volume<double, 1>;

// The stage records inside the record, held with the rows (qelHeldRecords.h).
constexpr qelHeldRecord kStageRecords[] = {
    qelFilterRecordAt(offsetof(qelFxVolumeState, stereoLowsColoring)),
    qelFilterRecordAt(offsetof(qelFxVolumeState, stereoHighsColoring)),
    qelFilterRecordAt(offsetof(qelFxVolumeState, ambienceColoring), 3, sizeof(qelFilterSettingsSlot)),
};
// The arrays are local to this file and reach the frame only through these spans. Their static
// storage keeps the spans valid for the whole run.
const std::span<const qelHeldRecord> qelFxVolumeTraits::kHeldRecords = kStageRecords;
const std::span<const qelParamRow> qelFxVolumeTraits::kParamRows = kParams;

void fx_volume_register(std::vector<MODULE_CORE_INFO>& cores) {
  fx_volume<float, 0>::template registerModel<fx_volume>(cores);
}
