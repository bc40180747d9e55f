/*
 * A maker panel with the default enable behaviour, so a change of the module's enabled state also
 * refreshes it, plus two channel lamps.
 */
#include "gui/panels/qelTarnPanel.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/statics/qelStaticBitmap.h"

namespace pc = qelParamCode;

qelTarnPanel::qelTarnPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                           const wxPoint& position, const qelPanelLayout& layout)
    : qelMakerPanel(parent, module, engine, position, layout) {}

void qelTarnPanel::reflectIndicators() {
  // One flag picks both images, so the lamps are opposites: true gives green on with red off.
  const bool rhythm = readInRefresh(pc::kTypeA);
  m_lamps.show(memberAs<qelStaticBitmap>("IDS_LED_RYTHM"), rhythm ? kGreenOn : kGreenOff);
  m_lamps.show(memberAs<qelStaticBitmap>("IDS_LED_LEAD"), rhythm ? kRedOff : kRedOn);
}
