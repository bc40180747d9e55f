// The real program on a real JACK server that is killed under it and started again:
// answering the loss box with Yes brings the sound back, in this process if the audio
// library lets go of the dead server's client, or by the program's restart of itself
// with the same chain.

#include "app/audio/qelAudioHost.h"
#include "app/frame/mainFrame.h"
#include "app/main/MyApp.h"
#include "app/prefs/qelPref.h"
#include "engine/II_miscNativeAccess.h"
#include "engine/preset/qelPresetChunkRecords.h"
#include "platform/qelProduct.h"
#include "qelHostProgramDataDir.h"
#include "qelJackChildKit.h"
#include "qelWatchedApp.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>
#include <portaudio.h>
#include <wx/defs.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr const char* kChildFlag = "QEL_JACK_RESTART_CHILD";
constexpr const char* kChildDataDir = "QEL_JACK_RESTART_DATA_DIR";
constexpr const char* kModule = "chorus";
// Marker files in the data directory through which the test and the program meet.
constexpr const char* kRunning = "/running";          // the first run's stream runs
constexpr const char* kAsked = "/asked";              // a box is up and waits for the server
constexpr const char* kServerBack = "/server-back";   // the test started the server again
constexpr const char* kRestarting = "/restarting";    // the program answered Yes to its restart
constexpr const char* kBoxes = "/boxes.txt";          // every box's text, in order

using namespace qelJackChild;

// The type name of the chain's first module, from the engine's own chunk.
std::string firstModuleOf(II_miscNativeAccess& engine) {
  std::vector<uint8_t> chunk;
  if (!engine.getPreset(chunk) || chunk.size() < sizeof(qelPresetChunkHeader)) return "";
  qelPresetChunkHeader header{};
  std::memcpy(&header, chunk.data(), sizeof header);
  const size_t at = sizeof header + static_cast<size_t>(header.mapEntryCount) * 16;
  if (header.mapEntryCount < 0 || chunk.size() < at + sizeof(qelPresetModuleHead)) return "";
  qelPresetModuleHead head{};
  std::memcpy(&head, chunk.data() + at, sizeof head);
  return std::string(head.typeName, strnlen(head.typeName, sizeof head.typeName));
}

// Answers every box with Yes, as the user would once the server is back: it notes the
// box and waits for the test to start the server again.
class WaitingPresenter : public qelTestMessagePresenter {
 public:
  explicit WaitingPresenter(std::string dir) : m_dir(std::move(dir)) {}
  int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override {
    qelTestMessagePresenter::showModal(text, caption, style);
    std::ofstream(m_dir + kBoxes, std::ios::app) << text << "\n----\n";
    const bool aboutTheAudio = text.find("audio device was lost") != std::string::npos ||
                               text.find("restart the program") != std::string::npos;
    if (!aboutTheAudio) return kQelAnswerOk;  // the test's own failure, seen in the boxes
    touch(m_dir + kAsked);
    waitFor(m_dir + kServerBack, std::chrono::seconds(60));
    if (text.find("restart the program") != std::string::npos) touch(m_dir + kRestarting);
    return kQelAnswerYes;
  }

 private:
  std::string m_dir;
};

class RestartingApp : public qelWatchedApp {
 public:
  bool OnInit() override {
    m_dir = std::getenv(kChildDataDir);
    restarted = exists(m_dir + kRestarting);
    MyApp::OnInit();
    presenter = std::make_unique<WaitingPresenter>(m_dir);
    if (!restarted) {
      II_miscNativeAccess* engine = m_wrapper.currentEngine();
      engine->insertModuleLast(engine->findCoreIndex(kModule));
    }
    m_start = Clock::now();
    startWatching();
    return true;
  }

  std::unique_ptr<WaitingPresenter> presenter;
  bool restarted = false;
  bool soundAgain = false;
  std::string chainAfter;
  wxString title;

 private:
  // A stream whose callback has run through the engine, and a title that shows its load.
  static bool running(mainFrame& frame) {
    return frame.audio().stream() != nullptr && frame.audio().block().denormalModeSet.load() &&
           frame.GetTitle().Contains("CPU");
  }
  void watch() override {
    mainFrame* frame = theFrame();
    if (!frame) return;
    const bool timedOut = Clock::now() - m_start > std::chrono::seconds(60);
    if (!running(*frame) && !timedOut) return;
    if (!restarted && !exists(m_dir + kRunning)) {
      touch(m_dir + kRunning);  // the test kills the server now
      return;
    }
    // Still the stream from before the kill, until the loss was noticed and answered.
    if (!restarted && !exists(m_dir + kAsked) && !timedOut) return;
    soundAgain = running(*frame);
    chainAfter = firstModuleOf(*m_wrapper.currentEngine());
    title = frame->GetTitle();
    stopWatching();
    chooseExit(*frame);
  }

  std::string m_dir;
  Clock::time_point m_start;
};

TEST(HostJackRestart, RunsAsChild) {
  if (!std::getenv(kChildFlag)) GTEST_SKIP() << "started by HostJackRestart";
  auto* app = new RestartingApp;
  qelRunProgramAsChild(app, kChildDataDir);
  if (::testing::Test::HasFatalFailure()) return;
  const bool soundAgain = app->soundAgain;
  const std::string chain = app->chainAfter;
  const wxString title = app->title;
  qelEndProgramAsChild(app);
  EXPECT_TRUE(soundAgain) << title;
  EXPECT_EQ(chain, kModule);
}

TEST(HostJackRestart, AKilledServerStartedAgainBringsTheSoundBack) {
  if (std::getenv(kChildFlag)) GTEST_SKIP();
  const std::string server = "qelRestart" + std::to_string(getpid());
  setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  JackServer jack(server);
  ASSERT_TRUE(jack.start()) << "jackd (Debian package jackd2) did not start";

  // A stored configuration of an earlier run with the server's devices chosen.
  const std::string dataDir = qelTestMakeTempDir("jackrestart");
  ASSERT_TRUE(prepareJackDataDir(dataDir, kModule)) << "the audio library offers no JACK";

  const pid_t pid = spawnSelf("HostJackRestart.RunsAsChild",
                              {std::string(kChildFlag) + "=1", std::string(kChildDataDir) + "=" + dataDir});
  ASSERT_NE(pid, 0);

  const bool ran = waitFor(dataDir + kRunning, std::chrono::seconds(60));
  EXPECT_TRUE(ran) << "the first stream never ran";
  if (ran) {
    jack.kill(SIGKILL);
    EXPECT_TRUE(waitFor(dataDir + kAsked, std::chrono::seconds(30))) << "the loss was never reported";
    EXPECT_TRUE(jack.start()) << "jackd did not start again";
  }
  touch(dataDir + kServerBack);
  EXPECT_EQ(waitForProgram(pid, std::chrono::seconds(120)), 0);

  const std::string boxes = readText(dataDir + kBoxes);
  EXPECT_EQ(boxes.rfind("The audio device was lost", 0), 0u) << boxes;
  EXPECT_EQ(boxes.find("Insufficient memory"), std::string::npos) << boxes;
  RecordProperty("reopened", exists(dataDir + kRestarting) ? "by the program's restart" : "in the running program");
  if (exists(dataDir + kRestarting)) {
    EXPECT_NE(boxes.find("cannot be reopened while the program runs"), std::string::npos) << boxes;
  }
  // The chain came through the restart and was saved again at the end.
  EXPECT_NE(readText(dataDir + "/live_preset.dat").find(kModule), std::string::npos);
}

}  // namespace
