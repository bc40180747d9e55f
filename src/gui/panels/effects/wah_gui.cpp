/*
 * Binds the wah's knobs and button groups to module parameters through one table of rows and
 * otherwise relies on the effect panel base. The one addition is a follow-up on the four mode
 * buttons: once a mode click has been handled, the panel reads the amount back from the module and
 * sets the knob to it.
 */
#include "gui/panels/effects/wah_gui.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/qelControl.h"
#include "gui/panels/qelPanelLayouts.h"

#include <cmath>

namespace {
using B = qelPanelBinding;
namespace pc = qelParamCode;
// Choice rows with the same code form a group and differ in the number they send: a click on
// IDS_BP sends 1 to kWahResponse.
constexpr B kRows[] = {
    B::knob("IDS_MIN_FREQ", pc::kWahMinFrequency),
    B::knob("IDS_MIN_Q", pc::kWahMinQ),
    B::knob("IDS_MAX_FREQ", pc::kWahMaxFrequency),
    B::knob("IDS_MAX_Q", pc::kWahMaxQ),
    B::knob("IDS_AMOUNT", pc::kWahPosition),
    B::knob("IDS_MIX", pc::kWahMix),
    B::knob("IDS_OVERTONES", pc::kOvertones),
    B::choice("IDS_TYPE_BPM", pc::kWahMode, 0).quiet(),
    B::choice("IDS_TYPE_MIDI", pc::kWahMode, 1).quiet(),
    B::choice("IDS_TYPE_SMART", pc::kWahMode, 2).quiet(),
    B::choice("IDS_TYPE_AUTO", pc::kWahMode, 3).quiet(),
    B::choice("IDS_LP", pc::kWahResponse, 0),
    B::choice("IDS_BP", pc::kWahResponse, 1),
    B::choice("IDS_HP", pc::kWahResponse, 2),
};
constexpr qelPanelLayout kLayout{"wah", "IDS_WAH_GUI", "wah_background.jpg", kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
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
  getParameterFloat(pc::kWahPosition, &amount);
  qelControl* knob = member("IDS_AMOUNT");
  // The amount starts as NaN, so a getter that wrote nothing leaves the knob where it is; a skin
  // without the knob is skipped as well.
  if (knob != nullptr && !std::isnan(amount)) knob->setValue(amount);
}
