// Every top-level window of the program: Escape gives the window's Cancel key where it
// has one and otherwise what its close box does, wherever the keyboard is inside the
// window, and other keys go on to the control that has the keyboard; a window with a
// title bar is wide enough for a window manager to show its whole title. The table is the
// list of the program's windows, and a scan of the sources keeps it complete.

#include "app/dialogs/Audiodevices.h"
#include "app/dialogs/Mididevices.h"
#include "app/splash/qelSplash.h"
#include "app/ui/qelWxMessagePresenter.h"
#include "dsp/tonestack/qelTonestackSettings.h"
#include "framework/II_miscTonestackEditor.h"
#include "gui/controls/qelControlTestKit.h"
#include "gui/framework/chooser/chooseModuleDialog.h"
#include "gui/framework/fileselector/qelFileSelector.h"
#include "gui/framework/midimap/autoParamMidiMap.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/framework/modal/qelMessageDialog.h"
#include "gui/framework/modal/qelTitleFit.h"
#include "gui/framework/options/Kelooptions.h"
#include "gui/framework/qelModalTestKit.h"
#include "gui/framework/tweak/tweakModuleDialog.h"
#include "gui/skin/qelImageHandlers.h"
#include "gui/tweak/editors/TweakModuleCabinetBox.h"
#include "gui/tweak/editors/TweakModuleDB.h"
#include "gui/tweak/editors/TweakModuleGenfilter.h"
#include "gui/tweak/editors/TweakModuleMiking.h"
#include "gui/tweak/editors/TweakModuleNFB.h"
#include "gui/tweak/editors/TweakModulePowerSupply.h"
#include "gui/tweak/editors/TweakModuleSignalIO.h"
#include "gui/tweak/editors/TweakModuleSpeakers.h"
#include "gui/tweak/editors/TweakModuleTonestack.h"
#include "gui/tweak/editors/TweakModuleTransformer.h"
#include "gui/tweak/measure/TweakModuleFrequencyResponse.h"
#include "gui/tweak/measure/TweakModuleIR.h"
#include "gui/tweak/measure/TweakModuleOscilloscope.h"
#include "gui/tweak/measure/TweakModuleThdAnalysis.h"
#include "gui/tweak/measure/TweakModuleTransient.h"
#include "gui/tweak/measure/qelAutoGraph.h"
#include "gui/tweak/measure/qelMultipleBodePresenter.h"
#include "gui/tweak/tube/Tubeinternalproperties.h"
#include "gui/tweak/tube/TweakModuleTubeV2.h"
#include "gui/vsthost/VSTpluginsgui.h"
#include "gui/vsthost/qelVSTEditorProxy.h"
#include "platform/qelVstAbi.h"
#include "support/qelCountingModule.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/statbmp.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kNoCancel = wxID_NONE;

wxString shippedSplash() {
  qelEnsureImageHandlers();
  return QEL_SOURCE_DIR "/data/skins/splash.jpg";
}

// A plug-in without an editor and without parameters: the simple editor stays empty.
intptr_t silentDispatcher(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }
float noParameter(AEffect*, int32_t) { return 0.0f; }
void setNoParameter(AEffect*, int32_t, float) {}

AEffect& silentPlugin() {
  static AEffect effect{};
  effect.dispatcher = silentDispatcher;
  effect.getParameter = noParameter;
  effect.setParameter = setNoParameter;
  effect.numParams = 0;
  effect.flags = 0;
  return effect;
}

// The windows of the program, each made as its opener makes it, over a shown frame.
struct WindowRow {
  const char* name;        // the class, as the source declares it
  int cancelKey;           // the key Escape presses (Cancel, or the key the close box presses); kNoCancel: the close box
  std::function<wxTopLevelWindow*(wxFrame*, qelFakeMainGUI*)> make;
};

const std::vector<WindowRow>& windows() {
  static qelCountingModule module;
  static bool autoRefresh = false;
  static const std::vector<WindowRow> rows = {
      {"chooseModuleDialog", kNoCancel, [](wxFrame* f, auto*) { return new chooseModuleDialog(f, 10004, "Modules"); }},
      {"qelFileSelector", qelFileSelector::kCancelId,
       [](wxFrame* f, auto*) { return new qelFileSelector(f, qelFileSelector::kDialogId, "File Selector"); }},
      {"VSTpluginsgui", kNoCancel,
       [](wxFrame* f, auto*) { return new VSTpluginsgui(f, &autoRefresh, 10000, "VST plug-ins"); }},
      {"qelVSTEditorProxy", kNoCancel,
       [](wxFrame* f, auto*) { return new qelVSTEditorProxy(f, nullptr, &silentPlugin(), nullptr); }},
      {"qelSplash", kNoCancel,
       [](wxFrame* f, auto*) { return new qelSplash(f, shippedSplash(), -1, 60000); }},
      {"qelMessageDialog", kNoCancel,
       [](wxFrame*, qelFakeMainGUI* gui) { return new qelMessageDialog(gui, wxYES_NO | wxICON_QUESTION, "Delete?"); }},
      {"Kelooptions", kNoCancel, [](wxFrame* f, auto*) { return new Kelooptions(f, Kelooptions::kDialogId); }},
      {"autoParamMidiMap", kNoCancel,
       [](wxFrame* f, auto*) {
         return new autoParamMidiMap(f, 10000, "MIDI map", wxDefaultPosition, wxSize(512, 300), wxDEFAULT_DIALOG_STYLE);
       }},
      // The device dialogs' close box presses Done, and so does Escape.
      {"Audiodevices", 10004,
       [](wxFrame* f, auto*) { return new Audiodevices(f, 10000, "Audio devices", wxDefaultPosition, wxSize(300, 16)); }},
      {"Mididevices", 10004,
       [](wxFrame* f, auto*) {
         return new Mididevices(f, 10000, "MIDI devices", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
       }},
      {"tweakModuleDialog", kNoCancel, [](wxFrame* f, auto*) { return new tweakModuleDialog(f, &module); }},
      {"TweakModuleCabinetBox", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleCabinetBox(f); }},
      {"TweakModuleDB", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleDB(f); }},
      {"TweakModuleGenfilter", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleGenfilter(f, wxID_ANY, "Character 1"); }},
      {"TweakModuleMiking", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleMiking(f); }},
      {"TweakModuleNFB", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleNFB(f); }},
      {"TweakModulePowerSupply", kNoCancel, [](wxFrame* f, auto*) { return new TweakModulePowerSupply(f); }},
      {"TweakModuleSignalIO", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleSignalIO(f); }},
      {"TweakModuleSpeakers", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleSpeakers(f); }},
      {"TweakModuleTonestack", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleTonestack(f); }},
      {"TweakModuleTransformer", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleTransformer(f); }},
      {"TweakModuleFrequencyResponse", kNoCancel,
       [](wxFrame* f, auto*) { return new TweakModuleFrequencyResponse(f, -1, "Frequency response"); }},
      {"TweakModuleIR", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleIR(f, -1, "Save as IR..."); }},
      {"TweakModuleOscilloscope", kNoCancel,
       [](wxFrame* f, auto*) { return new TweakModuleOscilloscope(f, -1, "Oscilloscope"); }},
      {"TweakModuleThdAnalysis", kNoCancel,
       [](wxFrame* f, auto*) { return new TweakModuleThdAnalysis(f, -1, "Harmonic Distortion Analysis"); }},
      {"TweakModuleTransient", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleTransient(f, -1, "Transient"); }},
      {"Tubeinternalproperties", kNoCancel,
       [](wxFrame* f, auto*) { return new Tubeinternalproperties(f, 10029, "Tube internal properties"); }},
      {"TweakModuleTubeV2", kNoCancel, [](wxFrame* f, auto*) { return new TweakModuleTubeV2(f, -1, "Tube stage"); }},
      {"qelAutoGraph", kNoCancel, [](wxFrame* f, auto*) { return new qelAutoGraph(f, -1, "Tube transfer function"); }},
      {"qelMultipleBodePresenter", kNoCancel,
       [](wxFrame* f, auto*) { return new qelMultipleBodePresenter(f, 10000, "Bode (frequency response)"); }},
  };
  return rows;
}

// Top-level windows of the program that Escape leaves alone, and why.
const std::map<std::string, std::string>& leftAlone() {
  static const std::map<std::string, std::string> names = {
      {"mainFrame", "the main window: Escape never ends the program"},
      {"qelDropDownEditable", "a text field over a list: Escape there cancels the edit (its own tests)"},
      {"qelBurstDialog", "the shared base of the measurement dialogs, never opened itself"},
      {"qelTweakEditorFrame", "the shared base of the Tweak editors, never opened itself"},
      {"NamingSelector", "the file selector (listed) of the Shift bank export, only without its overwrite "
                         "question: its Escape is the selector's"},
  };
  return names;
}

// The last word of a text (a base's name after "public" or "virtual public").
std::string lastWord(const std::string& text) {
  size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return {};
  size_t begin = end;
  while (begin > 0 && (std::isalnum(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '_')) --begin;
  return text.substr(begin, end + 1 - begin);
}

// Every class of the sources that is a top-level window, through its chain of bases: the
// declarations "class Name : public Base, ... {".
std::set<std::string> topLevelClassesInTheSources() {
  std::map<std::string, std::vector<std::string>> bases;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QEL_SOURCE_DIR) + "/src")) {
    if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (size_t at = s.find("class "); at != std::string::npos; at = s.find("class ", at + 6)) {
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(s[at - 1])) || s[at - 1] == '_')) continue;
      const size_t brace = s.find_first_of("{;", at);
      if (brace == std::string::npos || s[brace] != '{') continue;
      const std::string head = s.substr(at + 6, brace - at - 6);
      const size_t colon = head.find(':');
      if (colon == std::string::npos || head.find("::") == colon) continue;
      std::string name = lastWord(head.substr(0, colon));
      if (name == "final") name = lastWord(head.substr(0, head.rfind("final", colon)));
      std::stringstream list(head.substr(colon + 1));
      std::string part;
      while (std::getline(list, part, ',')) bases[name].push_back(lastWord(part));
    }
  }
  const std::set<std::string> roots = {"wxDialog", "wxFrame", "wxTopLevelWindow", "wxMiniFrame"};
  std::function<bool(const std::string&, int)> isTopLevel = [&](const std::string& c, int depth) {
    if (roots.count(c) != 0) return true;
    if (depth > 12 || bases.count(c) == 0) return false;
    for (const std::string& b : bases.at(c))
      if (isTopLevel(b, depth + 1)) return true;
    return false;
  };
  std::set<std::string> found;
  for (const auto& [c, list] : bases)
    if (roots.count(c) == 0 && isTopLevel(c, 0)) found.insert(c);
  return found;
}

// The window's own control that takes the keyboard first: a text field when it has one
// (the plug-in manager's search field, the file selector's name field), otherwise its
// first control that takes focus, otherwise the window.
wxWindow* keyboardTarget(wxWindow& window) {
  std::function<wxWindow*(wxWindow&, bool)> find = [&](wxWindow& w, bool textOnly) -> wxWindow* {
    for (wxWindow* child : w.GetChildren()) {
      if (child->IsTopLevel()) continue;
      if (dynamic_cast<wxTextCtrl*>(child) != nullptr || (!textOnly && child->AcceptsFocus())) return child;
      if (wxWindow* inner = find(*child, textOnly)) return inner;
    }
    return nullptr;
  };
  if (wxWindow* text = find(window, true)) return text;
  if (wxWindow* any = find(window, false)) return any;
  return &window;
}

// A key press as the toolkit delivers it: the char hook, sent to the control with the
// keyboard and passed up to its window. True when a handler took it.
bool press(wxWindow& target, int key) {
  wxKeyEvent hook(wxEVT_CHAR_HOOK);
  hook.m_keyCode = key;
  hook.SetEventObject(&target);
  target.HandleWindowEvent(hook);
  return !hook.GetSkipped();
}

class EscapeEveryWindow : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    if (IsSkipped()) return;
    frame = new wxFrame(nullptr, wxID_ANY, "program", wxPoint(0, 0), wxSize(800, 500));
    gui = new qelFakeMainGUI(frame);
    gui->setModalStackEngine(&engine);
    frame->Show();
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }
  wxFrame* frame = nullptr;
  qelFakeMainGUI* gui = nullptr;
  qelPanelEngine engine;
};

// What a window is asked to do is watched before its own handlers run, so no window
// really closes here: the close request is the close box's own event.
TEST_F(EscapeEveryWindow, EscapeGivesTheCancelKeyOrTheCloseBox) {
  for (const WindowRow& row : windows()) {
    SCOPED_TRACE(row.name);
    wxTopLevelWindow* window = row.make(frame, gui);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> asked;
    window->Bind(wxEVT_CLOSE_WINDOW, [&asked](wxCloseEvent&) { asked.push_back("close"); });
    window->Bind(wxEVT_BUTTON, [&asked](wxCommandEvent& e) { asked.push_back("key " + std::to_string(e.GetId())); });
    wxWindow* target = keyboardTarget(*window);

    EXPECT_FALSE(press(*target, 'a')) << "another key goes on to the control";
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(press(*target, WXK_ESCAPE)) << "Escape is taken";
    const std::string expected = row.cancelKey == kNoCancel ? "close" : "key " + std::to_string(row.cancelKey);
    EXPECT_EQ(asked, std::vector<std::string>{expected});
    if (row.cancelKey != kNoCancel) {
      // A Cancel key that cannot be pressed leaves the close box's answer.
      window->FindWindow(row.cancelKey)->Disable();
      asked.clear();
      press(*target, WXK_ESCAPE);
      EXPECT_EQ(asked, std::vector<std::string>{"close"});
    }
    window->Destroy();
    wxTheApp->ProcessIdle();
  }
}

TEST_F(EscapeEveryWindow, TheTableListsEveryTopLevelWindowOfTheSources) {
  std::set<std::string> listed;
  for (const WindowRow& row : windows()) listed.insert(row.name);
  const std::set<std::string> found = topLevelClassesInTheSources();
  EXPECT_GE(found.size(), windows().size());
  for (const std::string& c : found)
    EXPECT_TRUE(listed.count(c) != 0 || leftAlone().count(c) != 0) << c << " is a window missing from the table";
  for (const std::string& c : listed) EXPECT_TRUE(found.count(c) != 0) << c << " is not in the sources";
}

// The real handlers behind the key: each run ends at once with the answer of its way out.
// A timer ends a run that Escape left open, with -7.
class EscapeEndsTheRun : public EscapeEveryWindow {
 protected:
  int runAndEscape(wxDialog& dialog, wxWindow* target) {
    wxTimer fallback;
    fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(-7); });
    dialog.CallAfter([&, target] {
      fallback.StartOnce(3000);
      press(target != nullptr ? *target : *keyboardTarget(dialog), WXK_ESCAPE);
    });
    const int code = dialog.ShowModal();
    fallback.Stop();
    return code;
  }
};

TEST_F(EscapeEndsTheRun, TheFileSelectorChoosesNothingWithANameTyped) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "qel-escape-selector";
  std::filesystem::create_directories(root);
  std::ofstream(root / "lead.bank") << "x";
  for (bool saving : {true, false}) {
    SCOPED_TRACE(saving ? "save" : "open");
    qelFileSelector selector(frame, qelFileSelector::kDialogId, "File Selector");
    wxArrayString extensions;
    extensions.Add("bank");
    if (saving) selector.setUpForSave(root.string(), wxString(), extensions, "Exporting bank ID 0...");
    else selector.setUpForOpen(root.string(), wxString(), extensions, "Importing bank");
    selector.nameField()->ChangeValue("lead.bank");
    EXPECT_EQ(runAndEscape(selector, selector.nameField()), 0);
    EXPECT_TRUE(selector.m_chosenPath.empty());
  }
  std::filesystem::remove_all(root);
}

TEST_F(EscapeEndsTheRun, TheModuleChooserGivesNoModule) {
  chooseModuleDialog dialog(frame, 10004, "Modules");
  EXPECT_NE(runAndEscape(dialog, nullptr), -7);
  EXPECT_EQ(dialog.m_iResult, -1);
}

TEST_F(EscapeEndsTheRun, ThePluginManagerClosesFromItsSearchField) {
  bool refresh = false;
  VSTpluginsgui dialog(frame, &refresh, 10000, "VST plug-ins");
  wxTextCtrl* search = nullptr;
  for (wxWindow* child : dialog.GetChildren())
    if (auto* text = dynamic_cast<wxTextCtrl*>(child)) search = text;
  ASSERT_NE(search, nullptr);
  EXPECT_NE(runAndEscape(dialog, search), -7);
}

TEST_F(EscapeEndsTheRun, AnEditorWithADoneKeyClosesAsItsCloseBoxDoes) {
  // The tonestack editor's close box stores the choice, as Done does.
  TweakModuleTonestack dialog(frame, wxID_ANY, "Tonestack");
  qelTonestackSettings record{};
  record.iType = 1;
  static_cast<II_miscTonestackEditor&>(dialog).set(&record);
  auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(10086));
  ASSERT_NE(list, nullptr);
  list->SetSelection(0);
  EXPECT_EQ(runAndEscape(dialog, list), wxID_CANCEL);
  EXPECT_EQ(record.iType, 9);
}

TEST_F(EscapeEndsTheRun, TheSkinnedQuestionRefuses) {
  const std::pair<long, int> cases[] = {{wxYES_NO, wxNO}, {wxOK, wxCANCEL}, {wxOK | wxCANCEL, wxCANCEL}};
  for (const auto& [style, refused] : cases) {
    wxTheApp->CallAfter([] {
      if (qelMessageDialog* d = qelOpenMessageDialog()) press(*d, WXK_ESCAPE);
    });
    EXPECT_EQ(qelModalWindowStack::qelMessage(gui, style, "Sure?"), refused) << style;
  }
}

// A window manager cuts a title that does not fit into its frame ("Tube intern…properties").
TEST_F(EscapeEveryWindow, AWindowWithATitleBarShowsItsWholeTitle) {
  wxBitmap probe(1, 1);
  wxMemoryDC dc(probe);
  wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  bold.SetWeight(wxFONTWEIGHT_BOLD);
  dc.SetFont(bold);
  EXPECT_EQ(qelTitleFit::widthFor(""), 0);
  EXPECT_GE(qelTitleFit::widthFor("Tube internal properties"), dc.GetTextExtent("Tube internal properties").x + 100);
  int titled = 0;
  for (const WindowRow& row : windows()) {
    SCOPED_TRACE(row.name);
    wxTopLevelWindow* window = row.make(frame, gui);
    // The skinned box has no caption of its own, but a window manager frames it.
    const bool framed = window->HasFlag(wxCAPTION) || dynamic_cast<qelMessageDialog*>(window) != nullptr;
    if (framed && !window->GetTitle().empty()) {
      ++titled;
      EXPECT_GE(window->GetSize().x, qelTitleFit::widthFor(window->GetTitle())) << window->GetTitle();
      EXPECT_GE(window->GetMinSize().x, qelTitleFit::widthFor(window->GetTitle())) << window->GetTitle();
    }
    window->Destroy();
    wxTheApp->ProcessIdle();
  }
  EXPECT_GE(titled, 25);
}

// The program's plain box: the style's icon (the toolkit's own box on GTK 3 drew none),
// the whole title, and Escape and the close box give the refusing answer.
TEST_F(EscapeEndsTheRun, ThePlainBoxShowsItsIconAndTitleAndEscapeRefuses) {
  const struct {
    int32_t style;
    const char* text;
    int32_t refused;  // the answer without a key pressed: the only key, else Cancel
  } boxes[] = {{0x204, "File is corrupt.", wxOK},
               {0x204, "Wrong file format version.", wxOK},
               // Neither Yes nor No: "Replace current preset?" goes on at No.
               {wxYES_NO | wxICON_QUESTION, "Go on?", wxCANCEL},
               {wxYES_NO | wxCANCEL | wxICON_QUESTION, "Save first?", wxCANCEL}};
  for (const auto& box : boxes) {
    for (bool escape : {false, true}) {
      SCOPED_TRACE(std::string(box.text) + (escape ? " (Escape)" : " (close box)"));
      bool icon = false;
      int width = 0;
      wxTheApp->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows) {
          auto* d = dynamic_cast<wxGenericMessageDialog*>(w);
          if (d == nullptr || !d->IsModal()) continue;
          for (wxWindow* child : d->GetChildren()) icon = icon || dynamic_cast<wxStaticBitmap*>(child) != nullptr;
          width = d->GetSize().x;
          if (escape) press(*keyboardTarget(*d), WXK_ESCAPE);
          else d->Close();
        }
      });
      qelWxMessagePresenter presenter;
      EXPECT_EQ(presenter.showModal(box.text, "Tessaron Jyx", box.style), box.refused);
      EXPECT_TRUE(icon);
      EXPECT_GE(width, qelTitleFit::widthFor("Tessaron Jyx"));
    }
  }
}

TEST_F(EscapeEndsTheRun, TheAboutBoxLeavesAsAtAClick) {
  auto* about = new qelSplash(frame, shippedSplash(), -1, 60000);
  about->addLine("Build date: 26.12.27");
  ASSERT_TRUE(about->IsShown());
  // A frame without a child window gets no keys on GTK.
  wxWindow* keys = keyboardTarget(*about);
  EXPECT_NE(keys, about) << "a child of the about box takes the keyboard";
  about->SendSizeEvent();
  wxTheApp->ProcessPendingEvents();
  EXPECT_EQ(keys->GetSize(), wxSize(1, 1)) << "the keyboard's child never covers the picture";
  EXPECT_TRUE(press(*keys, WXK_ESCAPE));
  EXPECT_FALSE(about->IsShown());
  EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(about));
  EXPECT_EQ(g_pQelSplash, nullptr);
  wxTheApp->ProcessIdle();
}

}  // namespace
