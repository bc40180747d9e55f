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
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <portaudio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/defs.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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

using Clock = std::chrono::steady_clock;

bool exists(const std::string& path) { return std::filesystem::exists(path); }
void touch(const std::string& path) { std::ofstream(path) << "1"; }
std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
bool waitFor(const std::string& path, std::chrono::seconds limit) {
  for (const auto end = Clock::now() + limit; Clock::now() < end;) {
    if (exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

mainFrame* theFrame() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<mainFrame*>(w)) return frame;
  return nullptr;
}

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

class RestartingApp : public MyApp {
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
    m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { watch(); });
    m_watch.Start(50);
    return true;
  }
  int OnExit() override {
    m_watch.Stop();
    return MyApp::OnExit();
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
  void watch() {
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
    m_watch.Stop();
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
    frame->GetEventHandler()->ProcessEvent(quit);
  }

  std::string m_dir;
  Clock::time_point m_start;
  wxTimer m_watch;
};

TEST(HostJackRestart, RunsAsChild) {
  if (!std::getenv(kChildFlag)) GTEST_SKIP() << "started by HostJackRestart";
  auto* app = new RestartingApp;
  qelRunProgramAsChild(app, kChildDataDir);
  if (::testing::Test::HasFatalFailure()) return;
  const bool soundAgain = app->soundAgain;
  const std::string chain = app->chainAfter;
  const wxString title = app->title;
  app->OnExit();
  wxEntryCleanup();
  EXPECT_TRUE(soundAgain) << title;
  EXPECT_EQ(chain, kModule);
}

// A JACK server of the test's own name, started and stopped by the test.
class JackServer {
 public:
  explicit JackServer(std::string name) : m_name(std::move(name)) {}
  ~JackServer() { kill(SIGTERM); }
  bool start() {
    std::string jackd = "jackd", n = "-n", d = "-d", dummy = "dummy", r = "-r", rate = "48000", p = "-p",
                period = "256";
    char* argv[] = {jackd.data(), n.data(), m_name.data(), d.data(), dummy.data(),
                    r.data(),     rate.data(), p.data(),   period.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&m_pid, "jackd", &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
      m_pid = 0;
      return false;
    }
    // Up once a client can join it.
    for (const auto end = Clock::now() + std::chrono::seconds(15); Clock::now() < end;) {
      jack_status_t status{};
      if (jack_client_t* c = jack_client_open("probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                              m_name.c_str())) {
        jack_client_close(c);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  void kill(int signal) {
    if (m_pid <= 0) return;
    ::kill(m_pid, signal);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
  }

 private:
  std::string m_name;
  pid_t m_pid = 0;
};

// Waits for the program; kills it after the limit. Its exit code, or 128 + signal.
int waitForProgram(pid_t pid, std::chrono::seconds limit) {
  int status = 0;
  for (const auto end = Clock::now() + limit; Clock::now() < end;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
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
  ASSERT_EQ(Pa_Initialize(), paNoError);
  const PaHostApiInfo* api = Pa_GetHostApiInfo(Pa_HostApiTypeIdToHostApiIndex(paJACK));
  ASSERT_NE(api, nullptr);
  const int32_t in = api->defaultInputDevice, out = api->defaultOutputDevice;
  const std::string digest = qelAudioHost::configurationDigest();
  Pa_Terminate();
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  qelStoreAudioChoice(dataDir, 12, in, out, 48000, digest);
  qelPrepareProgramDataDir(dataDir);
  qelWriteTestImage(dataDir + "/skins/" + kModule + "_background.jpg", 750, 128, 90);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kChildFlag) + "=1");
  env.push_back(std::string(kChildDataDir) + "=" + dataDir);
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=HostJackRestart.RunsAsChild";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);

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
