#pragma once

// The bound panel as the effect, equaliser and utility panels use it: the refresh shows
// the rows in one given order (the table's, unless the panel names another), reading a
// choice group's parameter once for all its buttons; a gesture can be followed by the
// panel's own step (a tip, a reload, an engine bracket) or preceded by one.

#include "gui/panels/qelBoundPanel.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class qelPushButton;
class wxTimer;

// A row whose events the panel handles itself (onCustomEvent) and whose float parameter
// the refresh still shows on its control.
constexpr qelPanelBinding qelShownCustom(const char* xrcId, int32_t code) {
  qelPanelBinding b = qelPanelBinding::custom(xrcId, code);
  b.reflected = true;
  return b;
}

class qelEffectPanel : public qelBoundPanel {
 public:
  qelEffectPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position,
                 const qelPanelLayout& layout, std::initializer_list<const char*> reflectOrder = {});

  void OnReflectPresetOnGUI() override;

 protected:
  // Shows the rows of these ids (or of the table, for none) in that order.
  void reflectIds(const std::vector<const char*>& ids);
  void reflectRow(int row);
  // The id's row runs its handler family with before and after around it.
  void wrapGesture(const char* xrcId, std::function<void()> before, std::function<void()> after);
  qelPushButton* button(const char* xrcId) const;
  // Sends the row's control's value made whole within its range (rule P) as a float.
  void sendWholeValue(int row, bool notify);
  // A one-shot or repeating timer owned by the panel; logs when it cannot start.
  bool startTimer(wxTimer& timer, int milliseconds, bool oneShot, const char* source);

 private:
  std::vector<const char*> m_reflectOrder;
  std::map<int32_t, int32_t> m_choiceReads;  // a choice group's value read in this refresh
};
