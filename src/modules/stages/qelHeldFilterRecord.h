#pragma once

// A stored filter record as the filter designs it: each field held to the range the Tweak
// filter editor sets it in (qelHeldControl.h), the one control a filter record has, so a
// damaged or hand-made record sounds as the editor's ends (several such filters in series
// at the filter's own caps would overflow the float engine). The record keeps what it
// holds. A level keeps its silence value; the type word is the filter's own.

#include "dsp/filter/qelFilterSettings.h"
#include "modules/qelHeldControl.h"

// The level alone, for a filter whose other fields are knobs held by their rows.
inline float qelHeldFilterLevel(float storedDb) { return qelHeldLevel(storedDb, kQelFilterEditorGainRange); }

inline qelFilterSettings qelHeldFilterRecord(qelFilterSettings s) {
  s.frequency = qelHeldControl(s.frequency, kQelFilterEditorFrequencyRange);
  s.gain = qelHeldControl(s.gain, kQelFilterEditorGainRange);
  s.Q = qelHeldControl(s.Q, kQelFilterEditorQRange);
  s.level = qelHeldFilterLevel(s.level);
  return s;
}
