#pragma once

// The modal plug-in manager "VST plug-ins": the search folders, the scan, the filtered
// list of plug-ins found, and the choice of one to load. It owns the plug-in list and
// its files (qelVSTPluginList) and fills itself in 250 ms after it first shows, so it
// appears before the folder walk and the probing begin. GUI thread only.

#include "modules/vsthost/VSTpluginEntry.h"
#include "modules/vsthost/qelVSTPluginList.h"

#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class VSTpluginsgui : public wxDialog {
 public:
  // Window ids of the controls.
  enum {
    ID_PATH_LIST = 10001,
    ID_ADD_PATH = 10002,
    ID_DELETE_PATH = 10003,
    ID_PLUGIN_LIST = 10004,
    ID_RESCAN = 10005,
    ID_REFRESH_NOW = 10006,
    ID_ALWAYS_REFRESH = 10007,
    ID_SEARCH_TEXT = 10008,
    ID_CLEAR_SEARCH = 10009,
    ID_DELETE_LIST = 10010,
  };
  static constexpr int kDialogId = 10000;
  static constexpr int kInitialiseDelayMs = 250;
  // The manager's last line: a plug-in's file changed on disk is read at the next start.
  static constexpr const char* kRestartNote =
      "A plug-in once opened runs as it was first loaded until the program\n"
      "restarts, even if its file is replaced or removed meanwhile.";

  VSTpluginsgui();
  VSTpluginsgui(wxWindow* parent, bool* autoRefresh, wxWindowID id, const wxString& caption,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  ~VSTpluginsgui() override;

  // The deferred start: folders (asking for one when there are none), the list, and a
  // scan posted to the event loop when automatic refresh is on.
  void initialise();
  void scanForPlugins();
  void fillPathList();
  void fillPluginList();
  // The folder the user picks, starting at start; empty when cancelled.
  virtual wxString choosePath(const wxString& start);

  // Makes the host objects show this dialog for choosing and scanning.
  static void installManager();

  qelVSTPluginList& plugins() { return m_list; }
  const VSTpluginEntry& selected() const { return m_selected; }

  wxCheckBox* m_pAlwaysRefreshCheck = nullptr;
  wxButton* m_pRefreshNowButton = nullptr;
  wxListBox* m_pPathList = nullptr;
  wxTextCtrl* m_pSearchText = nullptr;
  wxListBox* m_pPluginList = nullptr;
  wxStaticText* m_pCountText = nullptr;
  wxStaticText* m_pChangesText = nullptr;
  wxStaticText* m_pRestartNote = nullptr;

  // Event handlers (public so tests can drive them as the controls would).
  void OnCloseWindow(wxCloseEvent& event);
  void OnAlwaysRefreshClick(wxCommandEvent& event);
  void OnRefreshNowClick(wxCommandEvent& event);
  void OnRescanClick(wxCommandEvent& event);
  void OnAddPathClick(wxCommandEvent& event);
  void OnDeletePathClick(wxCommandEvent& event);
  void OnPathListDoubleClick(wxCommandEvent& event);
  void OnSearchTextUpdated(wxCommandEvent& event);
  void OnClearSearchClick(wxCommandEvent& event);
  void OnDeleteListClick(wxCommandEvent& event);
  void OnPluginListSelected(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);

 private:
  void createControls();
  void finishChoice();
  // Asks whether to use a disabled entry anyway; one that crashed before says it may end
  // the program and that the chain is written first.
  static bool confirmDisabled(const VSTpluginEntry& entry);
  // The name the list shows: the probe's, else (a file that is no plug-in) the file's.
  static std::string shownName(const VSTpluginEntry& entry);

  qelVSTPluginList m_list;
  bool* m_pbAutoRefresh = nullptr;
  wxTimer m_timer;
  VSTpluginEntry m_selected;

  wxDECLARE_DYNAMIC_CLASS(VSTpluginsgui);
  wxDECLARE_EVENT_TABLE();
};
