#include "app/audio/qelAudioHost.h"
#include "app/frame/mainFrame.h"
#include "app/main/MyApp.h"
#include "app/prefs/qelPref.h"
#include "platform/qelProduct.h"
#include "support/qelAlsaTestDevices.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>
#include <portaudio.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildFlag = "QEL_HOST_PROGRAM_CHILD";
constexpr const char* kChildDataDir = "QEL_HOST_PROGRAM_DATA_DIR";
constexpr const char* kChildOutput = "QEL_HOST_PROGRAM_OUTPUT";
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

// The real application, which quits through its menu once enough audio came out.
class QuittingApp : public MyApp {
 public:
  bool OnInit() override {
    MyApp::OnInit();
    m_output = std::getenv(kChildOutput);
    m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { watch(); });
    m_watch.Start(50);
    return true;
  }
  int OnExit() override {
    m_watch.Stop();
    return MyApp::OnExit();
  }
  bool sawOutput = false;
  size_t fileMenuItems = 0;
  wxString titleWhileRunning;

 private:
  void watch() {
    sawOutput = fileSize(m_output) >= kWantedOutputBytes;
    // The devices run unpaced; the count only guards against a stream that never starts.
    if (!sawOutput && ++m_ticks < 1200) return;
    m_watch.Stop();
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* frame = dynamic_cast<mainFrame*>(w)) {
        fileMenuItems = frame->GetMenuBar()->GetMenu(0)->GetMenuItemCount();
        titleWhileRunning = frame->GetTitle();
        wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
        frame->GetEventHandler()->ProcessEvent(quit);
        return;
      }
    }
  }
  std::string m_output;
  wxTimer m_watch;
  int m_ticks = 0;
};

// Runs only inside the process that the end-to-end test starts.
TEST(HostProgram, RunsAsChild) {
  if (!std::getenv(kChildFlag)) GTEST_SKIP() << "started by HostEndToEnd";
  setenv(qelProduct::kDataDirEnv, std::getenv(kChildDataDir), 1);
  auto* app = new QuittingApp;
  wxApp::SetInstance(app);
  static char name[] = "tessaron-jyx";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  ASSERT_TRUE(wxEntryStart(argc, argv));
  ASSERT_TRUE(app->CallOnInit());
  app->OnRun();
  const bool sawOutput = app->sawOutput;
  const size_t fileMenuItems = app->fileMenuItems;
  const wxString title = app->titleWhileRunning;
  app->OnExit();
  wxEntryCleanup();
  EXPECT_TRUE(sawOutput);
  // Logging is off: no snapshot item in the File menu.
  EXPECT_EQ(fileMenuItems, 4u);
  EXPECT_TRUE(title.StartsWith("Brennix Electronics Tessaron Jyx")) << title;
}

int runProgram(const std::string& dataDir, const std::string& output) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string(kChildFlag) + "=1");
  env.push_back(std::string(kChildDataDir) + "=" + dataDir);
  env.push_back(std::string(kChildOutput) + "=" + output);
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=HostProgram.RunsAsChild";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

  // The stored configuration of an earlier run with the test devices chosen, so no dialog opens.
  ASSERT_EQ(Pa_Initialize(), paNoError);
  int32_t in = -1, out = -1;
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
    const std::string n = Pa_GetDeviceInfo(i)->name;
    if (n == qelAlsaTestDevices::kCaptureName) in = i;
    if (n == qelAlsaTestDevices::kPlaybackName) out = i;
  }
  const std::string digest = qelAudioHost::configurationDigest();
  Pa_Terminate();
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  {
    qelPref prefs(dataDir + "/preferences.dat");
    prefs.setInt("audio tech", 8);
    prefs.setInt("audio device in", in);
    prefs.setInt("audio device out", out);
    prefs.setInt("audio samplerate", qelAlsaTestDevices::kRate);
    prefs.setString("audio configuration md5", digest);
  }
  // The chain is written with the shipped preset keys of the source tree.
  std::ofstream(dataDir + "/options.ini") << "[options]\r\npreset keys folder = " << QEL_SOURCE_DIR
                                          << "/data/keys\r\n";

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

}  // namespace
