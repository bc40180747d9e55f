/*
 * Builds the options dialog in code and keeps the values being edited in m_options, not in the
 * controls. setPlugin loads that model and shows it; the handlers of the check boxes and radio
 * buttons then write their value into it and call refreshControls to show the model again. Done
 * saves the model through assimilateOptions. runFor ties this together for one modal run, after
 * which the engine reads its options again.
 */
#include "gui/framework/options/Kelooptions.h"

#include "engine/II_miscNativeAccess.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/framework/modal/qelDialogEscape.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cmath>

// Creation by class name uses the default constructor, which leaves the control pointers null
// until Create is called.
wxIMPLEMENT_DYNAMIC_CLASS(Kelooptions, wxDialog);

// Handlers are bound by id, so a control created with another id than the one listed here would
// never reach its handler.
wxBEGIN_EVENT_TABLE(Kelooptions, wxDialog)
  EVT_CLOSE(Kelooptions::OnCloseWindow)
  EVT_CHECKBOX(Kelooptions::kAutoStretchId, Kelooptions::OnAutoStretch)
  EVT_CHECKBOX(Kelooptions::kAutomationId, Kelooptions::OnEnableAutomation)
  EVT_CHECKBOX(Kelooptions::kLogOnceId, Kelooptions::OnLogOnce)
  EVT_CHECKBOX(Kelooptions::kDefaultCabinetId, Kelooptions::OnLoadDefaultCabinet)
  EVT_RADIOBUTTON(Kelooptions::kRealTimeId, Kelooptions::OnRealTime)
  EVT_RADIOBUTTON(Kelooptions::kMixDownId, Kelooptions::OnMixDown)
  EVT_BUTTON(Kelooptions::kDoneId, Kelooptions::OnDone)
  EVT_COMMAND_SCROLL_THUMBTRACK(Kelooptions::kSliderId, Kelooptions::OnModuleHeight)
wxEND_EVENT_TABLE()

Kelooptions::Kelooptions() { Init(); }

Kelooptions::Kelooptions(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                         const wxSize& size, long style) {
  // Init must come before Create: run afterwards, it would null the control pointers that Create
  // has just filled.
  Init();
  Create(parent, id, caption, position, size, style);
}

Kelooptions::~Kelooptions() { unset(); }

void Kelooptions::Init() {
  m_pAutoStretch = nullptr;
  m_pModuleHeight = nullptr;
  m_pAutomation = nullptr;
  m_pLogOnce = nullptr;
  m_pDefaultCabinet = nullptr;
  m_pRealTime = nullptr;
  m_pMixDown = nullptr;
}

bool Kelooptions::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                         const wxSize& size, long style) {
  // Command events from the controls stop at this dialog instead of travelling on to the parent
  // window.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  // When this fails no controls exist, and refreshControls, which uses their pointers unchecked,
  // must not be called.
  if (!wxDialog::Create(parent, id, caption, position, size, style, "dialog")) return false;
  CreateControls();
  // No Cancel key: Escape closes the dialog as the close box does, and nothing is written.
  qelDialogEscape::attach(*this);
  // Fits the dialog to its contents and makes that its least size, so the size passed to Create
  // does not last. Centring comes after it because it depends on the final size.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  CentreOnParent(wxBOTH);
  set(this, parent);
  return true;
}

void Kelooptions::CreateControls() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  // The window owns its sizer tree from here on, and the controls are its children, so nothing
  // created below is deleted by hand.
  SetSizer(column);
  column->Add(new wxStaticText(this, wxID_STATIC, _("Note: These options hold for the whole program.")), 0,
              wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* outer = new wxFlexGridSizer(2, 2, 0, 0);
  column->Add(outer, 0, wxGROW | wxALL, 5);
  // Zero rows means as many as needed. The boxes fill it left to right: GUI height and Automation
  // in the first row, the log file and Amp creation in the second.
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  outer->Add(grid, 0, wxGROW, 0);

  auto* height = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("GUI height")), wxVERTICAL);
  grid->Add(height, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxBOTTOM, 5);
  m_pAutoStretch = new wxCheckBox(this, kAutoStretchId, _("Auto stretch height"));
  m_pAutoStretch->SetToolTip(_("If checked, the GUI will always expand in such a way that the most number of "
                               "modules is visible on screen."));
  height->Add(m_pAutoStretch, 0, wxALL, 5);
  m_pModuleHeight = new qelSlider(this, kSliderId, wxDefaultPosition, wxSize(128, 16), wxBORDER_NONE);
  m_pModuleHeight->setVertical(false);
  m_pModuleHeight->m_bMidiAware = false;
  m_pModuleHeight->m_fLog = -1.0f;
  m_pModuleHeight->setSkinPath("skins");
  m_pModuleHeight->setType(1);
  // The slider covers 2 to 16 rows. 0 lies outside that range, which leaves it free to mean auto
  // stretch in m_iUnitHeight.
  m_pModuleHeight->setMax(16.0f);
  m_pModuleHeight->setMin(2.0f);
  m_pModuleHeight->setValue(8.0f);
  m_pModuleHeight->setLabel(_("Module height"));
  m_pModuleHeight->setTipFormat("%.0f", false);
  // Rows are whole: the read-out shows them as the tip does.
  m_pModuleHeight->setValuePrintf("%.0f");
  height->Add(m_pModuleHeight, 0, wxGROW | wxALL, 5);

  auto* automation = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Automation")), wxVERTICAL);
  grid->Add(automation, 0, wxGROW | wxALIGN_CENTER_VERTICAL, 0);
  m_pAutomation = new wxCheckBox(this, kAutomationId, _("Enable automation"));
  m_pAutomation->SetToolTip(_("If unchecked, disables automation for all plug-ins. Automatable parameters are always "
                              "exposed, but gestures are ignored if disabled."));
  automation->Add(m_pAutomation, 0, wxALL, 5);

  auto* log = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("One-time log file")), wxVERTICAL);
  grid->Add(log, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxBOTTOM, 5);
  m_pLogOnce = new wxCheckBox(this, kLogOnceId, _("Create log file at next start up"));
  m_pLogOnce->SetToolTip(_("This will create a log file the next time the program starts."));
  log->Add(m_pLogOnce, 0, wxALL, 5);

  auto* amp = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Amp creation")), wxVERTICAL);
  grid->Add(amp, 0, wxGROW | wxALIGN_CENTER_VERTICAL, 0);
  m_pDefaultCabinet = new wxCheckBox(this, kDefaultCabinetId, _("Load default cabinet"));
  amp->Add(m_pDefaultCabinet, 0, wxALL, 5);

  auto* quality = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Startup quality mode")), wxVERTICAL);
  column->Add(quality, 0, wxGROW | wxALL, 5);
  auto* radios = new wxBoxSizer(wxVERTICAL);
  quality->Add(radios, 0, wxALIGN_CENTER_HORIZONTAL, 0);
  // wxRB_GROUP starts a group that the next radio button joins, so choosing one clears the other.
  m_pRealTime = new wxRadioButton(this, kRealTimeId, _("Real-time (32 bit processing)"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
  radios->Add(m_pRealTime, 0, wxALL, 5);
  m_pMixDown = new wxRadioButton(this, kMixDownId, _("Mix down (64 bit processing, 4 x oversampling)"));
  radios->Add(m_pMixDown, 0, wxALL, 5);
  quality->Add(new wxStaticText(this, wxID_STATIC,
                                _("The mix down mode asks for more than 4 times\nthe CPU compared to the real-time "
                                  "mode."),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE),
               0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM | wxLEFT, 5);
  quality->Add(new wxStaticText(this, wxID_STATIC,
                                _("Note: The \"Mix down mode\" forces 64 bit processing and\n4x oversampling. The "
                                  "oversampling eliminates aliasing noise,\nand the 64 bit processing enables crisp "
                                  "and clear processing."),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE),
               0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* restart = new wxStaticText(this, wxID_STATIC, _("The changes will take place the\nnext time you start the program."),
                                   wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE);
  restart->SetForegroundColour(wxColour(90, 29, 30));
  quality->Add(restart, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* done = new wxButton(this, kDoneId, _("Done"));
  // As the default button, Done also answers the Return key.
  done->SetDefault();
  buttons->Add(done, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// Needs the controls, so it must follow a successful Create. With a null engine the dialog shows
// the model as it stands, and Done saves nothing.
void Kelooptions::setPlugin(II_miscNativeAccess* engine) {
  QEL_SCOPE("Kelooptions::setPlugin");
  QEL_LOG(QEL_LOG_VERBOSE, "setPlugin");
  m_pEngine = engine;
  if (m_pEngine) m_options.load(*m_pEngine);
  refreshControls();
}

// Copies the model to the controls. Setting a wx check box or radio button from code sends no
// command event, so the handlers can call this without being triggered again.
void Kelooptions::refreshControls() {
  QEL_SCOPE("Kelooptions::refreshControls");
  const bool stretch = m_options.m_iUnitHeight == 0;
  m_pAutoStretch->SetValue(stretch);
  // With auto stretch the slider keeps its last value. If 0 was stored when the dialog opened, it
  // still holds the 8 from CreateControls, and clearing the box then gives 8 rows.
  if (!stretch) m_pModuleHeight->setValue(static_cast<float>(m_options.m_iUnitHeight));
  m_pModuleHeight->Enable(!stretch);
  m_pAutomation->SetValue(m_options.m_bEnableAutomation);
  m_pDefaultCabinet->SetValue(m_options.m_bAutoSelectCabs);
  m_pRealTime->SetValue(!m_options.m_bQualityMode);
  m_pMixDown->SetValue(m_options.m_bQualityMode);
  m_pLogOnce->SetValue(m_options.m_bLogOnce);
}

// Rounded as the tip prints the value, so the tip, the slider and what Done stores agree.
int32_t Kelooptions::sliderRows() const { return static_cast<int32_t>(std::lround(m_pModuleHeight->getValue())); }

void Kelooptions::assimilateOptions() {
  QEL_SCOPE("Kelooptions::assimilateOptions");
  // The height is read from the controls once more; the handlers have already put the other
  // options into the model.
  m_options.m_iUnitHeight = m_pAutoStretch->GetValue() ? 0 : sliderRows();
  if (!m_pEngine) return;
  const auto outcome = m_options.save(*m_pEngine);
  const std::string text = qelOptionsModel::messageFor(outcome, qelDataDir());
  // An empty text means the outcome needs no message.
  if (text.empty()) return;
  const int32_t style = outcome == qelOptionsModel::SaveOutcome::Failed ? kQelBoxOkError : kQelBoxOkInfo;
  // The text is passed as an argument, so a percent sign in it, say from the data directory's
  // path, is not read as a format.
  qelMessage(style, "%s", text.c_str());
}

// Skipping hands the event on to wxDialog, whose own handler ends the modal run. Without it the
// dialog would stay open.
void Kelooptions::OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

void Kelooptions::OnAutoStretch(wxCommandEvent&) {
  // With the slider at 10, ticking the box stores 0 and clearing it stores 10 again, since the
  // slider is not moved meanwhile.
  m_options.m_iUnitHeight = m_pAutoStretch->GetValue() ? 0 : sliderRows();
  refreshControls();
}

void Kelooptions::OnModuleHeight(wxScrollEvent&) {
  // The slider stops on whole rows only, and the option follows it at once: any other
  // box's refresh then shows the height the user set, not the one the dialog opened with.
  const int32_t rows = sliderRows();
  // A value of 7.6 gives 8 rows and the slider is moved there; a value that is already whole is
  // left alone.
  if (m_pModuleHeight->getValue() != static_cast<float>(rows)) m_pModuleHeight->setValue(static_cast<float>(rows));
  // While auto stretch is ticked the option has to stay 0, or the next refresh would clear the
  // box.
  if (!m_pAutoStretch->GetValue()) m_options.m_iUnitHeight = rows;
}

void Kelooptions::OnEnableAutomation(wxCommandEvent&) {
  m_options.m_bEnableAutomation = m_pAutomation->GetValue();
  refreshControls();
}

void Kelooptions::OnLogOnce(wxCommandEvent&) {
  m_options.m_bLogOnce = m_pLogOnce->GetValue();
  refreshControls();
}

void Kelooptions::OnLoadDefaultCabinet(wxCommandEvent&) {
  m_options.m_bAutoSelectCabs = m_pDefaultCabinet->GetValue();
  refreshControls();
}

void Kelooptions::OnRealTime(wxCommandEvent&) {
  QEL_LOG(QEL_LOG_VERBOSE, "Selecting real time mode");
  // One flag stands behind both radio buttons, and refreshControls sets them to opposite values
  // from it.
  m_options.m_bQualityMode = false;
  refreshControls();
}

void Kelooptions::OnMixDown(wxCommandEvent&) {
  QEL_LOG(QEL_LOG_VERBOSE, "Selecting mix down mode");
  m_options.m_bQualityMode = true;
  refreshControls();
}

void Kelooptions::OnDone(wxCommandEvent&) {
  assimilateOptions();
  // EndModal is valid only during ShowModal, hence the test. A modal run ends here whatever the
  // outcome of the save.
  if (IsModal()) EndModal(0);
}

void Kelooptions::runFor(wxWindow* parent, II_miscNativeAccess* engine) {
  QEL_SCOPE("chainHeaderPanel::OnButtonOptions");
  // A local dialog leaves the modal stack as soon as the run ends.
  Kelooptions dialog(parent, kDialogId, _("Options..."), wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
  // Comes before ShowModal so that the dialog opens with the stored options already in its
  // controls.
  dialog.setPlugin(engine);
  dialog.ShowModal();
  // Runs however the dialog was closed, after Escape as well as after Done.
  if (engine) engine->readGUIOptions();
}
