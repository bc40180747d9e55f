#include "gui/vsthost/VSTpluginsgui.h"

#include "framework/II_miscModulePanel.h"
#include "framework/qelAppPaths.h"
#include "framework/qelFormatted.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "modules/vsthost/qelVSThost.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <map>

wxIMPLEMENT_DYNAMIC_CLASS(VSTpluginsgui, wxDialog);

wxBEGIN_EVENT_TABLE(VSTpluginsgui, wxDialog)
  EVT_CLOSE(VSTpluginsgui::OnCloseWindow)
  EVT_CHECKBOX(VSTpluginsgui::ID_ALWAYS_REFRESH, VSTpluginsgui::OnAlwaysRefreshClick)
  EVT_BUTTON(VSTpluginsgui::ID_REFRESH_NOW, VSTpluginsgui::OnRefreshNowClick)
  EVT_BUTTON(VSTpluginsgui::ID_RESCAN, VSTpluginsgui::OnRescanClick)
  EVT_BUTTON(VSTpluginsgui::ID_ADD_PATH, VSTpluginsgui::OnAddPathClick)
  EVT_BUTTON(VSTpluginsgui::ID_DELETE_PATH, VSTpluginsgui::OnDeletePathClick)
  EVT_LISTBOX_DCLICK(VSTpluginsgui::ID_PATH_LIST, VSTpluginsgui::OnPathListDoubleClick)
  EVT_TEXT(VSTpluginsgui::ID_SEARCH_TEXT, VSTpluginsgui::OnSearchTextUpdated)
  EVT_BUTTON(VSTpluginsgui::ID_CLEAR_SEARCH, VSTpluginsgui::OnClearSearchClick)
  EVT_BUTTON(VSTpluginsgui::ID_DELETE_LIST, VSTpluginsgui::OnDeleteListClick)
  EVT_LISTBOX(VSTpluginsgui::ID_PLUGIN_LIST, VSTpluginsgui::OnPluginListSelected)
  EVT_LISTBOX_DCLICK(VSTpluginsgui::ID_PLUGIN_LIST, VSTpluginsgui::OnPluginListSelected)
  EVT_TIMER(wxID_ANY, VSTpluginsgui::OnTimer)
wxEND_EVENT_TABLE()

VSTpluginsgui::VSTpluginsgui() : m_list(qelDataDir()) {}

VSTpluginsgui::VSTpluginsgui(wxWindow* parent, bool* autoRefresh, wxWindowID id, const wxString& caption,
                             const wxPoint& position, const wxSize& size, long style)
    : m_list(qelDataDir()), m_pbAutoRefresh(autoRefresh), m_timer(this) {
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, position, size, style);
  createControls();
  qelDialogEscape::attach(*this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  // The deferred start runs from the event loop once the dialog is up, 250 ms later.
  CallAfter([this] { m_timer.StartOnce(kInitialiseDelayMs); });
}

VSTpluginsgui::~VSTpluginsgui() { m_timer.Stop(); }

void VSTpluginsgui::createControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* pathsBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Search paths")), wxVERTICAL);
  top->Add(pathsBox, 0, wxGROW | wxALL, 5);
  auto* pathButtons = new wxBoxSizer(wxHORIZONTAL);
  pathsBox->Add(pathButtons, 0, wxALIGN_RIGHT);
  m_pAlwaysRefreshCheck = new wxCheckBox(this, ID_ALWAYS_REFRESH, _("Always refresh on open"));
  m_pAlwaysRefreshCheck->SetValue(false);
  pathButtons->Add(m_pAlwaysRefreshCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pRefreshNowButton = new wxButton(this, ID_REFRESH_NOW, _("Refresh now"));
  m_pRefreshNowButton->SetToolTip(_("Scan disk for new or removed VST plug-ins."));
  m_pRefreshNowButton->SetDefault();
  pathButtons->Add(m_pRefreshNowButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* rescan = new wxButton(this, ID_RESCAN, _("Rescan"));
  rescan->SetToolTip(_("Deep scan. Asks plug-in for name and features."));
  rescan->Hide();
  pathButtons->Add(rescan, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pathButtons->Add(new wxButton(this, ID_ADD_PATH, _("Add path")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pathButtons->Add(new wxButton(this, ID_DELETE_PATH, _("Delete path")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pPathList = new wxListBox(this, ID_PATH_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
  pathsBox->Add(m_pPathList, 0, wxGROW | wxALL, 5);

  auto* pluginsBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Available VST plug-ins")), wxVERTICAL);
  top->Add(pluginsBox, 0, wxGROW);
  auto* inner = new wxBoxSizer(wxVERTICAL);
  pluginsBox->Add(inner, 0, wxGROW);
  auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
  inner->Add(searchRow);
  searchRow->Add(new wxStaticText(this, wxID_STATIC, _("Type to search list:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pSearchText = new wxTextCtrl(this, ID_SEARCH_TEXT, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
  searchRow->Add(m_pSearchText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* clear = new wxButton(this, ID_CLEAR_SEARCH, _("Clear search"));
  clear->SetToolTip(_("Clear search text field."));
  searchRow->Add(clear, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* forget = new wxButton(this, ID_DELETE_LIST, _("Delete!"));
  forget->SetToolTip(_("Deletes and forgets the entire plug-in list."));
  searchRow->Add(forget, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pPluginList = new wxListBox(this, ID_PLUGIN_LIST, wxDefaultPosition, wxSize(-1, 200), 0, nullptr, wxLB_SINGLE);
  inner->Add(m_pPluginList, 0, wxGROW | wxALL, 5);
  auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
  inner->Add(statusRow);
  m_pCountText = new wxStaticText(this, wxID_STATIC, "Counting..." + wxString(' ', 37));
  statusRow->Add(m_pCountText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pChangesText = new wxStaticText(this, wxID_STATIC, wxString(' ', 54));
  statusRow->Add(m_pChangesText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The code of a plug-in once opened stays in the process (qelPluginCode), and the system
  // finds it again by its path: a newer file is not read before the next start.
  m_pRestartNote = new wxStaticText(this, wxID_STATIC, wxString::FromUTF8(kRestartNote));
  inner->Add(m_pRestartNote, 0, wxALL, 5);

  if (m_pbAutoRefresh != nullptr) m_pAlwaysRefreshCheck->SetValue(*m_pbAutoRefresh);
}

void VSTpluginsgui::OnTimer(wxTimerEvent&) {
  m_timer.Stop();
  initialise();
}

void VSTpluginsgui::initialise() {
  m_list.readSearchPaths();
  if (m_list.m_aPaths.empty()) {
    qelMessage(kQelBoxOk, "%s",
               "There are no VST plug-in folders specified.\n\nPlease continue to specify a folder which either "
               "contains plug-ins\nor where you intend to install plug-ins at a later time.");
    const wxString chosen = choosePath(wxString::FromUTF8(qelDataDir()));
    if (!chosen.empty()) m_list.m_aPaths.push_back(chosen.utf8_string());
  }
  fillPathList();
  const qelVSTPluginList::MessageSink sink = [](int32_t style, const std::string& text) {
    qelMessage(style, "%s", text.c_str());
  };
  m_list.readPluginList(GetParent() != nullptr ? &sink : nullptr);
  if (m_pbAutoRefresh != nullptr && *m_pbAutoRefresh) {
    // The scan runs from the event loop, after this handler has returned.
    m_pRefreshNowButton->Enable(false);
    wxCommandEvent click(wxEVT_BUTTON, ID_REFRESH_NOW);
    click.SetEventObject(m_pRefreshNowButton);
    wxPostEvent(this, click);
  } else {
    fillPluginList();
  }
  Refresh(true);
  Update();
}

void VSTpluginsgui::scanForPlugins() {
  wxBusyCursor busy;
  const bool changed = m_list.scanForPlugins(
      [](const std::string& path, uint32_t& uniqueID, std::string& name, std::string& reason) {
        return qelVSThost::queryFile(path, uniqueID, name, qelVSThost::kProbeTimeoutMs, &reason);
      });
  m_pChangesText->SetLabel(changed ? _("(Changes were found!)") : wxString());
}

void VSTpluginsgui::fillPathList() {
  m_pPathList->Clear();
  for (const std::string& path : m_list.m_aPaths) m_pPathList->Append(wxString::FromUTF8(path));
}

std::string VSTpluginsgui::shownName(const VSTpluginEntry& entry) {
  return entry.sName.empty() ? qelVSThost::baseName(entry.sPath) : entry.sName;
}

void VSTpluginsgui::fillPluginList() {
  const wxString filter = m_pSearchText->GetValue().Upper();
  m_pPluginList->Clear();
  // Plug-ins of one name (two versions, or one copied into two folders) are told apart by
  // their files, which their rows then show.
  std::map<std::string, int> named;
  for (const VSTpluginEntry& e : m_list.m_aPlugins) ++named[shownName(e)];
  for (size_t i = 0; i < m_list.m_aPlugins.size(); ++i) {
    const VSTpluginEntry& e = m_list.m_aPlugins[i];
    const wxString name = wxString::FromUTF8(shownName(e));
    if (!filter.empty() && name.Upper().Find(filter) == wxNOT_FOUND) continue;
    wxString label;
    if (!e.bEnabled) label += "DISABLED - ";
    if (e.iID == qelVSThost::kIdCrashed) label += "CRASHED - ";
    label += name;
    if (named[shownName(e)] > 1) label += " [" + wxString::FromUTF8(e.sPath) + "]";
    if (!e.sReason.empty()) label += " (" + wxString::FromUTF8(e.sReason) + ")";
    m_pPluginList->Append(label, reinterpret_cast<void*>(i));
  }
  m_pCountText->SetLabel(wxString::Format(_("Number of items in list: %d"), static_cast<int>(m_pPluginList->GetCount())));
}

wxString VSTpluginsgui::choosePath(const wxString& start) {
  wxDirDialog chooser(this, "Choose VST path", start, wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
  return chooser.ShowModal() == wxID_OK ? chooser.GetPath() : wxString();
}

void VSTpluginsgui::OnCloseWindow(wxCloseEvent& event) {
  m_list.writeSearchPaths();
  event.Skip();
}

void VSTpluginsgui::OnAlwaysRefreshClick(wxCommandEvent&) {
  if (m_pbAutoRefresh != nullptr) *m_pbAutoRefresh = m_pAlwaysRefreshCheck->GetValue();
}

void VSTpluginsgui::OnRefreshNowClick(wxCommandEvent&) {
  scanForPlugins();
  fillPluginList();
  m_pRefreshNowButton->Enable(true);
}

void VSTpluginsgui::OnRescanClick(wxCommandEvent&) {
  scanForPlugins();
  fillPluginList();
}

void VSTpluginsgui::OnAddPathClick(wxCommandEvent&) {
  const wxString chosen = choosePath(wxString());
  if (!chosen.empty()) m_list.m_aPaths.push_back(chosen.utf8_string());
  fillPathList();
}

void VSTpluginsgui::OnDeletePathClick(wxCommandEvent&) {
  const int at = m_pPathList->GetSelection();
  if (at == wxNOT_FOUND || static_cast<size_t>(at) >= m_list.m_aPaths.size()) return;
  m_list.m_aPaths.erase(m_list.m_aPaths.begin() + at);
  fillPathList();
}

void VSTpluginsgui::OnPathListDoubleClick(wxCommandEvent&) {
  const int at = m_pPathList->GetSelection();
  if (at == wxNOT_FOUND || static_cast<size_t>(at) >= m_list.m_aPaths.size()) return;
  const wxString chosen = choosePath(wxString::FromUTF8(m_list.m_aPaths[static_cast<size_t>(at)]));
  if (!chosen.empty()) m_list.m_aPaths[static_cast<size_t>(at)] = chosen.utf8_string();
  fillPathList();
}

void VSTpluginsgui::OnSearchTextUpdated(wxCommandEvent&) { fillPluginList(); }

void VSTpluginsgui::OnClearSearchClick(wxCommandEvent&) { m_pSearchText->SetValue(wxString()); }

void VSTpluginsgui::OnDeleteListClick(wxCommandEvent&) {
  if (qelMessage(kQelBoxYesNoKeeping, "%s",
                 "Are you sure you wish to delete the entire list of plug-ins?\nYou must refresh the list manually.") !=
      kQelAnswerYes)
    return;
  m_list.forgetPluginList();
  fillPluginList();
}

void VSTpluginsgui::OnPluginListSelected(wxCommandEvent&) {
  const int at = m_pPluginList->GetSelection();
  if (at == wxNOT_FOUND) return;
  const size_t index = reinterpret_cast<size_t>(m_pPluginList->GetClientData(static_cast<unsigned>(at)));
  if (!m_list.getPlugin(static_cast<int32_t>(index), m_selected)) return;
  if (m_selected.iID == qelVSThost::kIdNoPlugin) {
    // Nothing to override: the file cannot be loaded as a plug-in at all.
    const std::string& why = m_selected.sReason;
    qelMessage(kQelBoxOk, "\"%s\" cannot be used as a VST plug-in%s%s.", shownName(m_selected).c_str(),
               why.empty() ? "" : ": ", why.c_str());
  } else if (m_selected.bEnabled || confirmDisabled(m_selected)) {
    finishChoice();
    return;
  }
  m_selected = VSTpluginEntry{};
  m_pPluginList->SetSelection(wxNOT_FOUND);
}

bool VSTpluginsgui::confirmDisabled(const VSTpluginEntry& entry) {
  const bool probeCrashed = entry.iID == qelVSThost::kIdCrashed;
  if (!probeCrashed && !entry.bOpenCrashed)
    return qelMessage(kQelBoxYesNo,
                      "The plug-in \"%s\" is marked as disabled.\nDo you wish to override and use it anyway?",
                      entry.sName.c_str()) == kQelAnswerYes;
  // The host writes the chain before it opens such a plug-in (and does not open it where
  // the chain cannot be written), and before any plug-in's editor opens. The start marked
  // it, and says which of the two ended the program; so does this question.
  const bool editorOpening = !probeCrashed && entry.sReason == qelVSTPluginList::kEditorCrashedReason;
  const bool editorClosing = !probeCrashed && entry.sReason == qelVSTPluginList::kEditorCloseCrashedReason;
  const std::string crashed =
      editorOpening || editorClosing
          ? qelFormatted("The editor of the plug-in \"%s\" ended the program before, while it %s.\n"
                         "It may end the program again when it %s.",
                         shownName(entry).c_str(), editorOpening ? "opened" : "closed",
                         editorOpening ? "opens" : "closes")
                    : qelFormatted("The plug-in \"%s\" crashed before, %s.\nIt may end the program when it opens or runs.",
                                   shownName(entry).c_str(),
                                   probeCrashed ? "while the scan asked it" : "while it opened");
  return qelMessage(kQelBoxYesNoKeeping,
                    "%s\n\nThe chain is written first, so a crash loses nothing: it comes back at the next start.\n"
                    "Do you wish to use it anyway?",
                    crashed.c_str()) == kQelAnswerYes;
}

void VSTpluginsgui::finishChoice() {
  m_list.writeSearchPaths();
  if (IsModal()) EndModal(1);
  else SetReturnCode(1);
}

void VSTpluginsgui::installManager() {
  qelVSThost::setManagerRunner([](qelWindowHandle parent, bool* autoScan) {
    auto* panel = static_cast<II_miscModulePanel*>(const_cast<void*>(parent));
    VSTpluginsgui dialog(dynamic_cast<wxWindow*>(panel), autoScan, kDialogId, wxGetTranslation("VST plug-ins"));
    dialog.ShowModal();
    return dialog.selected().sPath;
  });
}
