// The panel base: the parameter protocol, refreshes asked for from other threads,
// set-up, face buttons, enabling, and dragging on a real column.

#include "gui/framework/qelMainGuiTestKit.h"
#include "engine/qelParamCodes.h"

#include "app/qelRecordingEngine.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/skin/qelBitmap.h"
#include "gui/framework/panel/II_miscModuleChooser.h"
#include "gui/framework/panel/qelGenericModulePanel.h"

#include "gui/framework/panel/qelDragPreviewWindow.h"
#include "support/qelPointerLock.h"

#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <thread>

namespace {

// A recorded call: "module.setFloat 141" for the mix.
std::string called(const char* what, int32_t code) { return std::string(what) + " " + std::to_string(code); }

// Engine and module write to this one list, so the order of calls across the two objects can be
// compared. It lives as long as the process, so each use has to clear it first.
std::vector<std::string>& callLog() {
  static std::vector<std::string> log;
  return log;
}

// An engine that answers the level codes and logs the calls the panel makes.
class LoggingEngine : public qelRecordingEngine {
 public:
  // Setters and automation calls get different prefixes, which lets a test tell a value being set
  // from the same value being sent as automation.
  bool setFloat(int32_t code, float) override { return log("engine.setFloat " + std::to_string(code)); }
  bool setInt(int32_t code, int32_t) override { return log("engine.setInt " + std::to_string(code)); }
  bool setBool(int32_t code, bool) override { return log("engine.setBool " + std::to_string(code)); }
  bool getFloat(int32_t code, float* out) override {
    // Any other code answers no and leaves the output untouched, which is the contract the getter
    // tests rely on.
    if (code != qelParamCode::kOutputLevel && code != qelParamCode::kInputLevel) return false;
    *out = code == qelParamCode::kOutputLevel ? -3.0f : 1.5f;
    return true;
  }
  bool sendAutomation(int32_t code, float) override { return log("automation " + std::to_string(code)); }
  bool sendAutomationInt(int32_t code, int32_t) override { return log("automationInt " + std::to_string(code)); }
  bool sendAutomationBool(int32_t code, bool) override { return log("automationBool " + std::to_string(code)); }

 private:
  // Returns true so that each override can log and report success in one statement.
  static bool log(const std::string& s) {
    callLog().push_back(s);
    return true;
  }
};

// A module whose setters log before they set.
class LoggingModule : public qelTestModule<float, 0> {
 public:
  using qelTestModule<float, 0>::qelTestModule;
  // Logs before handing on to the base, so the call is recorded whatever the base makes of the
  // code.
  int32_t setFloat(int32_t code, float v) override {
    callLog().push_back("module.setFloat " + std::to_string(code));
    return qelTestModule<float, 0>::setFloat(code, v);
  }
  int32_t setInt(int32_t code, int32_t v) override {
    callLog().push_back("module.setInt " + std::to_string(code));
    return qelTestModule<float, 0>::setInt(code, v);
  }
  int32_t setBool(int32_t code, bool v) override {
    callLog().push_back("module.setBool " + std::to_string(code));
    return qelTestModule<float, 0>::setBool(code, v);
  }
  int32_t setText(int32_t code, const std::string& t) override {
    callLog().push_back("module.setText " + std::to_string(code));
    return qelTestModule<float, 0>::setText(code, t);
  }
  // The impulse name answers yes, as the convolvers do; the plug-in name writes and answers
  // 0, as the plug-in host and the tuners do; any other code is not the module's.
  int32_t getText(int32_t code, std::string* out) override {
    if (code != qelParamCode::kImpulseName && code != qelParamCode::kPluginName) return 0;
    *out = code == qelParamCode::kImpulseName ? "Room \xc3\xa9.wav" : "Fuzz";
    return code == qelParamCode::kImpulseName ? 1 : 0;
  }
};

class CountingPanel : public qelModulePanel {
 public:
  using qelModulePanel::qelModulePanel;
  // Counts refreshes instead of touching controls, so a test can tell how many ran and when.
  void OnReflectPresetOnGUI() override { ++reflections; }
  // Atomic because a refresh that wrongly ran on the calling thread would increment it there; the
  // test must then fail on the count and not on a data race.
  std::atomic<int> reflections{0};
};

class PanelProtocol : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qelStartWxForTests());
    qelInstallTestModules();
    // The module is built on these services, so they are created before it and, in TearDown,
    // released after it.
    services = std::make_unique<qelTestEngine<float, 0>>(&host);
    module = std::make_unique<LoggingModule>(*services);
    // Drops whatever building the module may have logged.
    callLog().clear();
  }
  void TearDown() override {
    module.reset();
    services.reset();
    qelModuleRegistry::clearInstalled();
  }
  qelFakeHost host;
  std::unique_ptr<qelTestEngine<float, 0>> services;
  std::unique_ptr<LoggingModule> module;
  LoggingEngine engine;
};

}  // namespace

// With a module the value goes to the module, without one to the engine; automation goes through
// the engine in both cases, after the set. Text is the exception: it is not automated even when
// asked, and without a module it reaches nobody, so the last row expects an empty log.
TEST_F(PanelProtocol, SettersSetThenAutomate) {
  struct Row {
    bool withModule;
    std::function<void(qelModulePanel&)> call;
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      {true, [](qelModulePanel& p) { p.setParameterFloat(qelParamCode::kMix, 0.5f, true); }, {called("module.setFloat", qelParamCode::kMix), called("automation", qelParamCode::kMix)}},
      {true, [](qelModulePanel& p) { p.setParameterFloat(qelParamCode::kMix, 0.5f, false); }, {called("module.setFloat", qelParamCode::kMix)}},
      {true, [](qelModulePanel& p) { p.setParameterInt(kTestSteps, 3, true); }, {called("module.setInt", kTestSteps), called("automationInt", kTestSteps)}},
      {true, [](qelModulePanel& p) { p.setParameterBool(qelParamCode::kModuleOn, false, true); }, {called("module.setBool", qelParamCode::kModuleOn), called("automationBool", qelParamCode::kModuleOn)}},
      {true, [](qelModulePanel& p) { p.setParameterString(5, "x", true); }, {"module.setText 5"}},  // a free code, as a number
      {false, [](qelModulePanel& p) { p.setParameterFloat(qelParamCode::kOutputLevel, -6.0f, false); }, {called("engine.setFloat", qelParamCode::kOutputLevel)}},
      {false, [](qelModulePanel& p) { p.setParameterFloat(qelParamCode::kInputLevel, 2.0f, true); }, {called("engine.setFloat", qelParamCode::kInputLevel), called("automation", qelParamCode::kInputLevel)}},
      {false, [](qelModulePanel& p) { p.setParameterString(5, "x", true); }, {}},  // a free code, as a number
  };
  for (const Row& r : rows) {
    // A fresh panel for each row keeps the rows independent.
    qelModulePanel panel(nullptr, r.withModule ? module.get() : nullptr, &engine, wxPoint(0, 0));
    // Cleared after the panel is built, so only the calls made by the row itself are compared.
    callLog().clear();
    r.call(panel);
    EXPECT_EQ(callLog(), r.expected);
  }
}

TEST_F(PanelProtocol, GettersAskTheModuleOrTheEngine) {
  qelModulePanel withModule(nullptr, module.get(), &engine, wxPoint(0, 0));
  // Stored through the panel without automation, then read back through it, so setter and getter
  // must agree on the module and the code.
  withModule.setParameterFloat(qelParamCode::kMix, 0.75f, false);
  float f = 0.0f;
  EXPECT_TRUE(withModule.getParameterFloat(qelParamCode::kMix, &f));
  EXPECT_EQ(f, 0.75f);
  EXPECT_EQ(withModule.lastParameterCode(), qelParamCode::kMix);
  // Set to a value the module does not hold, so a write by the failing getter would show.
  f = 9.0f;
  EXPECT_FALSE(withModule.getParameterFloat(999, &f));
  EXPECT_EQ(f, 9.0f) << "a getter that answers no leaves the output alone";

  // Without a module the panel reads the engine, which answers -3 for the output level.
  qelModulePanel header(nullptr, nullptr, &engine, wxPoint(0, 0));
  EXPECT_TRUE(header.getParameterFloat(qelParamCode::kOutputLevel, &f));
  EXPECT_EQ(f, -3.0f);
  wxString text = "kept";
  // Text and buffers have no source without a module: the text getter answers no, the buffer
  // getter returns 0 entries, and both leave the caller's data alone.
  EXPECT_FALSE(header.getParameterString(qelParamCode::kBass, &text));
  EXPECT_EQ(text, "kept");
  float buffer[2] = {7.0f, 7.0f};
  EXPECT_EQ(header.getParameterBuffer(qelParamCode::kBass, buffer, 2), 0);
  EXPECT_EQ(buffer[0], 7.0f);
}

// Answer and text are checked separately because they can disagree: the plug-in name is written
// although the module answers 0, so the panel must return false and still hand over "Fuzz". A
// panel that copied the text only on a yes would lose it.
TEST_F(PanelProtocol, TextGetterTakesWhatTheModuleWroteWhateverItAnswers) {
  struct Row {
    int32_t code;
    bool answer;
    wxString text;
  };
  const Row rows[] = {
      {qelParamCode::kImpulseName, true, wxString::FromUTF8("Room \xc3\xa9.wav")},
      {qelParamCode::kPluginName, false, "Fuzz"},
      {999, false, wxString::FromUTF8("kept \xc3\xa9")},  // not the module's: left as the caller set it
  };
  qelModulePanel panel(nullptr, module.get(), &engine, wxPoint(0, 0));
  for (const Row& r : rows) {
    // The starting text has a non-ASCII letter, so a lossy conversion on the way through the panel
    // would show even when the module writes nothing.
    wxString text = wxString::FromUTF8("kept \xc3\xa9");
    EXPECT_EQ(panel.getParameterString(r.code, &text), r.answer) << r.code;
    EXPECT_EQ(text, r.text) << r.code;
  }
}

TEST_F(PanelProtocol, RefreshesFromOtherThreadsWaitForTheGuiThread) {
  CountingPanel panel(nullptr, module.get(), &engine, wxPoint(0, 0));
  // Plays the part of a thread that is not the GUI's: two refreshes and an enable change, all of
  // which must only leave a request behind.
  std::thread audio([&] {
    panel.reflectPresetOnGUI(false);
    panel.reflectPresetOnGUI(false);
    panel.OnModuleEnableChanged();
  });
  // Joined before any check, so the requests are complete and the zero count cannot be a matter of
  // timing.
  audio.join();
  EXPECT_EQ(panel.reflections.load(), 0) << "nothing runs off the GUI thread";
  EXPECT_TRUE(panel.hasPendingRequests());
  // The drain answers true when it had something to do. It takes all the waiting requests at once,
  // so the second drain below answers false.
  EXPECT_TRUE(panel.drainPendingRequests());
  EXPECT_EQ(panel.reflections.load(), 1) << "two requests, one refresh of the current state";
  EXPECT_FALSE(panel.drainPendingRequests());
  // Called with true on the GUI thread, the refresh runs at once: the count rises to 2 without a
  // drain.
  panel.reflectPresetOnGUI(true);
  EXPECT_EQ(panel.reflections.load(), 2);
}

// On a real column.

using ModulePanel = qelMainGuiFixture;

TEST_F(ModulePanel, SetUpOnceWithBackgroundAndFaceButtons) {
  // The module is inserted before the window opens, so the column is built with its panel already
  // in place.
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  qelModulePanel* panel = panelOf(0);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isSetUp());
  EXPECT_TRUE(panel->setUpPanel()) << "a second set-up changes nothing";
  EXPECT_EQ(panel->GetSize(), wxSize(750, 128));
  EXPECT_EQ(panel->GetPosition().y, 64);
  struct Row {
    const char* id;
    wxPoint at;
  };
  // The product engine allows no Tweak dialog: 63 without 16.
  for (const Row& r : {Row{"IDS_ENABLE_MODULE", {674, 5}}, Row{"IDS_BUTTON_MONO_STEREO", {674, 41}},
                       Row{"IDS_LOAD_PRESET", {692, 23}}, Row{"IDS_SAVE_PRESET", {692, 41}}}) {
    // The buttons are looked up by resource name, so a missing or renamed one fails with its name
    // and not on a null pointer.
    wxWindow* button = panel->FindWindow(XRCID(r.id));
    ASSERT_NE(button, nullptr) << r.id;
    EXPECT_EQ(button->GetPosition(), r.at) << r.id;
  }
  EXPECT_EQ(panel->FindWindow(XRCID("IDS_TWEAK")), nullptr);
  EXPECT_TRUE(panel->enableButton()->m_bPressed) << "prepared and enabled";
  EXPECT_TRUE(panel->monoStereoButton()->m_bPressed) << "stereo";
  EXPECT_EQ(gui->fillerPanel(0)->background(), nullptr) << "a filler is an empty panel";
  EXPECT_EQ(gui->fillerPanel(0)->GetSize(), wxSize(750, 64));
  // An empty list means that set-up found every image it needed and reported nothing.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ModulePanel, BypassDisablesEverythingButTheEnableButton) {
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  qelModulePanel* panel = panelOf(0);
  ASSERT_NE(panel, nullptr);
  // This changes only the module's state; the controls follow with the OnModuleEnableChanged call
  // after it.
  panel->setParameterBool(qelParamCode::kModuleOn, false, false);
  panel->OnModuleEnableChanged();
  for (wxWindow* child : panel->GetChildren()) {
    // The enable button has to stay usable, otherwise a bypassed module could not be switched on
    // again from its panel.
    const bool isEnable = child->GetId() == XRCID("IDS_ENABLE_MODULE");
    // IsThisEnabled reads the control's own flag, whereas IsEnabled would also be false for a
    // control whose parent is disabled.
    EXPECT_EQ(child->IsThisEnabled(), isEnable) << child->GetName();
  }
  // The module changes elsewhere; its posted refresh shows the state when it runs.
  engine->m_chain[0]->setChannels(1);
  // Only posts the request. The button still shows stereo on the next line, although the module
  // already has one channel, and turns to mono when the requests are drained.
  engine->m_chain[0]->refreshGUI();
  EXPECT_TRUE(panel->monoStereoButton()->m_bPressed);
  EXPECT_GE(gui->drainPanelRequests(), 1);
  EXPECT_FALSE(panel->monoStereoButton()->m_bPressed);
  EXPECT_FALSE(panel->enableButton()->m_bPressed);
}

TEST_F(ModulePanel, EnableButtonSwitchesTheModule) {
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  qelModulePanel* panel = panelOf(0);
  // Releases the button without the notification, then calls the handler by hand, so the module is
  // switched exactly once and from a known button state.
  panel->enableButton()->setPressed(false, false);
  wxCommandEvent click(wxEVT_BUTTON, XRCID("IDS_ENABLE_MODULE"));
  panel->OnEnableModule(click);
  EXPECT_FALSE(engine->m_chain[0]->isActive());
  EXPECT_EQ(panel->lastParameterCode(), qelParamCode::kModuleOn);
  EXPECT_FALSE(panel->monoStereoButton()->IsThisEnabled());
  // Each call flips the channel count, 2 to 1 and back to 2, and this works while the module is
  // bypassed and its button disabled.
  panel->OnButtonMonoStereo(click);
  EXPECT_EQ(engine->m_chain[0]->getChannels(), 1);
  panel->OnButtonMonoStereo(click);
  EXPECT_EQ(engine->m_chain[0]->getChannels(), 2);
  EXPECT_TRUE(panel->monoStereoButton()->m_bPressed);
}

namespace {

// The left button counts as held for a press and for a motion, as in a drag, and as free for a
// release.
wxMouseEvent mouse(wxEventType type, int x, int y) {
  wxMouseEvent e(type);
  e.m_x = x;
  e.m_y = y;
  e.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
  return e;
}

// Drags the panel from its left edge by dy pixels, beside it by dx, and lets go.
void drag(qelModulePanel& panel, int dx, int dy) {
  // Starts at x 10, inside the drag zone at the left edge. All three events use the panel's own
  // coordinates, so dx and dy are measured from the point (10, 20).
  wxMouseEvent down = mouse(wxEVT_LEFT_DOWN, 10, 20);
  panel.OnMouseDown(down);
  wxMouseEvent move = mouse(wxEVT_MOTION, 10 + dx, 20 + dy);
  panel.OnMotion(move);
  wxMouseEvent up = mouse(wxEVT_LEFT_UP, 10 + dx, 20 + dy);
  panel.OnLeftUp(up);
}

}  // namespace

TEST_F(ModulePanel, DraggingMovesOrDeletes) {
  engine->insertModuleLast(kTestGainCore);
  engine->insertModuleLast(kTestAmpCore);
  openWindow();
  pump();
  std::vector<std::string> names;
  // Reads the live chain on each call, so it has to be called after pump() to see a drop that was
  // posted.
  const auto chain = [&] {
    names.clear();
    for (auto* m : engine->m_chain) names.push_back(m->getTypeName());
    return names;
  };
  // The gain panel (y 64..192) dropped on the first filler (y 384): to the end.
  qelModulePanel* gain = panelOf(0);
  wxMouseEvent press = mouse(wxEVT_LEFT_DOWN, 32, 20);
  gain->OnMouseDown(press);
  EXPECT_FALSE(gain->isDragging()) << "x 32 is outside the drag zone";
  // The pointer starts at column y 64 + 20 = 84 and moves by 320 to 404, which lies within the
  // filler that begins at 384.
  drag(*gain, 0, 384 - 64);
  pump();
  EXPECT_EQ(chain(), (std::vector<std::string>{"test_amp", "test_gain"}));
  // Back onto the chain header: to the front.
  gain = panelOf(1);
  // Whatever the panel's position, the pointer ends at column y 30: the 20 it starts at plus 10,
  // with the panel's own y cancelling out. That is inside the header above y 64. The panel was
  // fetched again because its place in the chain has changed.
  drag(*gain, 0, -gain->GetPosition().y + 10);
  pump();
  EXPECT_EQ(chain(), (std::vector<std::string>{"test_gain", "test_amp"}));
  // Dropped onto itself: nothing.
  drag(*panelOf(0), 0, 5);
  // The pointer moved only from y 20 to y 25, so it is still over the dragged panel.
  pump();
  EXPECT_EQ(chain(), (std::vector<std::string>{"test_gain", "test_amp"}));
  // Dropped more than ten pixels beside the panel: deleted.
  drag(*panelOf(1), 751, 0);
  // The drag began at x 10 and went 751 to the right, so it ended at 761, eleven past the panel's
  // width of 750 and just over the limit.
  pump();
  EXPECT_EQ(chain(), (std::vector<std::string>{"test_gain"}));
}

namespace {

// Answers at once with a prepared index in place of a dialog, and keeps the category it was asked
// to open on, so the callers can be tested without a modal loop.
class ScriptedChooser : public II_miscModuleChooser {
 public:
  int32_t chooseModule(wxWindow*, const std::vector<qelModuleCategory>&, const std::vector<MODULE_CORE_INFO>& cores,
                       int32_t category) override {
    shownCategory = category;
    for (const MODULE_CORE_INFO& c : cores) {
      if (c.sname == "utl_splitter_merge") mergeAvailable = c.available;
    }
    return answer;
  }
  // Starts as -1, the answer of a chooser closed without a choice; a test sets a registry index to
  // choose a module.
  int32_t answer = -1;
  // Starts at -2, which differs from the -1 used for "no category", so a chooser that was never
  // asked can be recognised.
  int32_t shownCategory = -2;
  bool mergeAvailable = true;
};

}  // namespace

// A type without a panel of its own shows the name its description gives.
TEST_F(ModulePanel, TheGenericPanelShowsTheSkinsModuleName) {
  // Written before the window opens, so the file is there whenever the panel reads it. The "(TM)"
  // has to come back as the trade mark sign.
  std::ofstream(qelDataDir() + "/skins/test_gain.ini") << "[module]\r\nModule name = Gain Stage(TM)\r\n";
  engine->insertModuleLast(kTestGainCore);
  engine->insertModuleLast(kTestAmpCore);
  openWindow();
  auto* gain = dynamic_cast<qelGenericModulePanel*>(panelOf(0));
  auto* amp = dynamic_cast<qelGenericModulePanel*>(panelOf(1));
  ASSERT_NE(gain, nullptr);
  ASSERT_NE(amp, nullptr);
  EXPECT_EQ(gain->moduleName(), wxString::FromUTF8("Gain Stage\u2122"));
  EXPECT_EQ(amp->moduleName(), "test_amp") << "no description: the type name";
}

// The documentation of a module type: the panel's picture is built offscreen from the
// background and the controls' compositions, and lands beside the logo and PHP file.
TEST_F(ModulePanel, DocumentationHasThePanelsPicture) {
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  qelModulePanel* panel = panelOf(0);
  ASSERT_NE(panel, nullptr);
  const std::string docs = qelInstallationDir() + "/docs/skins";
  // Runs before the folders are created below, so the refusal is tested first and the same call
  // with the same number succeeds later.
  EXPECT_FALSE(panel->writeDocumentation(4)) << "no documentation folder, nothing written";
  std::filesystem::create_directories(docs);
  std::filesystem::create_directories(qelInstallationDir() + "/docs/registerfiles");
  const wxImage picture = panel->composePicture();
  ASSERT_TRUE(picture.IsOk());
  EXPECT_EQ(picture.GetSize(), wxSize(750, 128));
  // The point lies well left of the face buttons, which start at x 674, so it shows the background
  // and not a control.
  EXPECT_NEAR(picture.GetRed(300, 100), 90, 4) << "the background";
  wxWindow* enable = panel->FindWindow(XRCID("IDS_ENABLE_MODULE"));
  ASSERT_NE(enable, nullptr);
  auto* control = dynamic_cast<qelControl*>(enable);
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->m_pComposition);
  const wxImage face = control->m_pComposition->toImage();
  // The centre of the button's face, moved into panel coordinates. The same pixel in the panel's
  // picture must equal the face's own, which shows that controls are drawn over the background at
  // their real positions.
  const wxPoint at = enable->GetPosition() + wxPoint(face.GetWidth() / 2, face.GetHeight() / 2);
  EXPECT_EQ(picture.GetRed(at.x, at.y), face.GetRed(face.GetWidth() / 2, face.GetHeight() / 2)) << "the button";

  EXPECT_TRUE(panel->writeDocumentation(4));
  wxImage written;
  // Read back from disk to prove that a valid picture was written. JPEG is lossy, so only the size
  // is compared.
  ASSERT_TRUE(written.LoadFile(wxString::FromUTF8(docs + "/full_test_gain_background.jpg")));
  EXPECT_EQ(written.GetSize(), wxSize(750, 128));
  // The number given to writeDocumentation becomes part of this file's name, while the picture and
  // the register file go by the type name alone.
  EXPECT_TRUE(std::filesystem::exists(docs + "/module_4_test_gain.php"));
  EXPECT_TRUE(std::filesystem::exists(qelInstallationDir() + "/docs/registerfiles/test_gain_register.h"));
}

TEST_F(ModulePanel, InsertAndReplaceGoThroughTheChooser) {
  ScriptedChooser chooser;
  // The installed chooser is process-wide, so the previous one is kept and put back at the end,
  // before the local chooser goes out of scope.
  II_miscModuleChooser* previous = qelInstallModuleChooser(&chooser);
  openWindow();
  wxCommandEvent none;
  gui->fillerPanel(0)->OnInsertModuleLast(none);
  EXPECT_EQ(engine->getModuleCount(), 0) << "nothing chosen, nothing inserted";
  EXPECT_EQ(chooser.shownCategory, QEL_CATEGORY_AMPS);
  // The answer is used as the registry index of the type to insert, and the pump that follows lets
  // the insertion finish before the chain is counted.
  chooser.answer = kTestGainCore;
  gui->fillerPanel(0)->OnInsertModuleLast(none);
  pump();
  ASSERT_EQ(engine->getModuleCount(), 1);
  chooser.answer = kTestAmpCore;
  panelOf(0)->OnReplaceModule(none);
  EXPECT_EQ(chooser.shownCategory, 1) << "replace opens on the module's own category";
  // The replacement is carried out only by the pump below, so the panel is not exchanged while its
  // own handler is still running.
  EXPECT_STREQ(engine->m_chain[0]->getTypeName(), "test_gain") << "posted, not done at once";
  pump();
  EXPECT_STREQ(engine->m_chain[0]->getTypeName(), "test_amp");
  qelInstallModuleChooser(previous);
}

TEST_F(PanelProtocol, MidiClearOfAControlWithoutParameterStoresNothing) {
  qelModulePanel panel(nullptr, module.get(), &engine, wxPoint(0, 0));
  // Forgets the calls made while the panel was built, so the checks see only those of the two
  // handlers.
  engine.calls.clear();
  wxCommandEvent none;
  panel.OnMidiClear(none);
  EXPECT_FALSE(engine.called("setMidiMapping")) << "no control, no parameter: the map stays as it is";
  panel.OnMidiLearn(none);
  EXPECT_TRUE(engine.called("openMidiMap")) << "learn still opens the dialog";
}

class DebugButtons : public qelMainGuiFixture {
 public:
  void SetUp() override {
    qelMainGuiFixture::SetUp();
    // Appended, so that options already in the file stay, and done before openWindow, so the
    // panels are built with the debug buttons on.
    std::ofstream(qelTestDataDir() + "/options.ini", std::ios::app) << "debugbuttons = true\r\n";
  }
};

TEST_F(DebugButtons, WriteTheModulesSharedValues) {
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  qelModulePanel* panel = panelOf(0);
  ASSERT_NE(panel, nullptr);
  // This button exists only with the option set above; the cast also checks that it is a push
  // button.
  auto* toggle = dynamic_cast<qelPushButton*>(panel->FindWindow(XRCID("IDS_DEBUG_TOGGLE")));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->GetPosition(), wxPoint(10, 5));
  EXPECT_FALSE(engine->m_chain[0]->getDebugFlag());
  // The second argument asks for the notification, unlike the silent setPressed(false, false) in
  // the enable test, so the toggle acts as if clicked.
  toggle->setPressed(true, true);
  pump();
  EXPECT_TRUE(engine->m_chain[0]->getDebugFlag());
  EXPECT_EQ(panel->lastParameterCode(), qelParamCode::kPanelDebug) << "the toggle also sets parameter 260";
  EXPECT_EQ(engine->m_chain[0]->getTweakAdjust(), 1.0f);
}

namespace {

// Share of the picture's pixels that are not black.
double litShare(const qelBitmap& picture) {
  int lit = 0;
  for (int y = 0; y < picture.m_iHeight; ++y)
    for (int x = 0; x < picture.m_iWidth; ++x) {
      uint8_t r = 0, g = 0, b = 0, a = 0;
      picture.getPixel(x, y, r, g, b, a);
      // The three channels together must exceed 24, so a nearly black pixel such as 8, 8, 8 still
      // counts as dark while 9, 8, 8 counts as lit. Alpha is read but plays no part.
      lit += r + g + b > 24 ? 1 : 0;
    }
  // The cast comes before the division, since whole numbers would give 0 for anything but a fully
  // lit picture. The picture must have at least one pixel.
  return static_cast<double>(lit) / (picture.m_iWidth * picture.m_iHeight);
}

// Accepts a range and not one exact red, so small differences in drawing do not fail the test.
bool isRed(const qelBitmap& picture, int x, int y) {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  picture.getPixel(x, y, r, g, b, a);
  return r > 200 && g < 60 && b < 60;
}

int shownPreviewWindows(wxWindow* panel) {
  int shown = 0;
  // A child of another type casts to null, which makes the condition false and adds 0; a preview
  // window that is shown adds 1. Hidden previews are not counted.
  for (wxWindow* child : panel->GetChildren()) shown += dynamic_cast<qelDragPreviewWindow*>(child) && child->IsShown();
  return shown;
}

}  // namespace

// A real drag by the left ear: the preview is the panel's own picture in a window of its
// own that follows the pointer, framed in red with the move badge over another panel,
// crossed out when pulled sideways, and gone after the drop.
TEST_F(ModulePanel, DragPreviewFollowsThePointerAndLeavesNothingByPointer) {
  // The simulator below drives the desktop's real pointer, so the lock is taken first and held
  // until the test returns.
  qelPointerLock pointer;
  engine->insertModuleLast(kTestGainCore);
  engine->insertModuleLast(kTestAmpCore);
  openWindow();
  pump();
  qelModulePanel* gain = panelOf(0);
  ASSERT_NE(gain, nullptr);
  // The simulated press goes to whatever window is on top at that point of the screen, so the
  // frame is brought forward and given time to appear.
  frame->Raise();
  for (int i = 0; i < 20; ++i) wxYield();
  wxUIActionSimulator sim;
  // The simulator works in screen coordinates; x 10 in the panel lies in the drag zone by the left
  // edge.
  const wxPoint start = gain->ClientToScreen(wxPoint(10, 20));
  const auto moveTo = [&](const wxPoint& to) {
    sim.MouseMove(to);
    // Simulated moves arrive as ordinary events, so several rounds of the event loop let the panel
    // handle them before anything is checked.
    for (int i = 0; i < 10; ++i) wxYield();
  };
  moveTo(start);
  sim.MouseDown();
  for (int i = 0; i < 10; ++i) wxYield();
  ASSERT_TRUE(gain->isDragging());
  const int ph = gain->GetSize().y;
  // The pointer starts at y 20 in a panel 128 high: 4 and 40 leave it over its own panel, while
  // 140 takes it to 160, over the amp's panel below. The loop ends there, and the checks after it
  // rely on that.
  for (int dy : {4, 40, 140}) {
    SCOPED_TRACE(dy);
    moveTo(start + wxPoint(0, dy));
    const qelDragPreviewWindow* preview = gain->dragPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    // The preview is moved by exactly the distance the pointer has travelled, so after 40 pixels
    // its top left corner lies at y 40 of the panel.
    EXPECT_EQ(preview->GetScreenPosition(), gain->ClientToScreen(wxPoint(0, dy)));
    ASSERT_NE(gain->dragPreviewPicture(), nullptr);
    EXPECT_EQ(gain->dragPreviewPicture()->m_iHeight, ph);
    EXPECT_GT(litShare(*gain->dragPreviewPicture()), 0.5) << "the preview is not a black strip";
  }
  // Over the amp's panel: the move preview's red frame.
  EXPECT_NE(gain->dropTarget(), gain);
  // Samples the left edge at half height, where only a frame would be red.
  EXPECT_TRUE(isRed(*gain->dragPreviewPicture(), 0, ph / 2));
  EXPECT_FALSE(gain->dropDeletes());
  // Pulled sideways: the crossed-out delete preview.
  moveTo(start + wxPoint(760, 140));
  // The drag began at x 10, so the pointer is now at 770, more than ten pixels beside the 750 wide
  // panel, and a drop here would delete it.
  EXPECT_TRUE(gain->dropDeletes());
  // The two top corners are where the strokes of a cross end, the right one at x 749 in a picture
  // 750 wide.
  EXPECT_TRUE(isRed(*gain->dragPreviewPicture(), 0, 0));
  EXPECT_TRUE(isRed(*gain->dragPreviewPicture(), 749, 0));
  // Back onto itself and let go: nothing moves and no preview stays.
  moveTo(start + wxPoint(0, 4));
  sim.MouseUp();
  for (int i = 0; i < 20; ++i) wxYield();
  pump();
  EXPECT_FALSE(gain->isDragging());
  EXPECT_EQ(gain->dragPreview(), nullptr);
  // Looks at the child windows as well, since a cleared pointer alone would not prove that the
  // window has gone from the screen.
  EXPECT_EQ(shownPreviewWindows(gain), 0);
  // Both modules are still in the chain, so the delete preview shown on the way had no lasting
  // effect; only the place of the drop counts.
  EXPECT_EQ(engine->m_chain.size(), 2u);
}
