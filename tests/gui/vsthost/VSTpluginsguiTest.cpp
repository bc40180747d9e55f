// The plug-in manager dialog: list labels and filter, choosing, forgetting, saving the
// folders, and the deferred start with automatic refresh.

#include "gui/vsthost/VSTpluginsgui.h"
#include "modules/vsthost/qelVSThost.h"
#include "../controls/qelControlTestKit.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Never opens the folder chooser in a test: answers what the test sets.
class ScriptedManager : public VSTpluginsgui {
 public:
  using VSTpluginsgui::VSTpluginsgui;
  wxString choosePath(const wxString& start) override {
    asked.push_back(start);
    return answer;
  }
  std::vector<wxString> asked;
  wxString answer;
};

class VSTManagerDialog : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    pluginDir = qelTestMakeTempDir("vstfolder");
    std::filesystem::copy_file(qelTestPlugin::path("gain"), pluginDir + "/gain.so");
    qelVSTPluginList list(qelDataDir());
    list.m_aPaths = {pluginDir};
    list.writeSearchPaths();
  }
  void storeList(const std::vector<VSTpluginEntry>& entries, int32_t crc) {
    qelVSTPluginList list(qelDataDir());
    list.m_aPlugins = entries;
    list.m_iCRC = crc;
    ASSERT_TRUE(list.writePluginList());
  }
  std::vector<wxString> labels(ScriptedManager& d) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < d.m_pPluginList->GetCount(); ++i) out.push_back(d.m_pPluginList->GetString(i));
    return out;
  }
  // The labels, sorted, after a scan and again when the stored list is read.
  void expectLabelsAfterScanAndReread(const std::vector<wxString>& expected) {
    for (int round = 0; round < 2; ++round) {
      ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
      d.initialise();
      if (round == 0) {
        wxCommandEvent click(wxEVT_BUTTON, VSTpluginsgui::ID_REFRESH_NOW);
        d.OnRefreshNowClick(click);
      }
      std::vector<wxString> shown = labels(d);
      std::sort(shown.begin(), shown.end());
      EXPECT_EQ(shown, expected) << "round " << round;
    }
  }
  void select(ScriptedManager& d, int item) {
    d.m_pPluginList->SetSelection(item);
    wxCommandEvent e(wxEVT_LISTBOX, VSTpluginsgui::ID_PLUGIN_LIST);
    d.OnPluginListSelected(e);
  }

  qelTestMessagePresenter boxes;
  std::string pluginDir;
  bool autoScan = false;
};

// Files that are no plug-in show too, disabled, under their file name when the probe gave
// none, so a user learns why they are not offered.
TEST_F(VSTManagerDialog, LabelsMarkDisabledCrashedAndNoPlugin) {
  storeList({{"Amp Sim", "/p/a.so", 1u, true},
             {"crashy", "/p/c.so", 0xFFFFFFFFu, false},
             {"text", "/p/t.so", 0xFFFFFFFEu, false},
             {"", "/p/lib/notes.so", 0xFFFFFFFEu, false, "not a loadable library: invalid ELF header"},
             {"big AMP", "/p/b.so", 2u, false}},
            5);
  ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
  d.initialise();
  EXPECT_EQ(labels(d), (std::vector<wxString>{"Amp Sim", "DISABLED - CRASHED - crashy", "DISABLED - text",
                                              "DISABLED - notes (not a loadable library: invalid ELF header)",
                                              "DISABLED - big AMP"}));
  EXPECT_EQ(d.m_pCountText->GetLabel(), "Number of items in list: 5");
  EXPECT_EQ(d.m_pPathList->GetCount(), 1u);
  d.m_pSearchText->SetValue("amp");  // its change event refills the list
  EXPECT_EQ(labels(d), (std::vector<wxString>{"Amp Sim", "DISABLED - big AMP"}));
  d.m_pSearchText->SetValue("NOTES");
  EXPECT_EQ(labels(d), (std::vector<wxString>{"DISABLED - notes (not a loadable library: invalid ELF header)"}))
      << "the file name a nameless entry shows is what the filter finds";
  wxCommandEvent clear(wxEVT_BUTTON, VSTpluginsgui::ID_CLEAR_SEARCH);
  d.OnClearSearchClick(clear);
  EXPECT_EQ(labels(d).size(), 5u);
  // Choosing one says why it cannot be used; there is nothing to override.
  select(d, 3);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "\"notes\" cannot be used as a VST plug-in: not a loadable library: invalid ELF header.");
  EXPECT_EQ(boxes.shown[0].style, qelMessageIconed(kQelBoxOk)) << "only an OK button";
  EXPECT_EQ(d.selected().sPath, "");
  EXPECT_NE(d.GetReturnCode(), 1) << "the dialog stays open";
  EXPECT_EQ(d.m_pPluginList->GetSelection(), wxNOT_FOUND);
}

// A plug-in file replaced on disk after its plug-in opened: the manager lists the new file,
// the plug-in opens as it was first loaded, and the manager's last line says so.
TEST_F(VSTManagerDialog, AReplacedFileIsListedAnewAndItsPluginRunsAsFirstLoaded) {
  namespace fs = std::filesystem;
  const std::string swapped = pluginDir + "/swapped.so";
  fs::copy_file(qelTestPlugin::path("gain"), swapped);
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(swapped));
  EXPECT_EQ(host.name(), "Qel Test Product");
  host.unloadPlugin();
  // Replaced as an installer does: a new file renamed over the old one.
  fs::copy_file(qelTestPlugin::path("midi"), swapped + ".new");
  fs::rename(swapped + ".new", swapped);

  ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
  d.initialise();
  wxCommandEvent click(wxEVT_BUTTON, VSTpluginsgui::ID_REFRESH_NOW);
  d.OnRefreshNowClick(click);
  std::vector<wxString> shown = labels(d);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Test Effect"), shown.end()) << "the list describes the new file";
  ASSERT_TRUE(host.loadPlugin(swapped));
  EXPECT_EQ(host.name(), "Qel Test Product") << "the first code runs until the program restarts";
  host.unloadPlugin();

  ASSERT_NE(d.m_pRestartNote, nullptr);
  EXPECT_EQ(d.m_pRestartNote->GetLabel(), wxString::FromUTF8(VSTpluginsgui::kRestartNote));
  EXPECT_TRUE(d.m_pRestartNote->IsShown());
  const wxRect note = d.m_pRestartNote->GetRect();
  const wxSize client = d.GetClientSize();
  EXPECT_TRUE(wxRect(wxPoint(0, 0), client).Contains(note))
      << "the line lies whole inside the dialog: " << note.x << "," << note.y << " " << note.width << "x"
      << note.height << " in " << client.x << "x" << client.y;
}

// A listed plug-in file replaced as an installer does, one plug-in by another: Refresh
// lists what the file now holds, the changes line says so, and a later opening of the
// manager shows the same; the plug-in the file held is no longer offered there.
TEST_F(VSTManagerDialog, AFileReplacedAfterItWasListedIsListedAnew) {
  namespace fs = std::filesystem;
  fs::remove(pluginDir + "/gain.so");
  const std::string swapped = pluginDir + "/amp.so";
  fs::copy_file(qelTestPlugin::path("gain"), swapped);
  {
    ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
    d.initialise();
    wxCommandEvent click(wxEVT_BUTTON, VSTpluginsgui::ID_REFRESH_NOW);
    d.OnRefreshNowClick(click);
    ASSERT_EQ(labels(d), (std::vector<wxString>{"Qel Test Product"}));
  }
  fs::copy_file(qelTestPlugin::path("midi"), swapped + ".new");
  fs::rename(swapped + ".new", swapped);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "refreshed" : "opened again");
    ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
    d.initialise();
    wxCommandEvent click(wxEVT_BUTTON, VSTpluginsgui::ID_REFRESH_NOW);
    d.OnRefreshNowClick(click);
    EXPECT_EQ(labels(d), (std::vector<wxString>{"Test Effect"}));
    EXPECT_EQ(d.m_pChangesText->GetLabel(), round == 0 ? "(Changes were found!)" : "");
    EXPECT_EQ(d.plugins().getPathByID(0x51744701u), swapped);
    EXPECT_EQ(d.plugins().getPathByID(0x51744700u), "");
  }
}

// After a scan, and when the stored list is read again, a text file named ".so", an empty
// ".so" and a library of another plug-in format show why they are no plug-in.
TEST_F(VSTManagerDialog, FilesThatAreNoPluginShowWhy) {
  qelTestWriteFile(pluginDir + "/readme.so", std::string(200, '-') + "\nA text file, longer than an ELF header.\n");
  qelTestWriteFile(pluginDir + "/empty.so", "");
  std::filesystem::copy_file(qelTestPlugin::path("lv2"), pluginDir + "/reverb.so");
  const std::vector<wxString> expected{"DISABLED - empty (not a loadable library: file too short)",
                                       "DISABLED - readme (not a loadable library: invalid ELF header)",
                                       "DISABLED - reverb (an LV2 plug-in, not a VST 2 one)", "Qel Test Product"};
  expectLabelsAfterScanAndReread(expected);
}

// A plug-in that opened but cannot be used shows why beside its name, after a scan and
// when the stored list is read again.
TEST_F(VSTManagerDialog, UnusablePluginShowsItsReason) {
  std::filesystem::copy_file(qelTestPlugin::path("many_ports"), pluginDir + "/many_ports.so");
  const std::vector<wxString> expected{
      "DISABLED - Qel Test Product [" + pluginDir + "/many_ports.so] (2 inputs and 98 outputs; this host takes at most "
      "64 of each)",
      "Qel Test Product [" + pluginDir + "/gain.so]"};
  expectLabelsAfterScanAndReread(expected);
}

// Plug-ins that share a name show their files, so the user can tell which is which; a name
// of its own shows alone, and the search still reads the names.
TEST_F(VSTManagerDialog, PluginsOfOneNameShowTheirFiles) {
  storeList({{"Amp Sim", "/vst/old/amp.so", 1u, true},
             {"Other", "/vst/old/other.so", 2u, true},
             {"Amp Sim", "/vst/new/amp.so", 3u, true},
             {"", "/vst/a/x.so", 0xFFFFFFFEu, false},
             {"", "/vst/b/x.so", 0xFFFFFFFEu, false}},
            5);
  ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
  d.initialise();
  EXPECT_EQ(labels(d), (std::vector<wxString>{"Amp Sim [/vst/old/amp.so]", "Other", "Amp Sim [/vst/new/amp.so]",
                                              "DISABLED - x [/vst/a/x.so]", "DISABLED - x [/vst/b/x.so]"}));
  d.m_pSearchText->SetValue("amp");
  EXPECT_EQ(labels(d), (std::vector<wxString>{"Amp Sim [/vst/old/amp.so]", "Amp Sim [/vst/new/amp.so]"}));
  d.m_pSearchText->SetValue("old");
  EXPECT_TRUE(labels(d).empty()) << "the search reads the names, not the files";
}

TEST_F(VSTManagerDialog, ChoosingAnEnabledEntryEndsWithItsPathAndSavesFolders) {
  storeList({{"Amp Sim", "/p/a.so", 1u, true}}, 5);
  ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
  d.initialise();
  d.plugins().m_aPaths.push_back("/added");
  select(d, 0);
  EXPECT_EQ(d.GetReturnCode(), 1);
  EXPECT_EQ(d.selected().sPath, "/p/a.so");
  EXPECT_NE(readAll(qelDataDir() + "/vst_paths.ini").find("/added"), std::string::npos);
}

// A disabled entry is used only after Yes; one that crashed before (while the scan asked
// it, or while it or its own editor opened and took the program down) says which did, that
// it may end the program and that the chain is written first.
TEST_F(VSTManagerDialog, DisabledEntryNeedsYesAndNoClearsTheChoice) {
  const char* const crashedText =
      "The plug-in \"%s\" crashed before, %s.\nIt may end the program when it opens or runs.\n\nThe chain is "
      "written first, so a crash loses nothing: it comes back at the next start.\nDo you wish to use it anyway?";
  VSTpluginEntry openCrashed{"Crashy Amp", "/p/o.so", 0x51744702u, false, "it crashed or stopped responding while it opened"};
  openCrashed.bOpenCrashed = true;
  VSTpluginEntry editorCrashed{"Crashy Editor", "/p/e.so", 0x51744703u, false, qelVSTPluginList::kEditorCrashedReason};
  editorCrashed.bOpenCrashed = true;
  VSTpluginEntry editorCloseCrashed{"Crashy Close", "/p/k.so", 0x51744704u, false,
                                    qelVSTPluginList::kEditorCloseCrashedReason};
  editorCloseCrashed.bOpenCrashed = true;
  // Return answers the default key: after a crash that is No, which keeps the program running.
  struct Case {
    VSTpluginEntry entry;
    wxString question;
    bool noIsDefault;
  };
  const Case cases[] = {
      {{"big AMP", "/p/b.so", 2u, false, "2 inputs and 98 outputs; this host takes at most 64 of each"},
       "The plug-in \"big AMP\" is marked as disabled.\nDo you wish to override and use it anyway?", false},
      {{"crashy", "/p/c.so", 0xFFFFFFFFu, false}, wxString::Format(crashedText, "crashy", "while the scan asked it"),
       true},
      {openCrashed, wxString::Format(crashedText, "Crashy Amp", "while it opened"), true},
      {editorCrashed,
       "The editor of the plug-in \"Crashy Editor\" ended the program before, while it opened.\nIt may end the "
       "program again when it opens.\n\nThe chain is written first, so a crash loses nothing: it comes back at the "
       "next start.\nDo you wish to use it anyway?",
       true},
      {editorCloseCrashed,
       "The editor of the plug-in \"Crashy Close\" ended the program before, while it closed.\nIt may end the "
       "program again when it closes.\n\nThe chain is written first, so a crash loses nothing: it comes back at the "
       "next start.\nDo you wish to use it anyway?",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.sPath);
    storeList({c.entry}, 5);
    ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
    d.initialise();
    boxes.shown.clear();
    boxes.answers = {kQelAnswerNo};
    select(d, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.question);
    EXPECT_EQ((boxes.shown[0].style & kQelMessageNoDefault) != 0, c.noIsDefault);
    EXPECT_EQ(d.selected().sPath, "");
    EXPECT_EQ(d.m_pPluginList->GetSelection(), wxNOT_FOUND);
    EXPECT_NE(d.GetReturnCode(), 1);
    boxes.answers = {kQelAnswerYes};
    select(d, 0);
    EXPECT_EQ(d.selected().sPath, c.entry.sPath);
    EXPECT_EQ(d.GetReturnCode(), 1);
  }
}

TEST_F(VSTManagerDialog, DeleteAnsweredYesForgetsTheListAndRefreshProbesAgain) {
  storeList({{"Amp Sim", "/p/a.so", 1u, true}}, 5);
  ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
  d.initialise();
  boxes.answers = {kQelAnswerYes};
  wxCommandEvent forget(wxEVT_BUTTON, VSTpluginsgui::ID_DELETE_LIST);
  d.OnDeleteListClick(forget);
  EXPECT_TRUE(labels(d).empty());
  EXPECT_NE(access((qelDataDir() + "/vst_plugins.ini").c_str(), F_OK), 0);
  wxCommandEvent refresh(wxEVT_BUTTON, VSTpluginsgui::ID_REFRESH_NOW);
  d.OnRefreshNowClick(refresh);
  EXPECT_EQ(labels(d), (std::vector<wxString>{"Qel Test Product"}));
  EXPECT_EQ(d.m_pChangesText->GetLabel(), "(Changes were found!)");
}

TEST_F(VSTManagerDialog, AutoRefreshWithAnUnchangedSetLeavesTheListFile) {
  const int32_t crc = qelVSTPluginList::checksum(qelVSTPluginList::listLibraries({pluginDir}));
  // As a scan wrote it: with what the file was, so the file is known unchanged.
  VSTpluginEntry stored{"Stored Name", pluginDir + "/gain.so", 0x51744700u, true};
  stored.sFileFacts = qelVSTPluginList::fileFacts(stored.sPath);
  storeList({stored}, crc);
  const std::string before = readAll(qelDataDir() + "/vst_plugins.ini");
  autoScan = true;
  ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
  EXPECT_TRUE(d.m_pAlwaysRefreshCheck->GetValue());
  d.initialise();
  EXPECT_FALSE(d.m_pRefreshNowButton->IsEnabled()) << "a scan is posted";
  flushEvents();
  EXPECT_TRUE(d.m_pRefreshNowButton->IsEnabled());
  EXPECT_EQ(d.m_pChangesText->GetLabel(), "");
  EXPECT_EQ(labels(d), (std::vector<wxString>{"Stored Name"}));
  EXPECT_EQ(readAll(qelDataDir() + "/vst_plugins.ini"), before);
  d.m_pAlwaysRefreshCheck->SetValue(false);
  wxCommandEvent click(wxEVT_CHECKBOX, VSTpluginsgui::ID_ALWAYS_REFRESH);
  d.OnAlwaysRefreshClick(click);
  EXPECT_FALSE(autoScan);
}

TEST_F(VSTManagerDialog, NoFoldersAskForOneAndClosingSavesIt) {
  std::remove((qelDataDir() + "/vst_paths.ini").c_str());
  ScriptedManager d(frame, &autoScan, VSTpluginsgui::kDialogId, "VST plug-ins");
  d.answer = wxString::FromUTF8(pluginDir);
  d.initialise();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("There are no VST plug-in folders specified.", 0), 0u);
  ASSERT_EQ(d.asked.size(), 1u);
  EXPECT_EQ(d.asked[0], wxString::FromUTF8(qelDataDir()));
  EXPECT_EQ(d.m_pPathList->GetCount(), 1u);
  wxCloseEvent close(wxEVT_CLOSE_WINDOW);
  d.OnCloseWindow(close);
  qelVSTPluginList back(qelDataDir());
  back.readSearchPaths();
  EXPECT_EQ(back.m_aPaths, std::vector<std::string>{pluginDir});
}

TEST_F(VSTManagerDialog, HostLoadsByIdAfterTheUserScansAnEmptyList) {
  // An empty list with a parent: the manager opens (here: scans at once), then the id is looked up.
  qelVSThost::setManagerRunner([](qelWindowHandle, bool* flag) {
    ScriptedManager d(nullptr, flag, VSTpluginsgui::kDialogId, "VST plug-ins");
    d.initialise();
    d.scanForPlugins();
    return d.selected().sPath;
  });
  qelVSThost host;
  EXPECT_TRUE(host.loadPlugin(0x51744700u, "Gain", reinterpret_cast<qelWindowHandle>(0x10)));
  EXPECT_EQ(host.name(), "Qel Test Product");
  qelVSThost::setManagerRunner(nullptr);
}

}  // namespace
