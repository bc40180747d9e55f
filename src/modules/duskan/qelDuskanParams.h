#pragma once

// The Duskan amplifier's and preamp's parameter codes. The tone controls and the first
// gain have one place per channel: offset [0] with the clean channel selected, [1]
// with the lead channel. The two pots of the feedback network come last, so a model
// without a power section answers the rows before them.

#include "engine/qelParamCodes.h"
#include "modules/duskan/qelDuskanState.h"
#include "modules/qelParamTable.h"

#include <array>
#include <cstddef>

// What a parameter change recomputes.
enum qelDuskanAction : int32_t { kDuskanControls, kDuskanOutputGain, kDuskanReverb, kDuskanPresence, kDuskanResonance };

// What a line's defaults give the knobs that differ between its models.
struct qelDuskanKnobStarts {
  float bass, mid, treble;
  float cleanGain;
  float reverbAmount;
  float presence, resonance;
};

inline constexpr size_t kDuskanParamRows = 13;
inline constexpr size_t kDuskanPotRows = 2;  // the feedback network's, last

constexpr std::array<qelParamRow, kDuskanParamRows> qelDuskanParamRows(const qelDuskanKnobStarts& k) {
  namespace pc = qelParamCode;
  using S = qelDuskanState;
  using TS = qelTonestackSettings;
  constexpr int32_t cleanBass = qelParamAt(offsetof(S, cleanTonestack) + offsetof(TS, fBass));
  constexpr int32_t cleanMid = qelParamAt(offsetof(S, cleanTonestack) + offsetof(TS, fMid));
  constexpr int32_t cleanTreble = qelParamAt(offsetof(S, cleanTonestack) + offsetof(TS, fTreble));
  constexpr int32_t leadBass = qelParamAt(offsetof(S, leadTonestack) + offsetof(TS, fBass));
  constexpr int32_t leadMid = qelParamAt(offsetof(S, leadTonestack) + offsetof(TS, fMid));
  constexpr int32_t leadTreble = qelParamAt(offsetof(S, leadTonestack) + offsetof(TS, fTreble));
  constexpr int32_t reverbMix = qelParamAt(offsetof(S, reverb) + offsetof(qelcFFTConvolverSettings, fMix));
  constexpr int32_t cleanGain = qelParamAt(offsetof(S, cleanGain));
  constexpr int32_t leadGain = qelParamAt(offsetof(S, leadGain));
  const qelParamRow bass{pc::kBass, false, {cleanBass, leadBass}, 1.0f, kDuskanControls};
  const qelParamRow mid{pc::kMid, false, {cleanMid, leadMid}, 1.0f, kDuskanControls};
  const qelParamRow treble{pc::kTreble, false, {cleanTreble, leadTreble}, 1.0f, kDuskanControls};
  const qelParamRow gain1{pc::kGain1, false, {cleanGain, leadGain}, 1.0f, kDuskanControls};
  // The record keeps the reverb amount as its mix / 10.
  const qelParamRow reverb{pc::kReverbAmount, false, {reverbMix, reverbMix}, 10.0f, kDuskanReverb};
  return {
      bass.startsAt(k.bass).alsoAnswers(pc::kAmpBass),
      mid.startsAt(k.mid).alsoAnswers(pc::kAmpMid),
      treble.startsAt(k.treble).alsoAnswers(pc::kAmpTreble),
      qelSwitchRow(pc::kClean, offsetof(S, cleanChannel), kDuskanControls).startsOn(true),
      qelSwitchRow(pc::kFeature1, offsetof(S, bright), kDuskanControls).startsOn(true),
      qelSwitchRow(pc::kFeature2, offsetof(S, volumeBoost), kDuskanControls).startsOn(false),
      qelSwitchRow(pc::kFeature3, offsetof(S, gainBoost), kDuskanControls).startsOn(false),
      qelFloatRow(pc::kOutputLevel, offsetof(S, outputLevel), kDuskanOutputGain)
          .startsAt(0.0f)
          .alsoAnswers(pc::kPowerOutput),
      gain1.startsAt(k.cleanGain),
      qelFloatRow(pc::kGain2, offsetof(S, leadVolume), kDuskanControls).startsAt(5.0f),
      reverb.startsAt(k.reverbAmount),
      qelFloatRow(pc::kAmpPresence, offsetof(S, presence), kDuskanPresence).startsAt(k.presence),
      qelFloatRow(pc::kAmpResonance, offsetof(S, resonance), kDuskanResonance).startsAt(k.resonance),
  };
}
