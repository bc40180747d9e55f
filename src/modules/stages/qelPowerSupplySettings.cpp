/*
 * Fills a stored supply record from a template number: shared values first, then the charge speed
 * and drain of that template's table row.
 */
#include "modules/stages/qelPowerSupplySettings.h"

#include "framework/qelNumeric.h"

const char* const qelPowerSupplyTemplateNames[QEL_POWER_SUPPLY_TEMPLATES] = {
    "Ideal power supply", "Tube sagging", "Tube stiff", "Diode sagging", "Diode stiff", "Transparent"};

namespace {

struct Template {
  float chargeSpeed;
  float drainFactor;
};
// Rows give charge speed before drain, the reverse of the record's field order.
constexpr Template kTemplates[QEL_POWER_SUPPLY_TEMPLATES] = {
    {1.0f, 0.0f}, {0.0002f, 0.025f}, {0.0002f, 0.01f}, {0.0008f, 0.04f}, {0.0008f, 0.02f}, {0.0008f, 0.001f}};

}  // namespace

void setPowerSupplyTemplate(int32_t templateIndex, qelPowerSupplySettings* out) {
  if (out == nullptr) return;
  out->templateIndex = templateIndex;
  out->startCharged = QEL_SWITCH_OFF;
  out->capacitor = 15.0f;
  out->influenceValid = QEL_SWITCH_ON;
  out->influence = 0.1f;
  // An index such as 6 or -1 is still stored above, but must not reach the table.
  if (templateIndex < 0 || templateIndex >= QEL_POWER_SUPPLY_TEMPLATES) return;
  out->chargeSpeed = kTemplates[templateIndex].chargeSpeed;
  out->drainFactor = kTemplates[templateIndex].drainFactor;
}
