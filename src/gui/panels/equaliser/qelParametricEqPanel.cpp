/*
 * Drives both equaliser sizes from one table in which each band occupies six consecutive rows, so
 * a control's row is its band times six plus its column. A refresh walks the bands, showing each
 * band's readings and enabling its controls from two facts: whether the module is active and
 * whether the band is switched on. Turning a type selector takes the custom-event path, which
 * sends the type number and renames the tip. The band count fixed at construction selects the
 * layout and bounds the refresh loop.
 */
#include "gui/panels/equaliser/qelParametricEqPanel.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/controls/qelControl.h"
#include "gui/panels/equaliser/qelEqualiserTexts.h"
#include "gui/panels/qelLiteralTip.h"
#include "gui/panels/qelPanelLayouts.h"

#include <cmath>
#include <cstring>
#include <span>

namespace {
using B = qelPanelBinding;
namespace pc = qelParamCode;

// Per band: frequency, gain, Q, type, enable, second order.
constexpr B kBands[] = {
    B::knob("IDS_EQ1_FREQ", pc::kEqFrequency[0]), B::knob("IDS_EQ1_DB", pc::kEqGain[0]),
    B::knob("IDS_EQ1_Q", pc::kEqQ[0]), qelShownCustom("IDS_EQ1_TYPE", pc::kEqType[0]),
    B::toggle("IDS_EQ1_ENABLE", pc::kEqOn[0]).reflecting(), B::toggle("IDS_EQ1_ORDER", pc::kEqSecondOrder[0]),
    B::knob("IDS_EQ2_FREQ", pc::kEqFrequency[1]), B::knob("IDS_EQ2_DB", pc::kEqGain[1]),
    B::knob("IDS_EQ2_Q", pc::kEqQ[1]), qelShownCustom("IDS_EQ2_TYPE", pc::kEqType[1]),
    B::toggle("IDS_EQ2_ENABLE", pc::kEqOn[1]).reflecting(), B::toggle("IDS_EQ2_ORDER", pc::kEqSecondOrder[1]),
    B::knob("IDS_EQ3_FREQ", pc::kEqFrequency[2]), B::knob("IDS_EQ3_DB", pc::kEqGain[2]),
    B::knob("IDS_EQ3_Q", pc::kEqQ[2]), qelShownCustom("IDS_EQ3_TYPE", pc::kEqType[2]),
    B::toggle("IDS_EQ3_ENABLE", pc::kEqOn[2]).reflecting(), B::toggle("IDS_EQ3_ORDER", pc::kEqSecondOrder[2]),
    B::knob("IDS_EQ4_FREQ", pc::kEqFrequency[3]), B::knob("IDS_EQ4_DB", pc::kEqGain[3]),
    B::knob("IDS_EQ4_Q", pc::kEqQ[3]), qelShownCustom("IDS_EQ4_TYPE", pc::kEqType[3]),
    B::toggle("IDS_EQ4_ENABLE", pc::kEqOn[3]).reflecting(), B::toggle("IDS_EQ4_ORDER", pc::kEqSecondOrder[3]),
    B::knob("IDS_EQ5_FREQ", pc::kEqFrequency[4]), B::knob("IDS_EQ5_DB", pc::kEqGain[4]),
    B::knob("IDS_EQ5_Q", pc::kEqQ[4]), qelShownCustom("IDS_EQ5_TYPE", pc::kEqType[4]),
    B::toggle("IDS_EQ5_ENABLE", pc::kEqOn[4]).reflecting(), B::toggle("IDS_EQ5_ORDER", pc::kEqSecondOrder[4]),
    B::knob("IDS_EQ6_FREQ", pc::kEqFrequency[5]), B::knob("IDS_EQ6_DB", pc::kEqGain[5]),
    B::knob("IDS_EQ6_Q", pc::kEqQ[5]), qelShownCustom("IDS_EQ6_TYPE", pc::kEqType[5]),
    B::toggle("IDS_EQ6_ENABLE", pc::kEqOn[5]).reflecting(), B::toggle("IDS_EQ6_ORDER", pc::kEqSecondOrder[5]),
    B::knob("IDS_EQ7_FREQ", pc::kEqFrequency[6]), B::knob("IDS_EQ7_DB", pc::kEqGain[6]),
    B::knob("IDS_EQ7_Q", pc::kEqQ[6]), qelShownCustom("IDS_EQ7_TYPE", pc::kEqType[6]),
    B::toggle("IDS_EQ7_ENABLE", pc::kEqOn[6]).reflecting(), B::toggle("IDS_EQ7_ORDER", pc::kEqSecondOrder[6]),
    B::knob("IDS_EQ8_FREQ", pc::kEqFrequency[7]), B::knob("IDS_EQ8_DB", pc::kEqGain[7]),
    B::knob("IDS_EQ8_Q", pc::kEqQ[7]), qelShownCustom("IDS_EQ8_TYPE", pc::kEqType[7]),
    B::toggle("IDS_EQ8_ENABLE", pc::kEqOn[7]).reflecting(), B::toggle("IDS_EQ8_ORDER", pc::kEqSecondOrder[7]),
};
// The first 3 * 6 = 18 rows, so bands 1 to 3 are shared with the eight-band layout and an edit to
// them changes both panels.
constexpr qelPanelLayout kThreeBand{"fx_01", "IDS_FX_01_GUI", "fx_01_background.jpg",
                                    std::span<const B>(kBands, 3 * qelParametricEqPanel::kRowsPerBand), false};
constexpr qelPanelLayout kEightBand{"eq8", "IDS_EQ8_GUI", "eq8_background.jpg", kBands, false};
[[maybe_unused]] const bool kListedThreeBand = qelListPanelLayouts(kThreeBand);
[[maybe_unused]] const bool kListedEightBand = qelListPanelLayouts(kEightBand);

// Offsets within a band, in the order of the table's columns: band index 2 starts at row 12 and
// its kType is row 15, IDS_EQ3_TYPE.
enum Column { kFreq, kDb, kQ, kType, kEnable, kOrder };
}  // namespace

// A count other than 3 picks the eight-band rows, and m_iBands then has to be 8 to cover them
// exactly; create passes just these two.
qelParametricEqPanel::qelParametricEqPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                           const wxPoint& position, int bands)
    : qelEffectPanel(parent, module, engine, position, bands == 3 ? kThreeBand : kEightBand), m_iBands(bands) {}

// The names are compared exactly, and an unknown one gives null, which the caller has to check.
qelModulePanel* qelParametricEqPanel::create(const char* typeName, wxWindow* parent, II_miscCoreAccess* module,
                                             II_miscNativeAccess* engine, const wxPoint& position) {
  if (std::strcmp(typeName, "fx_01") == 0) return new qelParametricEqPanel(parent, module, engine, position, 3);
  if (std::strcmp(typeName, "eq8") == 0) return new qelParametricEqPanel(parent, module, engine, position, 8);
  return nullptr;
}

void qelParametricEqPanel::onCustomEvent(int row, wxEvent&) {
  // The type selector: always a whole type within its range, named in its tip.
  qelControl* selector = member(row);
  if (selector == nullptr) return;
  const int32_t type = selector->getIntValue();
  // Reached through onCustomEvent, so nothing has been sent yet; the row supplies the band's own
  // type code.
  setParameterInt(layout().rows[row].code, type, true);
  selector->setTipFormat(qelLiteralTip(qelEqTypeName(type)), true);
}

void qelParametricEqPanel::enableRow(int row, bool on) {
  qelControl* control = member(row);
  // Compares with the control's own flag, as IsEnabled would also report a disabled parent.
  if (control != nullptr && control->IsThisEnabled() != on) control->Enable(on);
}

// With the module active and the band off, just the enable toggle stays usable, so the band can be
// switched on again. With the module inactive all six rows are disabled, though their values are
// still refreshed.
void qelParametricEqPanel::reflectBand(int band, bool active) {
  const int first = band * kRowsPerBand;
  reflectRow(first + kEnable);
  // Depends on the toggle's row having been reflected just before: a code not yet read in this
  // refresh answers false and would disable the band.
  const bool on = readInRefresh(layout().rows[first + kEnable].code);
  enableRow(first + kEnable, active);
  for (const int column : {kFreq, kDb, kQ}) {
    reflectRow(first + column);
    enableRow(first + column, on && active);
  }
  qelControl* selector = member(first + kType);
  // A read that writes nothing keeps the selector's present type; without a selector the start is
  // 0.
  int32_t type = selector != nullptr ? selector->getIntValue() : 0;
  getParameterInt(layout().rows[first + kType].code, &type);
  if (selector != nullptr) {
    selector->setValue(static_cast<float>(type));
    selector->setTipFormat(qelLiteralTip(qelEqTypeName(type)), false);
  }
  enableRow(first + kType, on && active);
  reflectRow(first + kOrder);
  enableRow(first + kOrder, on && active);
}

void qelParametricEqPanel::OnReflectPresetOnGUI() {
  beginRefresh();
  const bool active = m_pModule != nullptr && m_pModule->isActive();
  for (int band = 0; band < m_iBands; ++band) reflectBand(band, active);
}
