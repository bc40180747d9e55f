/*
 * Ties the controls of the header panel to m_logic and carries out the screen work that goes with
 * it. Control events arrive by XRC id and are passed on to the logic, which is built with the
 * engine and this panel. Other methods go the opposite way: they read the list selections, refill
 * the lists, ask questions and release the normalise buttons. A repeating timer takes meter values
 * from the logic and shows them. The control pointers are found once, when the panel is created,
 * and may be null if the layout lacks a control.
 */
#include "gui/framework/header/chainHeaderPanel.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/preset/qelBankRecords.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelShiftKey.h"
#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"
#include "gui/framework/main/qelGenericGUI.h"
#include "gui/framework/modal/qelModalWindowStack.h"
#include "gui/framework/options/Kelooptions.h"
#include "gui/input/qelInputState.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/mimetype.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

// The logic receives a panel whose controls have not been looked up yet. Binding this early works
// because the handlers hang on the panel by id and need no control to exist.
chainHeaderPanel::chainHeaderPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                   const wxPoint& position)
    : qelModulePanel(parent, module, engine, position), m_logic(*engine, *this) {
  bindHeaderEvents();
}

// The timer names this panel as its event owner, so it is stopped before it is freed. The pointer
// is still null if the controls were never created.
chainHeaderPanel::~chainHeaderPanel() {
  if (m_pMeterTimer) m_pMeterTimer->Stop();
  m_pMeterTimer.reset();
}

void chainHeaderPanel::bindHeaderEvents() {
  Bind(wxEVT_TIMER, &chainHeaderPanel::OnMeterTimer, this, kMeterTimerId);
  // wxWidgets has a separate event type for each way of moving a scrolling control, so a drag, a
  // line step and a page step are all bound to reach the same level handler.
  for (const wxEventTypeTag<wxScrollEvent>& type :
       {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
        wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
    Bind(type, &chainHeaderPanel::OnInputLevel, this, XRCID("IDS_INPUT_LEVEL"));
    Bind(type, &chainHeaderPanel::OnOutputLevel, this, XRCID("IDS_OUTPUT_LEVEL"));
  }
  Bind(wxEVT_BUTTON, &chainHeaderPanel::OnNormalizeInput, this, XRCID("IDS_NORMALIZE_INPUT"));
  Bind(wxEVT_BUTTON, &chainHeaderPanel::OnNormalizeOutput, this, XRCID("IDS_NORMALIZE_OUTPUT"));
  // The lambda handed to Bind outlives this function, so it copies this and the member pointer and
  // refers to nothing local. The event type defaults to a button press; the two lists pass their
  // own.
  const auto on = [this](const char* name, void (qelChainHeaderLogic::*step)(),
                        const wxEventTypeTag<wxCommandEvent>& type = wxEVT_BUTTON) {
    Bind(type, [this, step](wxCommandEvent&) { (m_logic.*step)(); }, XRCID(name));
  };
  on("IDS_SAVE_PROGRAM", &qelChainHeaderLogic::onSaveProgram);
  on("IDS_NEW_PROGRAM", &qelChainHeaderLogic::onNewProgram);
  on("IDS_EXPORT_PROGRAM", &qelChainHeaderLogic::onExportProgram);
  on("IDS_IMPORT_PROGRAM", &qelChainHeaderLogic::onImportProgram);
  on("IDS_DELETE_PROGRAM", &qelChainHeaderLogic::onDeleteProgram);
  on("IDS_SAVE_BANK", &qelChainHeaderLogic::onSaveBank);
  on("IDS_DELETE_BANK", &qelChainHeaderLogic::onDeleteBank);
  on("IDS_NEW_BANK", &qelChainHeaderLogic::onNewBank);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        // Shift held on the key exports one program file per program; the engine reads it
        // from the shared flag, so it is sampled as the key is pressed.
        qelSetShiftKeyDown(qelInputState::get().isKeyDown(WXK_SHIFT));
        m_logic.onExportBank();
      },
      XRCID("IDS_EXPORT_BANK"));
  on("IDS_IMPORT_BANK", &qelChainHeaderLogic::onImportBank);
  on("IDS_CLEAR_PRESET", &qelChainHeaderLogic::onClearPreset);
  on("IDS_DROPDOWN_PROGRAMS", &qelChainHeaderLogic::onProgramSelected, wxEVT_COMBOBOX);
  on("IDS_DROPDOWN_BANKS", &qelChainHeaderLogic::onBankSelected, wxEVT_COMBOBOX);
  // A confirmed new name stores the program (or bank) under it.
  on("IDS_DROPDOWN_PROGRAMS", &qelChainHeaderLogic::onProgramRenamed, wxEVT_TEXT);
  on("IDS_DROPDOWN_BANKS", &qelChainHeaderLogic::onBankRenamed, wxEVT_TEXT);
  Bind(wxEVT_BUTTON, &chainHeaderPanel::OnHelpFile, this, XRCID("IDS_HELP_FILE"));
  Bind(wxEVT_BUTTON, &chainHeaderPanel::OnAbout, this, XRCID("IDS_ABOUT"));
  Bind(wxEVT_BUTTON, &chainHeaderPanel::OnButtonOptions, this, XRCID("IDS_OPTIONS"));
}

// The result tells only whether the layout loaded. Without it the panel still gets a window and a
// running timer, and lookups that find nothing leave their pointers null.
bool chainHeaderPanel::OnCreatePanelAndControls() {
  QEL_SCOPE("chainHeaderPanel::OnCreatePanelAndControls");
  const bool loaded = loadLayout("IDS_CHAINHEADERPANEL");
  // A failed load can leave the window already created, so one is made here only when there is no
  // handle yet.
  if (!loaded && GetHandle() == nullptr) Create(m_pParentWindow, wxID_ANY, m_position);
  const auto find = [this](const char* name) { return FindWindow(XRCID(name)); };
  // The cast gives null both for a missing control and for one of another class, so the handlers
  // need just one null test for either case.
  m_pInputLevel = dynamic_cast<qelControl*>(find("IDS_INPUT_LEVEL"));
  m_pOutputLevel = dynamic_cast<qelControl*>(find("IDS_OUTPUT_LEVEL"));
  m_pNormalizeInput = dynamic_cast<qelPushButton*>(find("IDS_NORMALIZE_INPUT"));
  m_pNormalizeOutput = dynamic_cast<qelPushButton*>(find("IDS_NORMALIZE_OUTPUT"));
  m_pPrograms = dynamic_cast<qelDropDown*>(find("IDS_DROPDOWN_PROGRAMS"));
  m_pBanks = dynamic_cast<qelDropDown*>(find("IDS_DROPDOWN_BANKS"));
  m_pInputMeter = dynamic_cast<qelControl*>(find("IDS_PROGRESS_INPUT"));
  m_pOutputMeter = dynamic_cast<qelControl*>(find("IDS_PROGRESS_OUTPUT"));
  m_pLimitLamp = dynamic_cast<qelControl*>(find("IDS_LIMIT_LAMP"));
  m_pDacMeter = dynamic_cast<qelControl*>(find("IDS_PROGRESS_DAC"));
  // A name field takes no more than a bank's or a program's record keeps.
  for (qelDropDown* list : {m_pPrograms, m_pBanks})
    if (list != nullptr) list->setEditLimit(QEL_NAME_FIELD_CHARS);

  if (auto* options = dynamic_cast<qelControl*>(find("IDS_OPTIONS"))) {
    const qelChainHeaderLogic::OptionsLook look = qelChainHeaderLogic::optionsLook(m_pEngine->is64BitDSP());
    options->setType(look.type);
    options->setTipFormat(wxString::FromUTF8(look.tip), false);
  }
  // The lamp stays away for the panel's life when the limiter is off now.
  if (!m_pEngine->isOutputLimiterOn() && m_pLimitLamp != nullptr) {
    // The pointer is cleared along with the window, because the meter timer tests it on each tick
    // and would otherwise write to a destroyed control.
    m_pLimitLamp->Destroy();
    m_pLimitLamp = nullptr;
  }
  // The lists are filled only after their pointers are set and the edit limit is in place. Layout
  // follows the possible removal of the lamp, so the arrangement is worked out from the controls
  // that remain.
  refillProgramLists();
  Layout();
  // The timer id must be the one bound in bindHeaderEvents, or no tick reaches OnMeterTimer.
  m_pMeterTimer = std::make_unique<wxTimer>(this, kMeterTimerId);
  m_pMeterTimer->Start(kMeterPeriodMs, wxTIMER_CONTINUOUS);
  SetFocus();
  return loaded;
}

// A knob keeps its position when the engine gives no value for its level, so a failed read never
// shows the 0.0 that value starts with.
void chainHeaderPanel::OnReflectPresetOnGUI() {
  float value = 0.0f;
  if (m_pInputLevel != nullptr && m_pEngine->getFloat(qelChainHeaderLogic::kInputLevel, &value))
    m_pInputLevel->setValue(value);
  if (m_pOutputLevel != nullptr && m_pEngine->getFloat(qelChainHeaderLogic::kOutputLevel, &value))
    m_pOutputLevel->setValue(value);
}

void chainHeaderPanel::OnMeterTimer(wxTimerEvent&) {
  // The logic is ticked even when no meter control exists, since its result also reports moved
  // levels.
  const qelChainHeaderLogic::Meters m = m_logic.meterTick();
  if (m_pInputMeter != nullptr) m_pInputMeter->setValue(m.input);
  if (m_pOutputMeter != nullptr) m_pOutputMeter->setValue(m.output);
  if (m_pDacMeter != nullptr) m_pDacMeter->setValue(m.dac);
  if (m_pLimitLamp != nullptr) m_pLimitLamp->setValue(m.lamp);
  // NORM moves a level on the audio side; the knobs and their tips follow here.
  if (m.levelsMoved) OnReflectPresetOnGUI();
}

void chainHeaderPanel::OnInputLevel(wxScrollEvent&) {
  if (m_pInputLevel == nullptr) return;
  m_iLastParameterCode = qelChainHeaderLogic::kInputLevel;
  m_logic.onLevel(true, m_pInputLevel->getValue());
}

void chainHeaderPanel::OnOutputLevel(wxScrollEvent&) {
  if (m_pOutputLevel == nullptr) return;
  m_iLastParameterCode = qelChainHeaderLogic::kOutputLevel;
  m_logic.onLevel(false, m_pOutputLevel->getValue());
}

void chainHeaderPanel::OnNormalizeInput(wxCommandEvent&) {
  if (m_pNormalizeInput != nullptr) m_logic.onNormalize(true, m_pNormalizeInput->m_bPressed);
}

void chainHeaderPanel::OnNormalizeOutput(wxCommandEvent&) {
  if (m_pNormalizeOutput != nullptr) m_logic.onNormalize(false, m_pNormalizeOutput->m_bPressed);
}

// Gives three distinct answers: no list at all, a list with nothing selected, and a list with a
// selection. Text and value are filled in only for the last, so callers look at the flags first.
qelListSelection chainHeaderPanel::selectionOf(const qelDropDown* list) {
  qelListSelection s;
  if (list == nullptr) return s;
  s.exists = true;
  s.selected = list->selectedItem() != nullptr;
  if (s.selected) {
    s.text = list->getSelectedText().ToStdString(wxConvUTF8);
    s.value = list->getSelectedValue();
  }
  return s;
}

qelListSelection chainHeaderPanel::bankSelection() { return selectionOf(m_pBanks); }

qelListSelection chainHeaderPanel::programSelection() { return selectionOf(m_pPrograms); }

// Clearing comes before adding, so a repeated call does not double the entries. Each item carries
// its id as its value, which is how the engine's current program and bank are found again
// afterwards, whatever their names.
void chainHeaderPanel::refillProgramLists() {
  if (m_pPrograms != nullptr) {
    m_pPrograms->clear();
    for (const qelChainHeaderLogic::Item& item : m_logic.programItems())
      m_pPrograms->addItem(wxString::FromUTF8(item.name), item.id, false);
  }
  if (m_pBanks != nullptr) {
    m_pBanks->clear();
    for (const qelChainHeaderLogic::Item& item : m_logic.bankItems())
      m_pBanks->addItem(wxString::FromUTF8(item.name), item.id, false);
  }
  if (m_pPrograms != nullptr) m_pPrograms->selectByValue(m_pEngine->getCurrentProgramId());
  if (m_pBanks != nullptr) m_pBanks->selectByValue(m_pEngine->getCurrentBank());
}

// Editing starts only if the id was found in the list; otherwise the name of some other selected
// program would be opened for change.
void chainHeaderPanel::selectProgramAndEdit(int32_t id) {
  if (m_pPrograms == nullptr) return;
  if (m_pPrograms->selectByValue(id)) m_pPrograms->editSelectedItem();
}

// True only when the edit ends as Unchanged. A missing list and any other edit result both give
// false.
bool chainHeaderPanel::editSelectedBank() {
  return m_pBanks != nullptr && m_pBanks->editSelectedItem() == qelDropDown::EditResult::Unchanged;
}

// Only an explicit yes counts; any other answer is taken as no. The box belongs to the main window
// when there is one, otherwise to this panel.
bool chainHeaderPanel::confirm(const std::string& question) {
  wxWindow* gui = getMainGUI() != nullptr ? static_cast<wxWindow*>(getMainGUI()) : this;
  return qelModalWindowStack::qelMessageText(gui, kQelBoxYesNoKeeping, wxString::FromUTF8(question)) == kQelAnswerYes;
}

void chainHeaderPanel::tellNoBankToDelete() {
  qelMessage(kQelBoxOkInfo,
             "No bank is shown, so there is no bank to delete.\nChoose a bank in the bank list first.");
}

void chainHeaderPanel::tellNameKept(const std::string& text) {
  wxWindow* gui = getMainGUI() != nullptr ? static_cast<wxWindow*>(getMainGUI()) : this;
  qelModalWindowStack::qelMessageText(gui, kQelBoxOkInfo, wxString::FromUTF8(text));
}

void chainHeaderPanel::releaseNormalizeButton(bool input) {
  // As a click: the button's handler then ends normalising.
  if (qelPushButton* button = normalizeButton(input)) button->setPressed(false, true);
}

// A missing button counts as not pressed.
bool chainHeaderPanel::isNormalizePressed(bool input) {
  const qelPushButton* button = normalizeButton(input);
  return button != nullptr && button->m_bPressed;
}

std::string chainHeaderPanel::userGuideFor(const std::string& name, const std::string& language) {
  // The language's own guide is looked for where the plain one is: the per-user data
  // folder first (a guide put there wins), then the shipped data.
  const auto exists = [](const std::string& path) { return wxFileExists(wxString::FromUTF8(path)); };
  // With an empty folder and a test that accepts every path, the call yields just the name to look
  // for, starting with "/". For "guide.pdf", a result of "/guide.pdf" means there is no separate
  // name for the language, and the lookup below is skipped.
  const std::string local = qelChainHeaderLogic::userGuidePath("", name, language, [](const std::string&) {
    return true;
  });
  if (local != "/" + name) {
    const std::string path = qelShippedFilePath(local);
    if (exists(path)) return path;
  }
  // The plain guide's path is returned without a check that the file exists; openUserGuide makes
  // that check.
  return qelShippedFilePath("/" + name);
}

namespace {
chainHeaderPanel::DocumentOpener g_opener = nullptr;  // GUI thread only
}  // namespace

// Null selects openWithDesktop. The previous opener is returned so that a caller can put it back
// later.
chainHeaderPanel::DocumentOpener chainHeaderPanel::setDocumentOpener(DocumentOpener opener) {
  DocumentOpener previous = g_opener;
  g_opener = opener;
  return previous;
}

bool chainHeaderPanel::openWithDesktop(const std::string& path) {
  const wxString file = wxString::FromUTF8(path);
  const wxString extension = file.AfterLast('.');
  // The caller owns the returned file type, hence the unique_ptr. Null means the desktop knows no
  // type for the extension ("pdf" for "guide.pdf"), and false then leads the caller to show the
  // path to the user.
  std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
  if (!type) return false;
  return wxLaunchDefaultApplication(file);
}

// True means the opener reported success. Each failure has told the user by the time false is
// returned: one message for a missing file, another for a file that nothing opened.
bool chainHeaderPanel::openUserGuide(const std::string& name) {
  const wxString language = wxLocale::GetLanguageCanonicalName(wxLocale::GetSystemLanguage());
  QEL_LOG(QEL_LOG_STATUS, "Canonical language code is %s", language.utf8_str().data());
  const std::string path = userGuideFor(name, language.ToStdString(wxConvUTF8));
  if (path.empty() || !wxFileExists(wxString::FromUTF8(path))) {
    // A guide that is not there is named as missing: no reader could open it.
    std::string places;
    // Empty folder names are left out, so the message lists only real places, each on its own
    // line.
    for (const std::string& dir : {qelDataDir(), qelShippedDataDir()})
      if (!dir.empty()) places += "\n" + dir;
    QEL_LOG(QEL_LOG_WARNING, "User guide %s not found", name.c_str());
    qelMessage(kQelBoxOkError, "The user guide %s is missing.\n\nIt was looked for in:%s", name.c_str(),
               places.c_str());
    return false;
  }
  if ((g_opener != nullptr ? g_opener : &openWithDesktop)(path)) return true;
  // The guide is there: the full path lets the user open it with a reader of their choice.
  QEL_LOG(QEL_LOG_WARNING, "No reader opened the user guide %s", path.c_str());
  qelMessage(kQelBoxOk, "Could not open the user guide:\n%s\n\nNo program to read PDF files was found. Install a PDF "
             "reader, or open the file above with one.", path.c_str());
  return false;
}

// The result can be dropped because openUserGuide shows its own messages.
void chainHeaderPanel::OnHelpFile(wxCommandEvent&) { openUserGuide(m_pEngine->getUserGuideName()); }

void chainHeaderPanel::OnAbout(wxCommandEvent&) { m_pEngine->OnOpenAbout(this); }

void chainHeaderPanel::OnButtonOptions(wxCommandEvent&) { Kelooptions::runFor(this, m_pEngine); }
