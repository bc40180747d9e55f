#include "gui/panels/effects/wah_gui.h"

#include "gui/controls/qelControl.h"

#include <cmath>

namespace {
using B = qelPanelBinding;
constexpr B kRows[] = {
    B::knob("IDS_MIN_FREQ", 11),  B::knob("IDS_MIN_Q", 13),      B::knob("IDS_MAX_FREQ", 15),
    B::knob("IDS_MAX_Q", 17),     B::knob("IDS_AMOUNT", 242),    B::knob("IDS_MIX", 243),
    B::knob("IDS_OVERTONES", 178),
    B::choice("IDS_TYPE_BPM", 185, 0).quiet(),   B::choice("IDS_TYPE_MIDI", 185, 1).quiet(),
    B::choice("IDS_TYPE_SMART", 185, 2).quiet(), B::choice("IDS_TYPE_AUTO", 185, 3).quiet(),
    B::choice("IDS_LP", 14, 0),   B::choice("IDS_BP", 14, 1),    B::choice("IDS_HP", 14, 2),
};
constexpr qelPanelLayout kLayout{"wah", "IDS_WAH_GUI", "wah_background.jpg", kRows, false};
const char* const kModes[] = {"IDS_TYPE_BPM", "IDS_TYPE_MIDI", "IDS_TYPE_SMART", "IDS_TYPE_AUTO"};
}  // namespace

wah_gui::wah_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout,
                     {"IDS_MIN_FREQ", "IDS_MIN_Q", "IDS_MAX_FREQ", "IDS_MAX_Q", "IDS_OVERTONES", "IDS_TYPE_BPM",
                      "IDS_TYPE_MIDI", "IDS_TYPE_SMART", "IDS_TYPE_AUTO", "IDS_LP", "IDS_BP", "IDS_HP", "IDS_AMOUNT",
                      "IDS_MIX"}) {
  for (const char* mode : kModes) wrapGesture(mode, nullptr, [this] { reloadAmount(); });
}

void wah_gui::reloadAmount() {
  // The module restores the amount it keeps for the new mode; the knob follows it.
  float amount = std::nanf("");
  getParameterFloat(242, &amount);
  qelControl* knob = member("IDS_AMOUNT");
  if (knob != nullptr && !std::isnan(amount)) knob->setValue(amount);
}
