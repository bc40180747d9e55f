#pragma once

// One slider of a Tweak editor as its table gives it, and the set-up sequence every
// editor runs on it: create (style wxNO_BORDER), fLog, skin type, skin path "skins",
// first value (no range yet, so nothing is clamped or bound), horizontal, label,
// maximum then minimum, value format, tool tip.

#include <cstdint>

class qelControlValue;
class qelSlider;
class wxWindow;

struct qelTweakSliderForm {
  int32_t id;
  int32_t width;
  int32_t height;
  float fLog;          // -1: linear travel
  int32_t skinType;
  float first;         // the value before any binding
  const char* label;   // drawn on the slider, not translated
  float maximum;
  float minimum;
  const char* format;  // read-out, through the safe formatter
  const char* toolTip; // translated; null: none
};

// The value part of the sequence, on a window-less model (logic tests) or a slider.
void qelTweakSetupSliderValue(qelControlValue& value, const qelTweakSliderForm& form);
// The whole sequence: a new horizontal slider owned by parent.
qelSlider* qelTweakCreateSlider(wxWindow* parent, const qelTweakSliderForm& form);
