#pragma once

// The one form of every Tweak editor and measurement dialog: two-phase creation that
// resets the members (Init), builds the controls (CreateControls), fits the window to
// its sizer and centres it over the parent. Control events stay inside the dialog
// (blocked), so they never reach the Tweak dialog beneath. A derived dialog's
// constructor calls Create; its set operation binds it to the module's records before
// the opener runs it (II_miscTweakEditorFactory).

#include <wx/dialog.h>

#include <functional>

class II_miscCoreAccess;

class qelTweakEditorFrame : public wxDialog {
 public:
  static constexpr long kFixedStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
  static constexpr long kResizableStyle = kFixedStyle | wxRESIZE_BORDER;

  qelTweakEditorFrame() = default;
  ~qelTweakEditorFrame() override = default;

  // Init, the window (name "dialog"), CreateControls, size hints from the sizer,
  // centred on both axes. Returns true.
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = kFixedStyle);

  // The creation every Tweak window shares: blocked events, the window (name "dialog"),
  // its controls, size hints from the sizer, centred on both axes.
  static void createFitted(wxDialog& dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                           const wxPoint& pos, const wxSize& size, long style, const std::function<void()>& controls);

  // Tool tips are always shown.
  static bool ShowToolTips() { return true; }

  // The module whose records the editor writes while it is open. The opener sets it
  // before binding; live applies hold its engine lock (qelEngineLockHold) for their
  // duration. Null: no lock to take (a test binding records of its own).
  void setModule(II_miscCoreAccess* module) { m_pModule = module; }
  II_miscCoreAccess* getModule() const { return m_pModule; }

 protected:
  // Sets every own member (controls, bound records, counts) to null or 0.
  virtual void Init() {}
  // Builds the dialog's sizers and controls.
  virtual void CreateControls() = 0;

 private:
  II_miscCoreAccess* m_pModule = nullptr;  // not owned

  wxDECLARE_ABSTRACT_CLASS(qelTweakEditorFrame);
};
