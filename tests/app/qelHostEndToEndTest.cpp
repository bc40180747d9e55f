#include "app/audio/qelAudioHost.h"
#include "app/frame/mainFrame.h"
#include "app/main/MyApp.h"
#include "app/prefs/qelPref.h"
#include "app/splash/qelSplash.h"
#include "engine/II_miscNativeAccess.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/framework/chooser/chooseModuleDialog.h"
#include "gui/framework/chooser/qelModuleChooserModel.h"
#include "gui/framework/main/qelGenericGUI.h"
#include "gui/framework/panel/qelModulePanel.h"
#include "platform/qelProduct.h"
#include "qelHostProgramDataDir.h"
#include "qelWatchedApp.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelAlsaTestDevices.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestSkin.h"

#include <gtest/gtest.h>
#include <portaudio.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildFlag = "QEL_HOST_PROGRAM_CHILD";
constexpr const char* kChildDataDir = "QEL_HOST_PROGRAM_DATA_DIR";
constexpr const char* kChildOutput = "QEL_HOST_PROGRAM_OUTPUT";
// What happens to the running stream: "" nothing, "lost" it ends by itself and its
// stop hangs, "hangAtExit" its stop hangs when the program quits.
constexpr const char* kChildStreamFault = "QEL_HOST_PROGRAM_STREAM_FAULT";
// "column": the program starts with a chain of three modules, a drag moves the first to
// the end, and the insert button's chooser appends one more.
constexpr const char* kChildScenario = "QEL_HOST_PROGRAM_SCENARIO";
// The chain of the column scenario, and the module the chooser appends.
constexpr const char* kColumnModules[] = {"ped_screamer", "chorus", "fx_volume"};
constexpr const char* kChosenModule = "flanger";
// Output bytes (16-bit stereo frames) to wait for before quitting.
constexpr long kWantedOutputBytes = 4L * 24000;

long fileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// -1 until the faulty stop ran; then whether "/live_preset.dat" existed at that moment.
std::atomic<int> g_chainSavedBeforeStop{-1};

// A stop that never returns, as with an audio server that has gone.
PaError hangingStop(PaStream*) {
  g_chainSavedBeforeStop = fileSize(std::string(std::getenv(kChildDataDir)) + "/live_preset.dat") > 0 ? 1 : 0;
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

mainFrame* theFrame() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<mainFrame*>(w)) return frame;
  return nullptr;
}

// The chain's module type names in the order the column shows their panels, top down.
std::vector<std::string> columnOrder(II_miscNativeAccess& engine) {
  std::vector<std::pair<int, std::string>> placed;
  qelGenericGUI* gui = engine.getGUIWindow();
  for (int32_t i = 0; gui != nullptr && i < engine.getModuleCount(); ++i) {
    auto* panel = dynamic_cast<qelModulePanel*>(engine.getModuleGUI(i, gui));
    if (panel != nullptr && panel->getModule() != nullptr)
      placed.emplace_back(panel->GetScreenPosition().y - gui->GetScreenPosition().y, panel->getModule()->getTypeName());
  }
  std::sort(placed.begin(), placed.end());
  std::vector<std::string> names;
  for (const auto& p : placed) names.push_back(std::to_string(p.first) + " " + p.second);
  return names;
}

// The module chooser while it runs, or null.
chooseModuleDialog* openChooser() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<chooseModuleDialog*>(w); dialog != nullptr && dialog->IsModal()) return dialog;
  return nullptr;
}

// How the screen shows a panel: the points where it matches the panel's own picture
// (the background with the controls' compositions), and how many colours it shows.
struct ScreenLook {
  int matching = 0;
  int compared = 0;
  size_t colours = 0;
};

ScreenLook lookAtScreen(qelModulePanel& panel) {
  ScreenLook look;
  const wxImage expected = panel.composePicture();
  const wxSize size = panel.GetSize();
  if (!expected.IsOk() || size.x < 1 || size.y < 1) return look;
  wxBitmap shot(size.x, size.y, 24);
  {
    // The screen's own pixels: a window's drawing context cannot be read back on GTK 3.
    wxScreenDC screen;
    wxMemoryDC memory(shot);
    const wxPoint at = panel.GetScreenPosition();
    memory.Blit(0, 0, size.x, size.y, &screen, at.x, at.y);
  }
  const wxImage seen = shot.ConvertToImage();
  // Background, knobs, drop-downs and face plates; no meter, whose level moves with the audio.
  for (int x : {15, 150, 300, 480, 735}) {
    for (int y : {8, 64, 120}) {
      if (x >= size.x || y >= size.y) continue;
      ++look.compared;
      const int d = std::abs(seen.GetRed(x, y) - expected.GetRed(x, y)) +
                    std::abs(seen.GetGreen(x, y) - expected.GetGreen(x, y)) +
                    std::abs(seen.GetBlue(x, y) - expected.GetBlue(x, y));
      if (d <= 6) ++look.matching;
    }
  }
  std::set<uint32_t> colours;
  for (int y = 0; y < size.y; y += 2)
    for (int x = 0; x < size.x; x += 2)
      colours.insert(static_cast<uint32_t>(seen.GetRed(x, y)) << 16 | seen.GetGreen(x, y) << 8 | seen.GetBlue(x, y));
  look.colours = colours.size();
  return look;
}

// A splash window (released ones included) still stands on the screen.
bool splashShowing() {
  for (wxWindow* w : wxTopLevelWindows)
    if (dynamic_cast<qelSplash*>(w) != nullptr && w->IsShown()) return true;
  return false;
}

// Sends one mouse event of the kind to the panel through its event table.
void sendMouse(wxWindow& panel, wxEventType type, int x, int y) {
  wxMouseEvent event(type);
  event.SetEventObject(&panel);
  event.m_x = x;
  event.m_y = y;
  event.m_leftDown = type != wxEVT_LEFT_UP;
  panel.GetEventHandler()->ProcessEvent(event);
}

// The real application, which quits through its menu once enough audio came out.
class QuittingApp : public qelWatchedApp {
 public:
  bool OnInit() override {
    MyApp::OnInit();
    m_output = std::getenv(kChildOutput);
    m_fault = std::getenv(kChildStreamFault) ? std::getenv(kChildStreamFault) : "";
    m_scenario = std::getenv(kChildScenario) ? std::getenv(kChildScenario) : "";
    if (m_scenario == "column") {
      II_miscNativeAccess* engine = m_wrapper.currentEngine();
      for (const char* type : kColumnModules) engine->insertModuleLast(engine->findCoreIndex(type));
    }
    presenter = std::make_unique<qelTestMessagePresenter>();
    presenter->answers.push_back(kQelAnswerCancel);
    startWatching();
    return true;
  }
  bool sawOutput = false;
  size_t fileMenuItems = 0;
  std::vector<std::string> helpMenuLabels;
  wxString titleWhileRunning;
  std::unique_ptr<qelTestMessagePresenter> presenter;
  bool aboutParentIsFrame = false;
  std::vector<std::string> aboutLines;
  std::vector<std::string> columnBefore;
  std::vector<std::string> columnAfter;
  std::vector<std::string> columnAfterInsert;
  int32_t chainLengthAfterInsert = 0;
  ScreenLook headerLook;
  ScreenLook insertedLook;

 private:
  // Drags the first module's panel by its left edge onto the filler below the chain.
  void readColumnAfterTheDrag() {
    II_miscNativeAccess* engine = m_wrapper.currentEngine();
    qelGenericGUI* gui = engine->getGUIWindow();
    if (gui == nullptr) return;
    columnAfter = columnOrder(*engine);
  }

  void dragFirstModuleToTheEnd() {
    II_miscNativeAccess* engine = m_wrapper.currentEngine();
    qelGenericGUI* gui = engine->getGUIWindow();
    auto* first = dynamic_cast<wxWindow*>(engine->getModuleGUI(0, gui));
    if (gui == nullptr || first == nullptr) return;
    columnBefore = columnOrder(*engine);
    const int fillerY = 64 + 128 * static_cast<int>(std::size(kColumnModules)) + 20;
    sendMouse(*first, wxEVT_LEFT_DOWN, 10, 20);
    sendMouse(*first, wxEVT_MOTION, 10, 20 + (fillerY - 64) / 2);
    sendMouse(*first, wxEVT_MOTION, 10, 20 + fillerY - 64);
    sendMouse(*first, wxEVT_LEFT_UP, 10, 20 + fillerY - 64);
  }

  // Clicks the insert button, picks the module in the chooser once it runs, then looks
  // at the rebuilt column on the screen. True when done.
  bool insertThroughTheChooser() {
    II_miscNativeAccess* engine = m_wrapper.currentEngine();
    qelGenericGUI* gui = engine->getGUIWindow();
    if (gui == nullptr) return true;
    if (!m_insertClicked) {
      m_insertClicked = true;
      wxCommandEvent click(wxEVT_BUTTON, XRCID("IDS_INSERT_MODULE_LAST"));
      if (qelModulePanel* filler = gui->fillerPanel(0)) filler->GetEventHandler()->AddPendingEvent(click);
      return false;
    }
    if (chooseModuleDialog* chooser = openChooser()) {
      // As the user would: the module's category first, then its "Select" button.
      const int32_t index = engine->findCoreIndex(kChosenModule);
      wxCommandEvent category(wxEVT_BUTTON,
                              qelModuleChooserModel::kCategoryIdBase + engine->getModuleCoreCategory(kChosenModule));
      chooser->GetEventHandler()->ProcessEvent(category);
      wxCommandEvent select(wxEVT_BUTTON, qelModuleChooserModel::kSelectIdBase + index);
      chooser->GetEventHandler()->ProcessEvent(select);
      return false;
    }
    if (++m_insertTicks < 20) return false;
    chainLengthAfterInsert = engine->getModuleCount();
    columnAfterInsert = columnOrder(*engine);
    if (qelModulePanel* header = gui->chainHeader()) headerLook = lookAtScreen(*header);
    auto* last = dynamic_cast<qelModulePanel*>(engine->getModuleGUI(engine->getModuleCount() - 1, gui));
    if (last != nullptr) insertedLook = lookAtScreen(*last);
    return true;
  }

  void watch() override {
    mainFrame* frame = theFrame();
    if (!frame) return;
    if (!m_broken) {
      sawOutput = fileSize(m_output) >= kWantedOutputBytes;
      // The devices run unpaced; the count only guards against a stream that never starts.
      if (!sawOutput && ++m_ticks < 1200) return;
      if (sawOutput && !m_fault.empty()) breakStream(*frame);
      // The frame's timer polls the stream four times a second: give it a few looks.
      if (m_fault == "lost") return;
    } else if (++m_ticks < 20) {
      return;
    }
    if (m_scenario == "column") {
      // The drag comes after the start-up splash; the column is read again after the
      // event loop ran the posted rebuild.
      if (splashShowing() && ++m_splashTicks < 400) return;
      if (!m_dragged) {
        m_dragged = true;
        dragFirstModuleToTheEnd();
        return;
      }
      if (++m_afterTicks < 20) return;
      if (columnAfter.empty()) readColumnAfterTheDrag();
      if (!insertThroughTheChooser()) return;
    }
    stopWatching();
    fileMenuItems = frame->GetMenuBar()->GetMenu(0)->GetMenuItemCount();
    for (const wxMenuItem* item : frame->GetMenuBar()->GetMenu(1)->GetMenuItems())
      helpMenuLabels.push_back(item->GetItemLabelText().utf8_string());
    titleWhileRunning = frame->GetTitle();
    wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
    frame->GetEventHandler()->ProcessEvent(about);
    if (g_pQelSplash) {
      aboutParentIsFrame = g_pQelSplash->GetParent() == frame;
      aboutLines = g_pQelSplash->lines();
    }
    chooseExit(*frame);
  }
  void breakStream(mainFrame& frame) {
    m_broken = true;
    m_ticks = 0;
    qelAudioStreamCalls calls;
    calls.stop = &hangingStop;
    if (m_fault == "lost") calls.isActive = [](PaStream*) { return PaError{0}; };
    frame.audio().setStreamCalls(calls);
    frame.audio().setCloseWait(std::chrono::milliseconds(300));
  }
  std::string m_output;
  std::string m_fault;
  std::string m_scenario;
  int m_splashTicks = 0;
  bool m_dragged = false;
  int m_afterTicks = 0;
  bool m_insertClicked = false;
  int m_insertTicks = 0;
  int m_ticks = 0;
  bool m_broken = false;
};

// Runs only inside the process that the end-to-end test starts.
TEST(HostProgram, RunsAsChild) {
  if (!std::getenv(kChildFlag)) GTEST_SKIP() << "started by HostEndToEnd";
  auto* app = new QuittingApp;
  qelRunProgramAsChild(app, kChildDataDir);
  if (::testing::Test::HasFatalFailure()) return;
  const bool sawOutput = app->sawOutput;
  const size_t fileMenuItems = app->fileMenuItems;
  const auto helpMenuLabels = app->helpMenuLabels;
  const wxString title = app->titleWhileRunning;
  const auto boxes = app->presenter->shown;
  const bool aboutParentIsFrame = app->aboutParentIsFrame;
  const auto aboutLines = app->aboutLines;
  const auto columnBefore = app->columnBefore;
  const auto columnAfter = app->columnAfter;
  const auto columnAfterInsert = app->columnAfterInsert;
  const int32_t chainLengthAfterInsert = app->chainLengthAfterInsert;
  const ScreenLook headerLook = app->headerLook;
  const ScreenLook insertedLook = app->insertedLook;
  qelEndProgramAsChild(app);
  EXPECT_TRUE(sawOutput);
  // Logging is off: no snapshot item in the File menu.
  EXPECT_EQ(fileMenuItems, 4u);
  // The program has no web site: the Help menu holds the about box and the guide.
  EXPECT_EQ(helpMenuLabels, (std::vector<std::string>{"About...", "Userguide"}));
  EXPECT_TRUE(title.StartsWith("Brennix Electronics Tessaron Jyx")) << title;
  // Help > About opens the about box over the main window.
  EXPECT_TRUE(aboutParentIsFrame);
  ASSERT_FALSE(aboutLines.empty());
  EXPECT_EQ(aboutLines[0], "Brennix Electronics Tessaron Jyx");
  const std::string fault = std::getenv(kChildStreamFault) ? std::getenv(kChildStreamFault) : "";
  if (fault == "lost") {
    // Said once; the title no longer shows a load.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("audio device was lost"), std::string::npos);
    EXPECT_FALSE(title.Contains("CPU")) << title;
  } else {
    EXPECT_TRUE(boxes.empty());
  }
  if (fault == "hangAtExit") {
    EXPECT_EQ(g_chainSavedBeforeStop.load(), 1);
  }
  if (std::getenv(kChildScenario) != nullptr) {
    // Panels of 128 pixels below the skin's 128-pixel header, in chain order; after the
    // drag onto the filler the first module is last.
    EXPECT_EQ(columnBefore, (std::vector<std::string>{"128 ped_screamer", "256 chorus", "384 fx_volume"}));
    EXPECT_EQ(columnAfter, (std::vector<std::string>{"128 chorus", "256 fx_volume", "384 ped_screamer"}));
    // The insert button's chooser appended one module, shown below the others.
    EXPECT_EQ(chainLengthAfterInsert, 4);
    ASSERT_EQ(columnAfterInsert.size(), 4u);
    EXPECT_EQ(columnAfterInsert[3], std::string("512 ") + kChosenModule);
    // The screen shows the header and the new panel as their pictures are composed: the
    // rebuilt column was painted anew, and the header strip is not blank.
    EXPECT_EQ(headerLook.compared, 15);
    EXPECT_EQ(headerLook.matching, headerLook.compared);
    EXPECT_GT(headerLook.colours, 50u) << "the header strip shows its skin";
    EXPECT_EQ(insertedLook.compared, 15);
    EXPECT_EQ(insertedLook.matching, insertedLook.compared);
  }
}

// display: the X display the program uses, empty for the test's own.
int runProgram(const std::string& dataDir, const std::string& output, const std::string& fault = "",
               const std::string& scenario = "", const std::string& display = "") {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (display.empty() || std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  env.push_back(std::string(kChildFlag) + "=1");
  env.push_back(std::string(kChildDataDir) + "=" + dataDir);
  env.push_back(std::string(kChildOutput) + "=" + output);
  if (!fault.empty()) env.push_back(std::string(kChildStreamFault) + "=" + fault);
  if (!scenario.empty()) env.push_back(std::string(kChildScenario) + "=" + scenario);
  return qelRunThisBinary("HostProgram.RunsAsChild", std::move(env));
}

// Small enough that no level stage touches it; no two neighbouring frames alike.
std::vector<int16_t> testSignal(size_t frames) {
  std::vector<int16_t> s(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    s[2 * i] = static_cast<int16_t>((i * 37) % 8000 + 100);
    s[2 * i + 1] = static_cast<int16_t>(-static_cast<int>((i * 53) % 8000) - 100);
  }
  return s;
}

// Longest run of output frames that follow the input frame by frame (within one step of 16 bits).
size_t longestFollowingRun(const std::vector<int16_t>& input, const std::vector<int16_t>& output) {
  auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
  size_t best = 0;
  for (size_t o = 0; o + 1 < output.size();) {
    if (output[o] == 0 && output[o + 1] == 0) {
      o += 2;
      continue;
    }
    size_t start = input.size();
    for (size_t i = 0; i + 1 < input.size(); i += 2)
      if (near(input[i], output[o]) && near(input[i + 1], output[o + 1])) {
        start = i;
        break;
      }
    if (start == input.size()) {
      o += 2;
      continue;
    }
    size_t run = 0;
    while (o + 1 < output.size() && start + 1 < input.size() && near(input[start], output[o]) &&
           near(input[start + 1], output[o + 1]))
      ++run, o += 2, start += 2;
    best = std::max(best, run);
    if (run == 0) o += 2;
  }
  return best;
}


TEST(HostEndToEnd, SignalPassesAndStateIsKeptBetweenRuns) {
  if (std::getenv(kChildFlag)) GTEST_SKIP();
  const auto input = testSignal(96000);
  qelAlsaTestDevices devices(input);
  const std::string dataDir = qelTestMakeTempDir("host");
  int32_t in = -1, out = -1;
  std::string digest;
  qelStoreTestDeviceChoice(dataDir, in, out, digest);
  if (HasFatalFailure()) return;

  ASSERT_EQ(runProgram(dataDir, devices.outputPath()), 0);
  const auto output = devices.readOutput();
  // Unpaced capture and playback are not locked to each other and may skip frames.
  EXPECT_GE(longestFollowingRun(input, output), 512u);

  const auto livePreset = readBytes(dataDir + "/live_preset.dat");
  ASSERT_GT(livePreset.size(), 4u);
  EXPECT_EQ(std::string(livePreset.begin(), livePreset.begin() + 4), "TQ2a");
  qelPref stored(dataDir + "/preferences.dat");
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(stored.getInt("audio device in", -1), in);
  EXPECT_EQ(stored.getInt("audio device out", -1), out);
  EXPECT_EQ(stored.getString("audio configuration md5", ""), digest);
  stored.setPath("");

  // The next start reads both files back: the stream opens with the stored
  // devices at once, and the restored chain is saved unchanged.
  std::remove(devices.outputPath().c_str());
  ASSERT_EQ(runProgram(dataDir, devices.outputPath()), 0);
  EXPECT_GE(fileSize(devices.outputPath()), kWantedOutputBytes);
  EXPECT_EQ(readBytes(dataDir + "/live_preset.dat"), livePreset);
}

// An audio server that dies under the running stream: the program says so once and
// still quits at once with the chain saved, however long the library would wait.
TEST(HostEndToEnd, ADeadStreamIsReportedAndNeverBlocksTheExit) {
  if (std::getenv(kChildFlag)) GTEST_SKIP();
  for (const char* fault : {"lost", "hangAtExit"}) {
    SCOPED_TRACE(fault);
    qelAlsaTestDevices devices(testSignal(96000));
    const std::string dataDir = qelTestMakeTempDir("host");
    int32_t in = -1, out = -1;
    std::string digest;
    qelStoreTestDeviceChoice(dataDir, in, out, digest);
    if (HasFatalFailure()) return;
    EXPECT_EQ(runProgram(dataDir, devices.outputPath(), fault), 0);
    const auto livePreset = readBytes(dataDir + "/live_preset.dat");
    ASSERT_GT(livePreset.size(), 4u);
    EXPECT_EQ(std::string(livePreset.begin(), livePreset.begin() + 4), "TQ2a");
  }
}

// An X server of its own for as long as it lives: what the screen shows there is the
// program's alone, while other tests draw their windows on the shared display.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The reading end goes first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::string xvfb = "Xvfb", fd = "-displayfd", three = "3", screen = "-screen", zero = "0",
                geometry = "1280x1024x24", listen = "-nolisten", tcp = "tcp";
    char* argv[] = {xvfb.data(), fd.data(), three.data(), screen.data(), zero.data(),
                    geometry.data(), listen.data(), tcp.data(), nullptr};
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ) != 0) m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char text[32] = {};
    ssize_t got = 0;
    // The server writes its display number once it accepts clients.
    while (m_pid > 0 && got < static_cast<ssize_t>(sizeof(text)) - 1) {
      const ssize_t n = read(fds[0], text + got, sizeof(text) - 1 - static_cast<size_t>(got));
      if (n <= 0) break;
      got += n;
      if (std::memchr(text, '\n', static_cast<size_t>(got)) != nullptr) break;
    }
    close(fds[0]);
    const std::string number(text, std::strcspn(text, "\n"));
    if (!number.empty()) m_display = ":" + number;
  }
  ~PrivateDisplay() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  const std::string& name() const { return m_display; }

 private:
  pid_t m_pid = 0;
  std::string m_display;
};

// The real program with a chain of real modules: its window shows one panel per module
// in chain order, and dragging a panel by its edge onto the filler below moves the
// module to the end of the chain.
TEST(HostEndToEnd, TheColumnShowsTheChainAndADragMovesAModule) {
  if (std::getenv(kChildFlag)) GTEST_SKIP();
  qelAlsaTestDevices devices(testSignal(96000));
  const std::string dataDir = qelTestMakeTempDir("host");
  int32_t in = -1, out = -1;
  std::string digest;
  qelStoreTestDeviceChoice(dataDir, in, out, digest);
  if (HasFatalFailure()) return;
  // The shipped skin, with plain faces of a known height for the chain's modules.
  std::filesystem::copy(std::string(QEL_SOURCE_DIR) + "/data/skins", dataDir + "/skins",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  for (const char* type : kColumnModules)
    qelWriteTestImage(dataDir + "/skins/" + type + "_background.jpg", 750, 128, 90);
  // 12 rows, 768 pixels: the whole column stays on the screen.
  std::ofstream(dataDir + "/options.ini", std::ios::app) << "unit_height = 12\r\n";
  PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  EXPECT_EQ(runProgram(dataDir, devices.outputPath(), "", "column", display.name()), 0);
}

}  // namespace
