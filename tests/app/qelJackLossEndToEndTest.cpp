// The real program on a real JACK server that is killed under its running stream, the
// loss answered each way: the lost stream is never stopped nor closed (the library's stop
// would wait ten minutes for the dead server and its close then call into the dead
// client, which ended the program), the program plays on other devices in the same
// process, and File -> Exit writes the chain.

#include "app/audio/qelAudioHost.h"
#include "app/main/MyApp.h"
#include "engine/II_miscNativeAccess.h"
#include "framework/qelMessage.h"
#include "qelJackChildKit.h"
#include "qelWatchedApp.h"
#include "support/qelAlsaTestDevices.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>
#include <portaudio.h>
#include <wx/defs.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace qelJackChild;

constexpr const char* kChildRow = "QEL_JACK_LOSS_CHILD";  // the row the child answers by
constexpr const char* kChildDataDir = "QEL_JACK_LOSS_DATA_DIR";
constexpr const char* kModule = "chorus";
// Marker files in the data directory through which the test and the program meet.
constexpr const char* kRunning = "/running";         // the JACK stream runs
constexpr const char* kAsked = "/asked";             // the loss box is up
constexpr const char* kServerBack = "/server-back";  // the test started the server again
constexpr const char* kTouched = "/touched";         // a stop or close reached the lost stream
constexpr const char* kPlayedOn = "/played-on";      // the stream on the other devices ran
constexpr const char* kBoxes = "/boxes.txt";         // every box's text, in order

struct Row {
  const char* name;
  int32_t lossAnswer;   // to "The audio device was lost"
  bool serverBack;      // the server runs again before the answer
  bool restartOffered;  // "cannot be reopened while the program runs" comes, answered No
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    {"CancelStaysWithoutAudio", kQelAnswerCancel, false, false},
    {"YesOnceTheServerIsBackThenNoToTheRestart", kQelAnswerYes, true, true},
    {"NoChoosesOtherDevices", kQelAnswerNo, false, false},
};

const Row* rowNamed(const std::string& name) {
  for (const Row& row : kRows)
    if (name == row.name) return &row;
  return nullptr;
}

class AnsweringPresenter : public qelTestMessagePresenter {
 public:
  AnsweringPresenter(std::string dir, const Row& row) : m_dir(std::move(dir)), m_row(row) {}
  int32_t showModal(const std::string& text, const std::string& caption, int32_t style) override {
    qelTestMessagePresenter::showModal(text, caption, style);
    std::ofstream(m_dir + kBoxes, std::ios::app) << text << "\n----\n";
    if (text.find("audio device was lost") != std::string::npos) {
      touch(m_dir + kAsked);
      if (m_row.serverBack) waitFor(m_dir + kServerBack, std::chrono::seconds(60));
      return m_row.lossAnswer;
    }
    if (text.find("restart the program") != std::string::npos) return kQelAnswerNo;
    return text.find("does not answer yet") != std::string::npos ? kQelAnswerCancel : kQelAnswerOk;
  }

 private:
  std::string m_dir;
  Row m_row;
};

// Every stop and close of the host, noted when it reaches a JACK stream that ended on its own.
qelAudioStreamCalls watchedCalls(const std::string& dir) {
  qelAudioStreamCalls calls;
  auto note = [dir](PaStream* s) {
    if (Pa_GetStreamHostApiType(s) == paJACK && Pa_IsStreamActive(s) != 1) touch(dir + kTouched);
  };
  calls.stop = [note](PaStream* s) {
    note(s);
    return Pa_StopStream(s);
  };
  calls.close = [note](PaStream* s) {
    note(s);
    return Pa_CloseStream(s);
  };
  return calls;
}

class LosingApp : public qelWatchedApp {
 public:
  bool OnInit() override {
    m_dir = std::getenv(kChildDataDir);
    m_row = rowNamed(std::getenv(kChildRow));
    if (!m_row) return false;
    MyApp::OnInit();
    presenter = std::make_unique<AnsweringPresenter>(m_dir, *m_row);
    II_miscNativeAccess* engine = m_wrapper.currentEngine();
    engine->insertModuleLast(engine->findCoreIndex(kModule));
    if (mainFrame* frame = theFrame()) frame->audio().setStreamCalls(watchedCalls(m_dir));
    m_start = Clock::now();
    startWatching();
    return true;
  }

  std::unique_ptr<AnsweringPresenter> presenter;
  bool libraryHeld = false;

 private:
  static bool running(mainFrame& frame) {
    return frame.audio().stream() != nullptr && frame.audio().block().denormalModeSet.load() &&
           frame.GetTitle().Contains("CPU");
  }
  // The test's playback and capture devices, as the devices dialog stores them.
  static void chooseTestDevices(qelAudioHost& audio) {
    audio.m_iTechnology = paALSA;
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
      const std::string name = Pa_GetDeviceInfo(i)->name;
      if (name == qelAlsaTestDevices::kCaptureName) audio.block().deviceIn = i;
      if (name == qelAlsaTestDevices::kPlaybackName) audio.block().deviceOut = i;
    }
    audio.block().sampleRate = qelAlsaTestDevices::kRate;
  }
  void watch() override {
    mainFrame* frame = theFrame();
    if (!frame || m_busy) return;
    qelAudioHost& audio = frame->audio();
    const bool timedOut = Clock::now() - m_start > std::chrono::seconds(90);
    if (m_phase == Phase::FirstStream) {
      if (!running(*frame) && !timedOut) return;
      touch(m_dir + kRunning);  // the test kills the server now
      m_phase = Phase::Loss;
      return;
    }
    if (m_phase == Phase::Loss) {
      // "No" opens the devices dialog, where the user chooses the test's devices.
      for (wxWindow* w : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(w);
        if (dialog && dialog->IsModal() && !qelMessageIsShowing()) {
          chooseTestDevices(audio);
          dialog->EndModal(0);
          m_phase = Phase::OtherDevices;
          return;
        }
      }
      const bool answered = exists(m_dir + kAsked) && !qelMessageIsShowing() && audio.stream() == nullptr;
      if (!answered && !timedOut) return;
      if (!timedOut) {
        // File -> Audio devices later, the test's devices chosen.
        m_busy = true;
        audio.beginDeviceChoice();
        chooseTestDevices(audio);
        audio.endDeviceChoice();
        m_busy = false;
      }
      m_phase = Phase::OtherDevices;
      return;
    }
    if (!running(*frame) && !timedOut) return;
    if (running(*frame)) touch(m_dir + kPlayedOn);
    libraryHeld = audio.libraryHeld();
    stopWatching();
    chooseExit(*frame);
  }

  enum class Phase { FirstStream, Loss, OtherDevices };
  Phase m_phase = Phase::FirstStream;
  bool m_busy = false;
  std::string m_dir;
  const Row* m_row = nullptr;
  Clock::time_point m_start;
};

TEST(HostJackLoss, RunsAsChild) {
  if (!std::getenv(kChildRow)) GTEST_SKIP() << "started by HostJackLoss";
  auto* app = new LosingApp;
  qelRunProgramAsChild(app, kChildDataDir);
  if (::testing::Test::HasFatalFailure()) return;
  const bool held = app->libraryHeld;
  qelEndProgramAsChild(app);
  // The lost stream stays with the library, which the exit therefore leaves open.
  EXPECT_TRUE(held);
}

class HostJackLoss : public ::testing::TestWithParam<Row> {};

TEST_P(HostJackLoss, TheProgramLivesPlaysOnOtherDevicesAndKeepsTheChain) {
  if (std::getenv(kChildRow)) GTEST_SKIP();
  const Row& row = GetParam();
  const std::string server = "qelLoss" + std::to_string(getpid());
  setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
  JackServer jack(server);
  ASSERT_TRUE(jack.start()) << "jackd (Debian package jackd2) did not start";
  // The other devices: ALSA's, defined in the home folder the child inherits.
  qelAlsaTestDevices devices(std::vector<int16_t>(2048, 0));
  const std::string dataDir = qelTestMakeTempDir("jackloss");
  ASSERT_TRUE(prepareJackDataDir(dataDir, kModule)) << "the audio library offers no JACK";

  const pid_t pid = spawnSelf("HostJackLoss.RunsAsChild", {std::string(kChildRow) + "=" + row.name,
                                                           std::string(kChildDataDir) + "=" + dataDir});
  ASSERT_NE(pid, 0);
  const bool ran = waitFor(dataDir + kRunning, std::chrono::seconds(60));
  EXPECT_TRUE(ran) << "the first stream never ran";
  if (ran) {
    jack.kill(SIGKILL);
    EXPECT_TRUE(waitFor(dataDir + kAsked, std::chrono::seconds(30))) << "the loss was never reported";
    if (row.serverBack) {
      EXPECT_TRUE(jack.start()) << "jackd did not start again";
    }
  }
  touch(dataDir + kServerBack);
  EXPECT_EQ(waitForProgram(pid, std::chrono::seconds(120)), 0);

  EXPECT_FALSE(exists(dataDir + kTouched)) << "a stop or close reached the stream of the dead server";
  EXPECT_TRUE(exists(dataDir + kPlayedOn)) << "the other devices never played";
  const std::string boxes = readText(dataDir + kBoxes);
  EXPECT_EQ(boxes.rfind("The audio device was lost", 0), 0u) << boxes;
  EXPECT_EQ(boxes.find("cannot be reopened while the program runs") != std::string::npos, row.restartOffered) << boxes;
  EXPECT_EQ(boxes.find("does not answer yet"), std::string::npos) << boxes;
  EXPECT_NE(readText(dataDir + "/live_preset.dat").find(kModule), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, HostJackLoss, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
