#pragma once

// A chorus voice as its stages take it: the voice's knobs come held from the frame's view,
// its colour filters are held here to the filter editor's ranges (qelHeldFilterRecord.h).

#include "dsp/chorus/qelChorusVoiceSettings.h"
#include "modules/stages/qelHeldFilterRecord.h"

inline qelChorusVoiceSettings qelHeldChorusVoice(const qelChorusVoiceSettings& stored) {
  qelChorusVoiceSettings v = stored;
  for (qelFilterSettingsSlot* slot : {&v.colorFilter1, &v.colorFilter2, &v.colorFilter3})
    slot->settings = qelHeldFilterRecord(slot->settings);
  return v;
}
