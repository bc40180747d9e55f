// Starts of the real program after a run that a plug-in ended while it opened (or while its
// own editor opened or closed), wherever the chains the start reads hold that plug-in: the
// first bank's first program, which the engine reads before anything else, the last chain,
// or both. The start reads the note the last run left before it reads any chain, so that
// plug-in is opened by none of them: each start lives, the first one after the crash names
// the plug-in in one box, and its entry in the list stays disabled.

#include "app/frame/mainFrame.h"
#include "app/host/qelFormatWrapperLive.h"
#include "app/main/qelLiveChainFile.h"
#include "app/main/qelProgramHooks.h"
#include "engine/II_miscNativeAccess.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelModuleRegistry.h"
#include "gui/qelWxTestApp.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "qelHostProgramDataDir.h"
#include "qelProgramTestData.h"
#include "qelWatchedApp.h"
#include "support/qelAlsaTestDevices.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"
#include "support/qelVSTHostRecord.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildFlag = "QEL_CRASH_START_CHILD";
constexpr const char* kChildDataDir = "QEL_CRASH_START_DATA_DIR";
constexpr const char* kChildPlugin = "QEL_CRASH_START_PLUGIN";
constexpr const char* kBoxes = "/boxes.txt";          // every box a start showed, in order
constexpr const char* kResident = "/resident.txt";    // whether the plug-in was open at the exit
constexpr const char* kBoxEnd = "\n----\n";

constexpr uint32_t kGainID = 0x51744700u;
constexpr uint32_t kCrashOpenID = 0x51744702u;

mainFrame* theFrame() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<mainFrame*>(w)) return frame;
  return nullptr;
}

// The box the program has open, if any.
wxGenericMessageDialog* openBox() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* box = dynamic_cast<wxGenericMessageDialog*>(w); box != nullptr && box->IsModal()) return box;
  return nullptr;
}

// The program as a user starts it: every box is read and answered with its key, and once
// the window is up and the start's boxes are through, File -> Exit.
class StartingApp : public qelWatchedApp {
 public:
  bool OnInit() override {
    m_dir = std::getenv(kChildDataDir);
    MyApp::OnInit();
    startWatching();
    return true;
  }

 private:
  void watch() override {
    if (wxGenericMessageDialog* box = openBox()) {
      std::ofstream(m_dir + kBoxes, std::ios::app) << box->GetMessage().utf8_string() << kBoxEnd;
      m_quiet = 0;
      box->EndModal(wxID_OK);
      return;
    }
    mainFrame* frame = theFrame();
    if (frame == nullptr || !frame->IsShown() || startBoxesWaiting() || ++m_quiet < 30) return;
    stopWatching();
    std::ofstream(m_dir + kResident) << (qelTestPlugin::isResident(std::getenv(kChildPlugin)) ? 1 : 0);
    chooseExit(*frame);
  }
  std::string m_dir;
  int m_quiet = 0;
};

// Runs only inside the process that a start of the test below makes.
TEST(PluginCrashStartProgram, RunsAsChild) {
  if (!std::getenv(kChildFlag)) GTEST_SKIP() << "started by PluginCrashStart";
  auto* app = new StartingApp;
  qelRunProgramAsChild(app, kChildDataDir);
  if (::testing::Test::HasFatalFailure()) return;
  qelEndProgramAsChild(app);
}

// One start of the program on the folder; its exit status (128 + the signal when one ended it).
int startProgram(const std::string& dataDir, const std::string& plugin) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  env.push_back(std::string(kChildFlag) + "=1");
  env.push_back(std::string(kChildDataDir) + "=" + dataDir);
  env.push_back(std::string(kChildPlugin) + "=" + plugin);
  // The plug-in that faults while it opens takes its start down at once, without a report.
  env.push_back("ASAN_OPTIONS=" + std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                ":handle_segv=0");
  return qelRunThisBinary("PluginCrashStartProgram.RunsAsChild", std::move(env));
}

// The text with each run of blanks and line ends as one blank.
std::string oneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank) line += c;
    else if (!line.empty() && line.back() != ' ') line += ' ';
  }
  if (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The boxes a start showed, each as one line (the box wraps its text where it likes).
std::vector<std::string> boxesShown(const std::string& dataDir) {
  const std::string all = qelTestReadFile(dataDir + kBoxes);
  std::vector<std::string> boxes;
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find(kBoxEnd, at);
    if (end == std::string::npos) break;
    boxes.push_back(oneLine(all.substr(at, end - at)));
    at = end + std::strlen(kBoxEnd);
  }
  std::remove((dataDir + kBoxes).c_str());
  return boxes;
}

// Where the chains of the folder hold the plug-in.
enum class Held { FirstProgram, LastChain, Both };
// What the last run ended in: the plug-in's opening (a real crash of the start before),
// or its own editor opening or closing (the note left by hand, as that run left it).
enum class Ended { Opening, EditorOpening, EditorClosing };

struct Row {
  const char* name;
  Ended ended;
  Held held;
};

const Row kRows[] = {
    {"OpeningInTheFirstProgram", Ended::Opening, Held::FirstProgram},
    {"OpeningInTheLastChain", Ended::Opening, Held::LastChain},
    {"OpeningInBoth", Ended::Opening, Held::Both},
    {"EditorOpeningInBoth", Ended::EditorOpening, Held::Both},
    {"EditorClosingInTheFirstProgram", Ended::EditorClosing, Held::FirstProgram},
};

std::string boxFor(const Row& row, const std::string& name) {
  const bool inChain = row.held != Held::FirstProgram;
  std::string text;
  if (row.ended == Ended::Opening) {
    text = "The VST plug-in " + name +
           " crashed or stopped responding while it opened, the last time the program ran.\n\n" +
           (inChain ? "It is now marked as unusable in the plug-in list, and the chain opens without it; the chain "
                      "keeps its settings."
                    : "It is now marked as unusable in the plug-in list. The chain that opens did not hold it: it "
                      "opens as the program last wrote it, without the changes made after that.");
  } else {
    const std::string when = row.ended == Ended::EditorClosing ? "closed" : "opened";
    text = "The editor of the VST plug-in " + name + " ended the program while it " + when +
           ", the last time the program ran: it crashed or stopped responding.\n\n" +
           (inChain ? "It is now marked as unusable in the plug-in list, and the chain opens as it was written just "
                      "before the editor " +
                          when + ", without the plug-in; the chain keeps its settings."
                    : std::string("It is now marked as unusable in the plug-in list. The chain that opens did not "
                                  "hold it."));
  }
  text += "\nTo try it again, choose it in the plug-in manager.";
  return oneLine(text);
}

class PluginCrashStart : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (std::getenv(kChildFlag)) GTEST_SKIP();
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
  }

  // The folder of a user whose first bank's first program and last chain hold what the
  // row says: the plug-in's record, or nothing. Written by the program's own engine while
  // no plug-in list exists, so nothing opens the plug-in here.
  void prepareChains(const Row& row, uint32_t id, const char* name) {
    qelPrepareProgramData({"keys"});
    {
      qelFormatWrapperLive wrapper;
      qelProgramHooks hooks(wrapper);
      qelTestMessagePresenter boxes;  // the plug-in is not listed yet: said, not opened
      wrapper.createEngine();
      II_miscNativeAccess& engine = *wrapper.currentEngine();
      auto addPlugin = [&] {
        engine.insertModuleLast(engine.findCoreIndex("vsthost"));
        qelVSTHostSettings s{};
        s.iUniqueID = id;
        std::strncpy(s.szPluginName, name, sizeof s.szPluginName - 1);
        const std::vector<uint8_t> record = qelVSTHostRecord(s);
        II_miscCoreAccess* module = engine.findModule("vsthost");
        ASSERT_NE(module, nullptr);
        ASSERT_EQ(module->setPreset(record.data(), static_cast<int32_t>(record.size()), 10), 1);
      };
      if (row.held != Held::LastChain) addPlugin();
      const int32_t bank = engine.newBank();
      ASSERT_GE(bank, 0);
      ASSERT_EQ(engine.savePresetToBank("First", bank, "", 0), 0);
      if (row.held == Held::FirstProgram) engine.deleteModule(engine.findModule("vsthost"));
      else if (row.held == Held::LastChain) addPlugin();
      ASSERT_TRUE(qelLiveChainFile(wrapper).write());
      wrapper.deleteEngines();
    }
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }

  static VSTpluginEntry listed(const std::string& dataDir, const std::string& path) {
    qelVSTPluginList list(dataDir);
    list.readPluginList();
    VSTpluginEntry e;
    EXPECT_TRUE(list.findPluginByPath(path, e)) << path;
    return e;
  }
};

TEST_P(PluginCrashStart, ThreeStartsLiveAndTheFirstNamesThePluginOnce) {
  const Row& row = GetParam();
  const bool opening = row.ended == Ended::Opening;
  // A plug-in that faults while it opens, or one whose editor took the last run down.
  const std::string plugin = opening ? "crash_open" : "gain";
  const std::string name = opening ? "Crashy" : "Gain";
  const uint32_t id = opening ? kCrashOpenID : kGainID;
  const std::string path = qelTestPlugin::path(plugin);
  const std::string dataDir = qelTestDataDir();
  prepareChains(row, id, name.c_str());
  if (HasFatalFailure()) return;
  qelAlsaTestDevices devices(std::vector<int16_t>(96000, 0));
  int32_t in = -1, out = -1;
  std::string digest;
  qelStoreTestDeviceChoice(dataDir, in, out, digest);
  if (HasFatalFailure()) return;
  // The plug-in host's panel as the program ships it, beside the test skin.
  for (const char* file : {"vsthost.ini", "vsthost_background.jpg", "vsthost_logo.jpg"})
    std::filesystem::copy_file(std::string(QEL_SOURCE_DIR) + "/data/skins/" + file, dataDir + "/skins/" + file);
  qelVSTPluginList list(dataDir);
  list.m_aPlugins = {{name, path, id, true}};
  ASSERT_TRUE(list.writePluginList());

  if (opening) {
    // The run that opens it first ends inside the plug-in, leaving its note.
    EXPECT_NE(startProgram(dataDir, plugin), 0) << "the plug-in took the first start down";
    ASSERT_TRUE(std::filesystem::exists(dataDir + "/vst_opening.txt"));
  } else {
    const std::string mark = row.ended == Ended::EditorClosing ? std::string("\0editor closing", 15)
                                                               : std::string("\0editor", 7);
    std::ofstream(dataDir + "/vst_opening.txt", std::ios::binary) << path << mark;
  }
  boxesShown(dataDir);

  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_EQ(startProgram(dataDir, plugin), 0) << "the start lives and ends by File -> Exit";
    const std::vector<std::string> boxes = boxesShown(dataDir);
    if (start == 1) {
      ASSERT_EQ(boxes.size(), 1u) << "one box, the plug-in's: " << ::testing::PrintToString(boxes);
      EXPECT_EQ(boxes[0], boxFor(row, name));
    } else {
      EXPECT_TRUE(boxes.empty()) << boxes.front();
    }
    EXPECT_EQ(qelTestReadFile(dataDir + kResident), "0") << "no chain of the start opened the plug-in";
    const VSTpluginEntry e = listed(dataDir, path);
    EXPECT_FALSE(e.bEnabled);
    EXPECT_TRUE(e.bOpenCrashed);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/vst_opening.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PluginCrashStart, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
