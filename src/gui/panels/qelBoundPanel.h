#pragma once

// A module panel driven by its binding table (qelPanelBinding): it loads its skin
// layout, keeps one control per row, turns every gesture into a parameter change
// through the base's setters (MIDI learn finds the parameter that way), shows the
// module's parameters on the controls in the refresh and enables them by the rows'
// rules. A control the skin lacks stays null: handlers and the refresh leave it out,
// and the panel type's missing ids are logged once.
//
// The refresh runs in this order: switches and choice buttons, selectors and
// position switches, the panel's lamps and labels (reflectIndicators), knobs, then
// the enabling step when the layout has one. Panels that need another order override
// OnReflectPresetOnGUI and call the steps themselves.

#include "gui/framework/panel/qelModulePanel.h"
#include "gui/panels/qelPanelBinding.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class qelControl;

struct qelPanelLayout {
  const char* typeName = "";    // the module type, e.g. "amp_brennixTarn"
  const char* xrcPanel = "";    // "IDS_" + the type in capitals + "_GUI", or the exception
  const char* background = "";  // "<type>_background.jpg"
  std::span<const qelPanelBinding> rows;
  bool enablingStep = false;  // the refresh enables the rows whose rule is not Base
};

class qelBoundPanel : public qelModulePanel {
 public:
  qelBoundPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position,
                const qelPanelLayout& layout);

  wxString getBackgroundImageName() override;
  bool OnCreatePanelAndControls() override;
  void OnReflectPresetOnGUI() override;

  const qelPanelLayout& layout() const { return m_layout; }
  // The row of an XRC id, or -1.
  int rowOf(const char* xrcId) const;
  // The kept control of a row (null when the skin lacks it or the row keeps none).
  qelControl* member(int row) const;
  qelControl* member(const char* xrcId) const { return member(rowOf(xrcId)); }
  template <typename T>
  T* memberAs(const char* xrcId) const {
    return dynamic_cast<T*>(member(xrcId));
  }
  // What a control's event runs: the row's handler family.
  void runGesture(int row);
  // The value of a bool parameter as the current (or last) refresh read it; false if unread.
  bool readInRefresh(int32_t code) const;
  // The offset a whole-numbered choice is shown with: 0.5 when the control is
  // integer-locked, 0.00001 otherwise.
  static float choiceOffset(const qelControl& control);

 protected:
  // Lamps and labels: the panel's own; runs after switches and selectors.
  virtual void reflectIndicators() {}
  // Drop-downs and custom rows.
  virtual void onCustomEvent(int /*row*/, wxEvent& /*event*/) {}

  // The refresh's steps.
  void beginRefresh() { m_reads.clear(); }
  void reflectSwitches();
  void reflectPositions();
  void reflectKnobs();
  // One row of the switch and the knob step.
  void reflectSwitchRow(int row);
  void reflectKnobRow(int row);
  void applyEnabling();
  // Reads a bool for the refresh and records it for the enabling rules. A getter that
  // writes nothing leaves start.
  bool readBool(int32_t code, bool start);
  // Removes a row's control from the panel for good (its window is destroyed and the
  // member stays null), for a layout that a module type uses only in part.
  void dropControl(const char* xrcId);

 private:
  void bindRowEvents();
  void lookUpMembers();
  void knobGesture(const qelPanelBinding& row, qelControl* control);
  void switchGesture(const qelPanelBinding& row, qelControl* control);
  void choiceGesture(const qelPanelBinding& row, qelControl* control);
  void selectorGesture(const qelPanelBinding& row, qelControl* control);
  void positionGesture(const qelPanelBinding& row, qelControl* control);

  qelPanelLayout m_layout;
  std::vector<qelControl*> m_members;  // per row; not owned (children of the panel)
  std::vector<std::pair<int32_t, bool>> m_reads;
};
