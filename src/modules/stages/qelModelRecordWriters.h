#pragma once

// The default writers the maker models share for the records inside their blocks: a
// tube record from its type's defaults and the model's overrides, a tone-stack
// record's three controls and type, and the three controls loaded into a running
// tone stack.

#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/qelNumeric.h"
#include "modules/stages/qelThreeChannelTubes.h"
#include "modules/stages/qelTubeFields.h"
#include "modules/stages/qelTubeOverride.h"

#include <cstddef>
#include <cstdint>

template <size_t N>
void qelWriteTubeRecord(qelTubeStageParams& record, int32_t type, const qelTubeOverride (&rows)[N]) {
  qelcTube3<float, 0>::getDefaultParams(type, record);
  qelApplyTubeOverrides(record, rows);
}

// The nine records of the maker's three-channel amplifiers, in qelThreeChannelTube order:
// eight 12AX7 triodes and the EL34 output stage, each from its type's defaults and the
// model's overrides.
template <size_t... N>
void qelWriteThreeChannelTubes(qelTubeStageParams (&tubes)[kThreeChannelTubes], const qelTubeOverride (&... rows)[N]) {
  static_assert(sizeof...(N) == kThreeChannelTubes, "one override list per tube");
  int k = 0;
  const auto write = [&](const auto& r) {
    qelWriteTubeRecord(tubes[k], k == kTubeOutput ? qelTubeField::kPentodeEL34 : qelTubeField::kTriode12AX7, r);
    ++k;
  };
  (write(rows), ...);
}

// Writes the controls and the type only; the rest of the record keeps what it held.
inline void qelWriteTonestackRecord(qelTonestackSettings& t, float bass, float mid, float treble, int32_t type) {
  t.fBass = bass;
  t.fMid = mid;
  t.fTreble = treble;
  t.iType = type;
}

// Bass, mid and treble of the record (made safe), each recomputing the stack.
template <typename T, int P>
void qelLoadTonestackControls(qelcTonestack<T, P>& stack, const qelTonestackSettings& r) {
  stack.setControl1(qelSafeFloat(r.fBass));
  stack.setControl2(qelSafeFloat(r.fMid));
  stack.setControl3(qelSafeFloat(r.fTreble));
}
