/*
 * Runs the refresh row by row in one chosen order and lets a panel put its own steps around a
 * control's gesture. OnReflectPresetOnGUI passes the stored id order to reflectIds, which hands
 * each row to reflectRow. Knob and switch rows go on to the base's row steps, while choice buttons
 * are settled here through the values kept in m_choiceReads. Wrapped gestures still end in the
 * base's runGesture, so the row's usual handler family does the parameter change.
 */
#include "gui/panels/qelEffectPanel.h"

#include "framework/qelLog.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"

#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <climits>

qelEffectPanel::qelEffectPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                               const wxPoint& position, const qelPanelLayout& layout,
                               std::initializer_list<const char*> reflectOrder)
    : qelBoundPanel(parent, module, engine, position, layout), m_reflectOrder(reflectOrder) {}

void qelEffectPanel::OnReflectPresetOnGUI() {
  // The bools recorded by the previous refresh must go first, because the enabling step at the end
  // relies on what the rows read in between.
  beginRefresh();
  reflectIds(m_reflectOrder);
  if (layout().enablingStep) applyEnabling();
}

void qelEffectPanel::reflectIds(const std::vector<const char*>& ids) {
  // Choice values last for one call only, so a second call within the same refresh asks the module
  // again.
  m_choiceReads.clear();
  if (ids.empty()) {
    for (size_t i = 0; i < layout().rows.size(); ++i) reflectRow(static_cast<int>(i));
  } else {
    // An id that is not in the table gives -1, which reflectRow drops.
    for (const char* id : ids) reflectRow(rowOf(id));
  }
}

void qelEffectPanel::reflectRow(int index) {
  if (index < 0 || static_cast<size_t>(index) >= layout().rows.size()) return;
  const qelPanelBinding& row = layout().rows[index];
  if (!row.reflected) return;
  auto* pushButton = dynamic_cast<qelPushButton*>(member(index));
  switch (row.kind) {
    case qelBindKind::Knob:
      reflectKnobRow(index);
      return;
    case qelBindKind::Switch:
      reflectSwitchRow(index);
      return;
    case qelBindKind::Choice: {
      // One read per group: the first button of the group asks, the others reuse it.
      auto found = m_choiceReads.find(row.code);
      int32_t value = 0;
      if (found != m_choiceReads.end()) {
        value = found->second;
      } else if (row.boolChoice) {
        const bool shown = pushButton != nullptr && pushButton->m_bPressed;
        // The start value is chosen so that an unwritten read leaves this button as it is. An
        // unpressed button with choiceValue 0 starts from true, so value becomes 1, which differs
        // from 0, and the button stays unpressed.
        value = readBool(row.code, shown == (row.choiceValue != 0)) ? 1 : 0;
      } else {
        // The same idea for whole numbers: a pressed button starts from its own choice and an
        // unpressed one from INT32_MIN, a value meant to match no choice.
        value = (pushButton != nullptr && pushButton->m_bPressed) ? row.choiceValue : INT32_MIN;
        getParameterInt(row.code, &value);
      }
      // Stored even when the skin lacks this button, so the rest of the group can still use the
      // value.
      m_choiceReads[row.code] = value;
      if (pushButton != nullptr) pushButton->setPressed(value == row.choiceValue, false);
      return;
    }
    // A custom row gets this far only with reflected set, as qelShownCustom does; its value is
    // then shown the way a knob's is.
    case qelBindKind::Custom:
      reflectKnobRow(index);
      return;
    default:
      return;
  }
}

void qelEffectPanel::wrapGesture(const char* xrcId, std::function<void()> before, std::function<void()> after) {
  const int index = rowOf(xrcId);
  if (index < 0) return;
  const qelPanelBinding& row = layout().rows[index];
  // The steps and the row index are copied into the closure, since the handlers outlive this call.
  // An empty before or after is skipped.
  auto run = [this, index, before, after] {
    if (before) before();
    runGesture(index);
    if (after) after();
  };
  // Bound after the skeleton's own handler, so it runs instead of it.
  if (row.kind == qelBindKind::Knob) {
    const wxEventType types[] = {wxEVT_SCROLL_TOP,        wxEVT_SCROLL_BOTTOM,        wxEVT_SCROLL_LINEUP,
                                 wxEVT_SCROLL_LINEDOWN,   wxEVT_SCROLL_PAGEUP,        wxEVT_SCROLL_PAGEDOWN,
                                 wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
    // The tag gives the run-time event type its event class, which the typed Bind needs.
    for (const wxEventType type : types)
      Bind(wxEventTypeTag<wxScrollEvent>(type), [run](wxScrollEvent&) { run(); }, XRCID(xrcId));
  } else {
    Bind(wxEVT_BUTTON, [run](wxCommandEvent&) { run(); }, XRCID(xrcId));
  }
}

void qelEffectPanel::sendWholeValue(int index, bool notify) {
  qelControl* control = member(index);
  if (control != nullptr) setParameterFloat(layout().rows[index].code, static_cast<float>(control->getIntValue()), notify);
}

qelPushButton* qelEffectPanel::button(const char* xrcId) const { return dynamic_cast<qelPushButton*>(member(xrcId)); }

bool qelEffectPanel::startTimer(wxTimer& timer, int milliseconds, bool oneShot, const char* source) {
  if (timer.Start(milliseconds, oneShot)) return true;
  // __LINE__ is the same for every caller, so source is what tells the log which panel failed.
  qelLog(source, __LINE__, QEL_LOG_ERROR, "Could not start timer");
  return false;
}
