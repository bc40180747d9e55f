#pragma once

// The chain header at the top of the main GUI's column: input and output level knobs
// with their normalise buttons, the level meters and the output limiter's lamp, the
// program and bank drop-downs with their operations, and the user guide, about and
// options buttons. It has no module: every parameter and program operation goes to the
// engine. The decisions live in qelChainHeaderLogic; this class is its windows.
//
// The meters are read on a 100 ms timer of the GUI thread from values the audio thread
// stores atomically; the audio thread only ever raises the base's refresh flag.

#include "gui/framework/header/qelChainHeaderLogic.h"
#include "gui/framework/header/qelChainHeaderView.h"
#include "gui/framework/panel/qelModulePanel.h"

#include <wx/timer.h>

#include <memory>

class qelControl;
class qelDropDown;
class qelPushButton;

class chainHeaderPanel : public qelModulePanel, public qelChainHeaderView {
 public:
  static constexpr int kMeterTimerId = 101;
  static constexpr int kMeterPeriodMs = 100;

  chainHeaderPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
  ~chainHeaderPanel() override;

  int32_t getFaceButtons() override { return 0; }
  wxString getBackgroundImageName() override { return "chainHeader_background.jpg"; }
  bool OnCreatePanelAndControls() override;
  void OnReflectPresetOnGUI() override;

  // qelChainHeaderView
  qelListSelection bankSelection() override;
  qelListSelection programSelection() override;
  void refillProgramLists() override;
  void selectProgramAndEdit(int32_t id) override;
  bool editSelectedBank() override;
  bool confirm(const std::string& question) override;
  void tellNoBankToDelete() override;
  void tellNameKept(const std::string& text) override;
  void releaseNormalizeButton(bool input) override;
  bool isNormalizePressed(bool input) override;

  // One meter tick, as the timer runs it.
  void OnMeterTimer(wxTimerEvent& event);
  void OnInputLevel(wxScrollEvent& event);
  void OnOutputLevel(wxScrollEvent& event);
  void OnNormalizeInput(wxCommandEvent& event);
  void OnNormalizeOutput(wxCommandEvent& event);
  void OnHelpFile(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnButtonOptions(wxCommandEvent& event);

  // The user guide for the language ("es_ES" and the like), through the lookup of shipped
  // files: the language's own guide in the per-user data folder or the shipped data when
  // there is one, else the plain guide (its per-user path when it is nowhere).
  static std::string userGuideFor(const std::string& name, const std::string& language);
  // Opens the guide for the system's language (HELP and the Help menu): a missing guide
  // is reported as missing, naming the file and where it was looked for; a guide that no
  // reader opens, as before. True when a reader took it.
  static bool openUserGuide(const std::string& name);

  qelChainHeaderLogic& logic() { return m_logic; }
  wxTimer* meterTimer() const { return m_pMeterTimer.get(); }
  qelControl* inputLevel() const { return m_pInputLevel; }
  qelControl* outputLevel() const { return m_pOutputLevel; }
  qelControl* inputMeter() const { return m_pInputMeter; }
  qelControl* outputMeter() const { return m_pOutputMeter; }
  qelControl* dacMeter() const { return m_pDacMeter; }
  qelControl* limitLamp() const { return m_pLimitLamp; }
  qelPushButton* normalizeButton(bool input) const { return input ? m_pNormalizeInput : m_pNormalizeOutput; }
  qelDropDown* programList() const { return m_pPrograms; }
  qelDropDown* bankList() const { return m_pBanks; }

 // Opens a document with the desktop's viewer; false when no viewer is known.
  using DocumentOpener = bool (*)(const std::string& path);
  // Replaces the opener (process-wide, GUI thread); null restores the desktop's. Returns the previous one.
  static DocumentOpener setDocumentOpener(DocumentOpener opener);
  // The desktop's viewer, by the file type registered for the extension; the path goes to
  // the desktop's launcher as one argument, never through a shell.
  static bool openWithDesktop(const std::string& path);

 private:
  void bindHeaderEvents();
  static qelListSelection selectionOf(const qelDropDown* list);

  qelChainHeaderLogic m_logic;
  qelControl* m_pInputLevel = nullptr;
  qelControl* m_pOutputLevel = nullptr;
  qelPushButton* m_pNormalizeInput = nullptr;
  qelPushButton* m_pNormalizeOutput = nullptr;
  qelDropDown* m_pPrograms = nullptr;
  qelDropDown* m_pBanks = nullptr;
  qelControl* m_pInputMeter = nullptr;
  qelControl* m_pOutputMeter = nullptr;
  qelControl* m_pLimitLamp = nullptr;  // null when the output limiter was off at build time
  qelControl* m_pDacMeter = nullptr;
  std::unique_ptr<wxTimer> m_pMeterTimer;
};
