#pragma once

// The modal options dialog: GUI height, automation, one-time log, default cabinet and
// start-up quality. Only "Done" writes "options.ini"; closing it (its close box or
// Escape) writes nothing. It stands on the main GUI's modal stack while it exists.

#include "gui/framework/modal/autoModalWindow.h"
#include "gui/framework/options/qelOptionsModel.h"

#include <wx/dialog.h>

class II_miscNativeAccess;
class qelSlider;
class wxScrollEvent;
class wxCheckBox;
class wxRadioButton;

class Kelooptions : public wxDialog, public autoModalWindow {
 public:
  static constexpr int kDialogId = 10133;
  static constexpr int kDoneId = 10134;
  static constexpr int kSliderId = 10135;
  static constexpr int kAutoStretchId = 10136;
  static constexpr int kAutomationId = 10141;
  static constexpr int kLogOnceId = 10010;
  static constexpr int kDefaultCabinetId = 10007;
  static constexpr int kRealTimeId = 10008;
  static constexpr int kMixDownId = 10009;

  Kelooptions();
  Kelooptions(wxWindow* parent, wxWindowID id, const wxString& caption = "Options...",
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxDEFAULT_DIALOG_STYLE);
  ~Kelooptions() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  void setPlugin(II_miscNativeAccess* engine);
  void refreshControls();
  void assimilateOptions();

  void OnCloseWindow(wxCloseEvent& event);
  void OnAutoStretch(wxCommandEvent& event);
  // The module height slider moved: it snaps to whole rows, which the option takes.
  void OnModuleHeight(wxScrollEvent& event);
  void OnEnableAutomation(wxCommandEvent& event);
  void OnLogOnce(wxCommandEvent& event);
  void OnLoadDefaultCabinet(wxCommandEvent& event);
  void OnRealTime(wxCommandEvent& event);
  void OnMixDown(wxCommandEvent& event);
  void OnDone(wxCommandEvent& event);

  // Runs the dialog for the engine over the parent and re-reads the GUI options after it.
  static void runFor(wxWindow* parent, II_miscNativeAccess* engine);

  II_miscNativeAccess* m_pEngine = nullptr;
  qelOptionsModel m_options;
  wxCheckBox* m_pAutoStretch = nullptr;
  qelSlider* m_pModuleHeight = nullptr;
  wxCheckBox* m_pAutomation = nullptr;
  wxCheckBox* m_pLogOnce = nullptr;
  wxCheckBox* m_pDefaultCabinet = nullptr;
  wxRadioButton* m_pRealTime = nullptr;
  wxRadioButton* m_pMixDown = nullptr;

 private:
  // The slider's whole value as its reader sees it.
  int32_t sliderRows() const;

  wxDECLARE_DYNAMIC_CLASS(Kelooptions);
  wxDECLARE_EVENT_TABLE();
};
