#include "gui/panels/equaliser/qelParametricEqPanel.h"

#include "framework/II_miscCoreAccess.h"
#include "gui/controls/qelControl.h"
#include "gui/panels/equaliser/qelEqualiserTexts.h"
#include "gui/panels/qelLiteralTip.h"

#include <cmath>
#include <cstring>
#include <span>

namespace {
using B = qelPanelBinding;

// Per band: frequency, gain, Q, type, enable, second order.
constexpr B kBands[] = {
    B::knob("IDS_EQ1_FREQ", 11), B::knob("IDS_EQ1_DB", 12), B::knob("IDS_EQ1_Q", 13),
    qelShownCustom("IDS_EQ1_TYPE", 14), B::toggle("IDS_EQ1_ENABLE", 61).reflecting(),
    B::toggle("IDS_EQ1_ORDER", 73),
    B::knob("IDS_EQ2_FREQ", 15), B::knob("IDS_EQ2_DB", 16), B::knob("IDS_EQ2_Q", 17),
    qelShownCustom("IDS_EQ2_TYPE", 18), B::toggle("IDS_EQ2_ENABLE", 62).reflecting(),
    B::toggle("IDS_EQ2_ORDER", 74),
    B::knob("IDS_EQ3_FREQ", 64), B::knob("IDS_EQ3_DB", 65), B::knob("IDS_EQ3_Q", 66),
    qelShownCustom("IDS_EQ3_TYPE", 67), B::toggle("IDS_EQ3_ENABLE", 63).reflecting(),
    B::toggle("IDS_EQ3_ORDER", 75),
    B::knob("IDS_EQ4_FREQ", 77), B::knob("IDS_EQ4_DB", 78), B::knob("IDS_EQ4_Q", 79),
    qelShownCustom("IDS_EQ4_TYPE", 80), B::toggle("IDS_EQ4_ENABLE", 76).reflecting(),
    B::toggle("IDS_EQ4_ORDER", 81),
    B::knob("IDS_EQ5_FREQ", 83), B::knob("IDS_EQ5_DB", 84), B::knob("IDS_EQ5_Q", 85),
    qelShownCustom("IDS_EQ5_TYPE", 86), B::toggle("IDS_EQ5_ENABLE", 82).reflecting(),
    B::toggle("IDS_EQ5_ORDER", 87),
    B::knob("IDS_EQ6_FREQ", 89), B::knob("IDS_EQ6_DB", 90), B::knob("IDS_EQ6_Q", 91),
    qelShownCustom("IDS_EQ6_TYPE", 92), B::toggle("IDS_EQ6_ENABLE", 88).reflecting(),
    B::toggle("IDS_EQ6_ORDER", 93),
    B::knob("IDS_EQ7_FREQ", 95), B::knob("IDS_EQ7_DB", 96), B::knob("IDS_EQ7_Q", 97),
    qelShownCustom("IDS_EQ7_TYPE", 98), B::toggle("IDS_EQ7_ENABLE", 94).reflecting(),
    B::toggle("IDS_EQ7_ORDER", 99),
    B::knob("IDS_EQ8_FREQ", 101), B::knob("IDS_EQ8_DB", 102), B::knob("IDS_EQ8_Q", 103),
    qelShownCustom("IDS_EQ8_TYPE", 104), B::toggle("IDS_EQ8_ENABLE", 100).reflecting(),
    B::toggle("IDS_EQ8_ORDER", 105),
};
constexpr qelPanelLayout kThreeBand{"fx_01", "IDS_FX_01_GUI", "fx_01_background.jpg",
                                    std::span<const B>(kBands, 3 * qelParametricEqPanel::kRowsPerBand), false};
constexpr qelPanelLayout kEightBand{"eq8", "IDS_EQ8_GUI", "eq8_background.jpg", kBands, false};

enum Column { kFreq, kDb, kQ, kType, kEnable, kOrder };
}  // namespace

qelParametricEqPanel::qelParametricEqPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                           const wxPoint& position, int bands)
    : qelEffectPanel(parent, module, engine, position, bands == 3 ? kThreeBand : kEightBand), m_iBands(bands) {}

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
  setParameterInt(layout().rows[row].code, type, true);
  selector->setTipFormat(qelLiteralTip(qelEqTypeName(type)), true);
}

void qelParametricEqPanel::enableRow(int row, bool on) {
  qelControl* control = member(row);
  if (control != nullptr && control->IsThisEnabled() != on) control->Enable(on);
}

void qelParametricEqPanel::reflectBand(int band, bool active) {
  const int first = band * kRowsPerBand;
  reflectRow(first + kEnable);
  const bool on = readInRefresh(layout().rows[first + kEnable].code);
  enableRow(first + kEnable, active);
  for (const int column : {kFreq, kDb, kQ}) {
    reflectRow(first + column);
    enableRow(first + column, on && active);
  }
  qelControl* selector = member(first + kType);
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
