#pragma once

// The window of a loaded plug-in's editor. A plug-in with an editor of its own draws it
// into this window's X11 window and gets idle calls from a timer; a plug-in without one,
// or any plug-in where there is no X11 window (Wayland) or whose editor is built on GTK 2
// (which cannot share the process with GTK 3), gets the simple editor: one
// horizontal skinned slider per parameter, after the parameter's name (without any
// parameter, a line saying that there is nothing to show). A slider showing
// the plug-in's unit as its label draws the value text with it; for a parameter without
// a unit the value text stands beside the slider instead.
// The window registers itself in its host's editor slot and clears that slot as soon as
// it lets go of the plug-in. GUI thread only.

#include "platform/qelVstAbi.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <vector>

class qelSlider;
class qelVSThost;
class wxScrolledWindow;
class wxStaticText;

// One row of the simple editor: the parameter's name, its slider (which shows the unit
// as its label, and then the value text too) and the value text beside it (empty where
// the slider shows it).
struct qelVSTParameterEntry {
  int32_t iId;          // window id of the slider
  int32_t iIndex;       // plug-in parameter index
  qelSlider* pSlider;   // child window, owned by the dialog
  float fValue;         // last value sent, 0..1
  wxString sLabel;      // effGetParamLabel
  wxString sDisplay;    // effGetParamDisplay
  wxString sName;       // effGetParamName
  wxStaticText* pName;  // the name, left of the slider; child window
  wxStaticText* pValue; // right of the slider: the display text when the slider shows none; child window
};

class qelVSTEditorProxy : public wxDialog {
 public:
  static constexpr int kIdleTimerId = 100;
  static constexpr int kSliderWidth = 256;
  static constexpr int kSliderHeight = 16;
  // Room for the name and the value text beside each slider.
  static constexpr int kNameWidth = 120;
  static constexpr int kValueWidth = 90;
  // One row of the simple editor (slider and border), the scroll step.
  static constexpr int kRowStep = kSliderHeight + 10;
  // Room kept on the display for the window's frame, so the whole window fits on it.
  static constexpr int kDecorationAllowance = 48;

  qelVSTEditorProxy(wxWindow* parent, qelVSTEditorProxy** ownerSlot, AEffect* effect, qelVSThost* host);
  ~qelVSTEditorProxy() override;

  // Lets go of the plug-in: effEditClose for an opened plug-in editor, the owner slot
  // cleared. A second call does nothing.
  void unprepareGUI();
  // Lets go of the plug-in at once, hides the window and leaves its deletion to the GUI
  // library's idle time, so a close handler never runs on a deleted window.
  bool Destroy() override;

  // Makes the host objects open and close this window, and put back the toolkit's X
  // handlers a closed plug-in left replaced (qelToolkitHandlers). The parent handle the
  // module passes is its panel (an II_miscModulePanel), or null.
  static void installHooks();

  const std::vector<qelVSTParameterEntry>& parameters() const { return m_lParameters; }
  // The simple editor's scrolling area of rows; null beside the plug-in's own editor.
  wxScrolledWindow* rows() const { return m_pRows; }
  // The note of a simple editor without rows (a plug-in with no parameters); null otherwise.
  wxStaticText* nothingToShow() const { return m_pNothingToShow; }
  static wxString nothingToShowText();
  bool hasPlugin() const { return m_pEffect != nullptr; }
  // Whether the plug-in's own editor was opened into this window.
  bool showsPluginEditor() const { return m_bHasEditor; }
  wxTimer* idleTimer() const { return m_pTimer.get(); }
  // The display text as a printf format that prints it exactly.
  static wxString escapePercent(const wxString& text);
  // What a slider event does (also what tests drive).
  void parameterMoved(int32_t windowId);
  // The plug-in asks for a new editor size: the client area takes it when it is sensible.
  // From another thread the resize is posted to the GUI thread. True when taken.
  bool resizeEditor(int width, int height);

 private:
  void OnClose(wxCloseEvent& event);
  void OnIdleTimer(wxTimerEvent& event);
  void OnParameterSlider(wxScrollEvent& event);
  // The wheel anywhere over the rows, sliders included, scrolls them.
  void OnRowsWheel(wxMouseEvent& event);
  // Sizes and shows the window and opens the plug-in's editor in it, then sizes it again
  // to the rectangle the opened editor reports; false, before any editor call, when there
  // is no X11 window to hand it.
  bool openPluginEditor();
  // Asks the plug-in for its editor rectangle and gives the client area that size. The
  // first ask logs what it found; a later one acts only on a sensible new size.
  void sizeToEditorRect(bool first);
  static bool isSensibleEditorSize(int width, int height);
  void buildSimpleEditor();
  // The display's area the window may use (the one of its panel).
  wxRect usableDisplay() const;
  // Moves the window clear of the host panel, or at least of its EDITOR key, so that the
  // key that closes the window again stays reachable. Nothing without a parent.
  void placeClearOfKey();
  // After a size change: placed anew where the window now covers the key.
  void keepKeyReachable();
  // The value text beside a slider: the display text unless the slider shows it already.
  static void showValueBeside(const qelVSTParameterEntry& entry);
  wxString askParamText(int32_t opcode, int32_t index);
  // The value the plug-in holds for a parameter after sent was set; sent where its
  // answer lies outside 0..1.
  float heldValue(int32_t index, float sent) const;

  qelVSTEditorProxy** m_ppOwnerSlot;
  AEffect* m_pEffect;
  std::unique_ptr<wxTimer> m_pTimer;
  bool m_bHasEditor = false;  // the plug-in's own editor was opened into this window (effFlagsHasEditor and an X11 window)
  qelVSThost* m_pHost;
  std::vector<qelVSTParameterEntry> m_lParameters;
  wxScrolledWindow* m_pRows = nullptr;  // child window
  wxStaticText* m_pNothingToShow = nullptr;  // child window of the rows

  wxDECLARE_EVENT_TABLE();
};
