#include "app/audio/qelAudioHost.h"
#include "app/prefs/qelPref.h"
#include "framework/qelAppPaths.h"
#include "framework/qelDataFolderCheck.h"
#include "qelRecordingEngine.h"
#include "qelSlotWrapper.h"
#include "support/qelAlsaTestDevices.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>
#include <portaudio.h>
#include <wx/defs.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Streams that exist only as addresses: a test marks one dead (ended on its own, as
// when the audio server is killed) or makes stop hang until it is released.
class FakeStreams {
 public:
  qelAudioStreamCalls calls() {
    qelAudioStreamCalls c;
    c.open = [this](PaStream** s, const PaStreamParameters*, const PaStreamParameters*, double, unsigned long,
                    PaStreamFlags, PaStreamCallback*, void*) {
      std::lock_guard<std::mutex> guard(m_lock);
      // As the library answers for a client of an audio server that has gone.
      if (refuseOpen) return openError;
      *s = &m_objects.at(opened++);
      m_api[*s] = nextApi;
      return PaError{paNoError};
    };
    c.start = [](PaStream*) { return paNoError; };
    c.stop = [this](PaStream*) {
      std::unique_lock<std::mutex> guard(m_lock);
      ++stops;
      m_released.wait(guard, [this] { return !hangStop; });
      ++stopsReturned;
      return stopResult;
    };
    c.close = [this](PaStream*) {
      std::lock_guard<std::mutex> guard(m_lock);
      ++closes;
      return paNoError;
    };
    c.isActive = [this](PaStream* s) {
      std::lock_guard<std::mutex> guard(m_lock);
      return dead.count(s) ? 0 : 1;
    };
    c.hostApiType = [this](PaStream* s) {
      std::lock_guard<std::mutex> guard(m_lock);
      return m_api.at(s);
    };
    return c;
  }
  void release() {
    std::lock_guard<std::mutex> guard(m_lock);
    hangStop = false;
    m_released.notify_all();
  }
  int closed() {
    std::lock_guard<std::mutex> guard(m_lock);
    return closes;
  }
  int stopsDone() {
    std::lock_guard<std::mutex> guard(m_lock);
    return stopsReturned;
  }

  int opened = 0, stops = 0, stopsReturned = 0, closes = 0;
  bool hangStop = false;
  PaError stopResult = paNoError;  // what a stop answers once it returns
  PaHostApiTypeId nextApi = paALSA;  // the back end of the streams opened from now on
  bool refuseOpen = false;
  PaError openError = paInsufficientMemory;  // what a refused open answers
  std::set<PaStream*> dead;

 private:
  struct Object {
    std::array<char, 256> bytes{};  // no stream magic: the library's own queries refuse it
  };
  std::array<Object, 8> m_objects{};
  std::map<PaStream*, PaHostApiTypeId> m_api;
  std::mutex m_lock;
  std::condition_variable m_released;
};

// True when a JACK server of this machine answers the audio library (tests assume none).
bool libraryOffersJack() {
  if (Pa_Initialize() != paNoError) return false;
  const bool jack = Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0;
  Pa_Terminate();
  return jack;
}

struct AudioHostFixture : ::testing::Test {
  void SetUp() override {
    devices = std::make_unique<qelAlsaTestDevices>(std::vector<int16_t>(2048, 0));
    ASSERT_EQ(Pa_Initialize(), paNoError);
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
      const std::string name = Pa_GetDeviceInfo(i)->name;
      if (name == qelAlsaTestDevices::kCaptureName) in = i;
      if (name == qelAlsaTestDevices::kPlaybackName) out = i;
    }
    digest = qelAudioHost::configurationDigest();
    Pa_Terminate();
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    prefs.setPath(qelTestDataDir() + "/preferences.dat");
    prefs.setInt("audio tech", 8);
    prefs.setInt("audio device in", in);
    prefs.setInt("audio device out", out);
    prefs.setInt("audio samplerate", qelAlsaTestDevices::kRate);
    host.setStreamCalls(streams.calls());
    // No real JACK server is asked: the answers are the test's.
    host.setJackProbe([this] {
      ++probes;
      const bool running = !serverAnswers.empty() && serverAnswers.front();
      if (!serverAnswers.empty()) serverAnswers.pop_front();
      return qelJackServerProbe::Answer{running, running ? "" : "no connection to the server (status 0x11)"};
    });
    host.setHooks({nullptr, nullptr, [this] { ++dialogs; }, [this] { lostBeforeAsking = presenter.shown.empty(); }, nullptr});
  }
  void TearDown() override {
    streams.release();
    host.unprepareAudioSubSystem();
    prefs.setPath("");
  }
  // A stored configuration of an earlier run, so no dialog opens, and a running stream.
  void startStream() {
    prefs.setString("audio configuration md5", digest);
    ASSERT_TRUE(host.prepareAudioSubSystem());
    ASSERT_TRUE(host.startAudio());
    ASSERT_NE(host.stream(), nullptr);
  }

  std::unique_ptr<qelAlsaTestDevices> devices;
  int32_t in = -1, out = -1;
  std::string digest;
  qelPref prefs;
  qelRecordingEngine engine;
  qelSlotWrapper wrapper{&engine};
  qelAudioHost host{prefs, wrapper};
  FakeStreams streams;
  qelTestMessagePresenter presenter;
  int dialogs = 0;
  bool lostBeforeAsking = false;
  int probes = 0;
  std::deque<bool> serverAnswers;  // empty: no server
};

struct LossRow {
  const char* name;
  int32_t answer;
  int opened;   // streams opened in all
  int dialogs;  // device dialogs opened
};

void PrintTo(const LossRow& row, std::ostream* os) { *os << row.name; }

class LostStream : public AudioHostFixture, public ::testing::WithParamInterface<LossRow> {};

TEST_P(LostStream, IsClosedAndReportedOnceThenRetriedOrChosenAgain) {
  startStream();
  EXPECT_FALSE(host.checkStream());  // a running stream is left alone
  streams.dead.insert(host.stream());
  presenter.answers.push_back(GetParam().answer);
  EXPECT_TRUE(host.checkStream());
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_NE(presenter.shown[0].text.find("audio device was lost"), std::string::npos);
  EXPECT_EQ(presenter.shown[0].style, kQelBoxYesNoCancelWarning);
  EXPECT_TRUE(lostBeforeAsking);  // the frame clears the load from its title first
  EXPECT_EQ(streams.stops, 1);
  EXPECT_EQ(streams.closes, 1);
  EXPECT_TRUE(engine.called("unprepareProcessing"));
  EXPECT_EQ(streams.opened, GetParam().opened);
  EXPECT_EQ(dialogs, GetParam().dialogs);
  EXPECT_EQ(host.stream() != nullptr, GetParam().opened == 2);
  // Later polls say nothing more: the lost stream is gone, a retried one runs.
  EXPECT_FALSE(host.checkStream());
  EXPECT_FALSE(host.checkStream());
  EXPECT_EQ(presenter.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, LostStream,
                         ::testing::Values(LossRow{"YesRetriesTheSameDevices", kQelAnswerYes, 2, 0},
                                           LossRow{"NoOpensTheDeviceDialog", kQelAnswerNo, 1, 1},
                                           LossRow{"CancelStaysSilent", kQelAnswerCancel, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioHostFixture, ARetryThatCannotOpenOffersTheDeviceDialog) {
  startStream();
  streams.dead.insert(host.stream());
  presenter.answers.push_back(kQelAnswerYes);
  prefs.setPath("");
  host.block().deviceIn = -1;  // the devices are no longer there to open
  EXPECT_TRUE(host.checkStream());
  EXPECT_EQ(streams.opened, 1);
  EXPECT_EQ(dialogs, 1);
}

TEST_F(AudioHostFixture, AStreamThatNeverStopsIsAbandonedAndNeverBlocksTheExit) {
  qelTestLogRecorder log;
  startStream();
  host.setCloseWait(std::chrono::milliseconds(50));
  streams.hangStop = true;
  qelAudioCallbackBlock* lingering = &host.block();
  // Returns while the library's stop still hangs.
  EXPECT_TRUE(host.stopAudio());
  EXPECT_EQ(host.stream(), nullptr);
  EXPECT_EQ(streams.closed(), 0);
  EXPECT_TRUE(lingering->abandoned);  // kept alive by the closing helper, left alone by the callback
  EXPECT_NE(&host.block(), lingering);
  EXPECT_EQ(host.block().deviceIn, in);  // the next stream keeps the settings
  EXPECT_FALSE(host.block().abandoned);
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "abandoned"), 1);
  // The library is not terminated under the hanging stream.
  EXPECT_TRUE(host.unprepareAudioSubSystem());
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "left open"), 1);

  streams.release();
  for (int i = 0; i < 2000 && streams.closed() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(streams.closed(), 1);
  Pa_Terminate();  // the initialisation that the host had to leave open
}

TEST_F(AudioHostFixture, TheFirstStartSavesTheDeviceFingerprintWithTheChoices) {
  // The device dialog stores the choices and starts the stream, which saves the store.
  host.setHooks({nullptr, nullptr, [this] {
                   ++dialogs;
                   host.block().deviceIn = in;
                   host.block().deviceOut = out;
                   host.storeChoices();
                   host.startAudio();
                 },
                 nullptr, nullptr});
  ASSERT_TRUE(host.prepareAudioSubSystem());
  EXPECT_EQ(dialogs, 1);
  ASSERT_NE(host.stream(), nullptr);
  // What is on disk now, as an abnormal end would leave it, no longer asks at the next start.
  qelPref onDisk(qelTestDataDir() + "/preferences.dat");
  EXPECT_EQ(onDisk.getString("audio configuration md5", ""), digest);
  EXPECT_EQ(onDisk.getInt("audio device in", -1), in);
  onDisk.setPath("");
}

// Without a stored configuration the dialog opens on the system's default ALSA devices
// (no audio server runs in the tests), and the start-up does not try the stream again.
TEST_F(AudioHostFixture, AFirstStartOffersTheDefaultDevicesAndTriesTheStreamOnce) {
  ASSERT_EQ(Pa_Initialize(), paNoError);
  const PaHostApiInfo* alsa = Pa_GetHostApiInfo(Pa_HostApiTypeIdToHostApiIndex(paALSA));
  ASSERT_NE(alsa, nullptr);
  const int32_t defaultIn = alsa->defaultInputDevice, defaultOut = alsa->defaultOutputDevice;
  Pa_Terminate();
  int32_t offeredIn = -2, offeredOut = -2, offeredTechnology = -2;
  host.setHooks({nullptr, nullptr, [&] {
                   ++dialogs;
                   offeredTechnology = host.m_iTechnology;
                   offeredIn = host.block().deviceIn;
                   offeredOut = host.block().deviceOut;
                 },
                 nullptr, nullptr});
  prefs.setInt("audio tech", 3);
  ASSERT_TRUE(host.prepareAudioSubSystem());
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(offeredTechnology, 8);
  EXPECT_EQ(offeredIn, defaultIn);
  EXPECT_EQ(offeredOut, defaultOut);
  EXPECT_TRUE(host.startedByPrepare());
}

// A stream that does not open says why in one box: for a rate the device refuses, which
// rate would open comes before the audio library's words and the devices.
TEST_F(AudioHostFixture, ARefusedRateIsExplainedBeforeTheLibrarysWords) {
  struct Case {
    const char* what;
    PaError error;
    std::string opening;
  };
  const Case cases[] = {
      {"a refused rate", paInvalidSampleRate,
       "The audio device does not take 48000 Hz.\nChoose another rate under File > Audio devices.\n\nInvalid "
       "sample rate\nInput device = "},
      {"another error", paInsufficientMemory, "Insufficient memory\nInput device = "},
  };
  prefs.setString("audio configuration md5", digest);
  ASSERT_TRUE(host.prepareAudioSubSystem());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presenter.shown.clear();
    streams.refuseOpen = true;
    streams.openError = c.error;
    EXPECT_FALSE(host.startAudio());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].text.rfind(c.opening, 0), 0u) << presenter.shown[0].text;
  }
  EXPECT_EQ(presenter.shown[0].text.find("Hz"), std::string::npos) << "no rate where the rate was not refused";
}

// The device dialog says when its choice cannot be kept for the next start, after why
// it opens; with a data folder that takes files it says nothing of it.
TEST_F(AudioHostFixture, TheDeviceDialogSaysWhenItsChoiceWillNotBeKept) {
  const std::string folder = qelTestMakeTempDir("devicenote");
  qelSetInstallationDir(folder);
  qelSetDataDir("");
  EXPECT_EQ(host.deviceDialogNote(), "");
  host.m_sDeviceNote = "Why it opens.";
  EXPECT_EQ(host.deviceDialogNote(), "Why it opens.");
  const std::string file = folder + "/plain";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  qelSetInstallationDir(file);
  qelSetDataDir("");
  const std::string note = qelDataFolderCheck::notKeptNote(
      file, {qelDataFolderCheck::Trouble::NotAFolder, "a file of that name is in its place"});
  EXPECT_EQ(note, "This choice will not be kept for the next start: the data folder " + file +
                      " is not a folder (a file of that name is in its place).");
  EXPECT_EQ(host.deviceDialogNote(), "Why it opens.\n" + note);
  host.m_sDeviceNote.clear();
  EXPECT_EQ(host.deviceDialogNote(), note);
  qelResetAppPaths();
}

// What the start's device dialog is shown with, when the start opens it.
struct OfferedChoice {
  int32_t technology = -2, deviceIn = -2, deviceOut = -2;
  std::string note;
};

struct StartDialogRow {
  const char* name;
  int32_t storedTechnology;
  bool storedDigest;  // a configuration of another machine was stored: not this one's
  std::string damage;  // the preferences file's bytes at the start; empty: the file is whole
  std::deque<bool> serverAnswers;
  std::string note;  // "%KEPT%" stands for where the damaged file is kept
  std::string keptBefore;  // a damaged file kept at an earlier start; empty: none
};

void PrintTo(const StartDialogRow& row, std::ostream* os) { *os << row.name; }

class StartDialog : public AudioHostFixture, public ::testing::WithParamInterface<StartDialogRow> {
 protected:
  void SetUp() override {
    AudioHostFixture::SetUp();
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    if (server != nullptr) serverBefore = server;
    hadServer = server != nullptr;
    setenv("JACK_DEFAULT_SERVER", "qel-nobody", 1);
  }
  void TearDown() override {
    if (hadServer) setenv("JACK_DEFAULT_SERVER", serverBefore.c_str(), 1);
    else unsetenv("JACK_DEFAULT_SERVER");
    AudioHostFixture::TearDown();
  }
  std::string serverBefore;
  bool hadServer = false;
};

// The start asks for the devices again and its dialog says why: the stored choice could
// not be read (the file is kept aside first, byte for byte), the devices are others, or
// the driver technology chosen before is not there now, named, and then the dialog offers
// what the machine has, as a first start does. A first start says nothing.
TEST_P(StartDialog, SaysWhyItAsksAgainAndOffersWhatTheMachineHas) {
  if (libraryOffersJack()) GTEST_SKIP() << "a JACK server of this machine is offered";
  const StartDialogRow& row = GetParam();
  ASSERT_EQ(Pa_Initialize(), paNoError);
  const PaHostApiInfo* alsa = Pa_GetHostApiInfo(Pa_HostApiTypeIdToHostApiIndex(paALSA));
  ASSERT_NE(alsa, nullptr);
  const int32_t defaultIn = alsa->defaultInputDevice, defaultOut = alsa->defaultOutputDevice;
  Pa_Terminate();
  const std::string file = prefs.path();
  // A file kept at an earlier start stays as it was: this start's goes to the next name.
  const std::string keptAs = file + (row.keptBefore.empty() ? ".unreadable" : ".unreadable.2");
  if (!row.keptBefore.empty()) qelTestWriteFile(file + ".unreadable", row.keptBefore);
  if (!row.damage.empty()) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(row.damage.data(), 1, row.damage.size(), f);
    std::fclose(f);
    ASSERT_TRUE(prefs.load());
    ASSERT_FALSE(prefs.wasReadWhole());
  }
  // What the store holds when the dialog's question comes, read from the file or not.
  prefs.setInt("audio tech", row.storedTechnology);
  prefs.setInt("audio device in", -1);
  prefs.setInt("audio device out", -1);
  if (row.storedDigest) prefs.setString("audio configuration md5", "of another machine");
  serverAnswers = row.serverAnswers;
  OfferedChoice offered;
  host.setHooks({nullptr, nullptr, [&] {
                   ++dialogs;
                   offered = {host.m_iTechnology, host.block().deviceIn, host.block().deviceOut,
                              host.deviceDialogNote()};
                 },
                 nullptr, nullptr});
  ASSERT_TRUE(host.prepareAudioSubSystem());
  ASSERT_EQ(dialogs, 1);
  EXPECT_EQ(offered.technology, 8) << "what the machine has: ALSA, no JACK server runs";
  EXPECT_EQ(offered.deviceIn, defaultIn);
  EXPECT_EQ(offered.deviceOut, defaultOut);
  std::string note = row.note;
  if (const size_t at = note.find("%KEPT%"); at != std::string::npos) note.replace(at, 6, keptAs);
  EXPECT_EQ(offered.note, note);
  if (!row.damage.empty()) {
    std::FILE* f = std::fopen(keptAs.c_str(), "rb");
    ASSERT_NE(f, nullptr) << "kept before the dialog opened";
    std::string kept(row.damage.size() + 1, '\0');
    kept.resize(std::fread(kept.data(), 1, kept.size(), f));
    std::fclose(f);
    EXPECT_EQ(kept, row.damage);
    std::remove(keptAs.c_str());
  }
  if (!row.keptBefore.empty()) {
    EXPECT_EQ(qelTestReadFile(file + ".unreadable"), row.keptBefore);
    std::remove((file + ".unreadable").c_str());
  }
  std::remove(file.c_str());
}

// A header of the preferences file with a record cut short after it.
std::string cutRecord() {
  std::string bytes("zuvpref\0\x06\0\0\0", 12);
  bytes += std::string("\x9c\x06\0\0", 4);  // an integer record's 1692 bytes
  bytes += std::string(100, '\0');
  return bytes;
}

const std::string kAsk = "Please select a device for audio input and output.\n";
const std::string kDamaged =
    "The audio choices stored before could not be read: the file that holds them is damaged. It is kept as\n%KEPT%";

INSTANTIATE_TEST_SUITE_P(
    Starts, StartDialog,
    ::testing::Values(
        StartDialogRow{"AFirstStart", 8, false, "", {}, "", ""},
        StartDialogRow{"OtherDevices", 8, true, "", {}, kAsk + "The number of available devices has changed.\n ", ""},
        StartDialogRow{"ADamagedFile", 8, false, "not a preferences file at all", {}, kAsk + kDamaged + "\n ", ""},
        StartDialogRow{"ADamagedFileBesideOneKeptBefore", 8, false, cutRecord(), {},
                       kAsk + kDamaged + "\n(a preferences file kept there before stays as it was)\n ",
                       "kept at an earlier start"},
        StartDialogRow{"AFileCutInsideARecord", 12, false, cutRecord(), {}, kAsk + kDamaged + "\n ", ""},
        StartDialogRow{"JackWithoutItsServer", 12, true, "", {},
                       kAsk + "The driver technology chosen before, JACK, is not there now (no JACK server named "
                              "\"qel-nobody\" answers): the dialog offers what this machine has.\n ", ""},
        StartDialogRow{"JackWhoseServerTheLibraryMisses", 12, true, "", {true, true, true},
                       kAsk + "The driver technology chosen before, JACK, is not there now (the JACK server "
                              "\"qel-nobody\" answers, but the audio library did not reach it): the dialog offers "
                              "what this machine has.\n ", ""},
        StartDialogRow{"ATechnologyThisMachineHasNot", 3, true, "", {},
                       kAsk + "The driver technology chosen before, ASIO, is not there now: the dialog offers what "
                              "this machine has.\n ", ""},
        StartDialogRow{"ADamagedFileAndJackGone", 12, true, cutRecord(), {},
                       kAsk + kDamaged + "\nThe driver technology chosen before, JACK, is not there now (no JACK "
                                         "server named \"qel-nobody\" answers): the dialog offers what this machine "
                                         "has.\n ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioHostFixture, AStoredConfigurationLeavesTheStartToTheCaller) {
  prefs.setString("audio configuration md5", digest);
  ASSERT_TRUE(host.prepareAudioSubSystem());
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(host.startedByPrepare());
}

// A JACK server that is killed marks its client's stream inactive and never calls back
// again: the library's stop would wait ten minutes for that call and its close then call
// into the dead client, which ended the program. The lost stream is never stopped nor
// closed, whatever the answer; the library keeps it, so it is neither reopened nor
// terminated, and other devices open in it.
struct DroppedClientRow {
  const char* name;
  std::vector<int32_t> answers;  // the loss box, then the restart offer
  int restarts;                  // the program's restart asked for
};

void PrintTo(const DroppedClientRow& row, std::ostream* os) { *os << row.name; }

class DroppedClient : public AudioHostFixture, public ::testing::WithParamInterface<DroppedClientRow> {};

TEST_P(DroppedClient, TheLostStreamIsLeftToTheLibraryAndOtherDevicesOpen) {
  qelTestLogRecorder log;
  int restarts = 0;
  host.setHooks({nullptr, nullptr, [this] { ++dialogs; }, nullptr, [&] { ++restarts; }});
  streams.nextApi = paJACK;
  startStream();
  qelAudioCallbackBlock* lost = &host.block();
  streams.nextApi = paALSA;
  streams.dead.insert(host.stream());
  streams.refuseOpen = true;  // what the dead client answers to an open
  presenter.answers.assign(GetParam().answers.begin(), GetParam().answers.end());
  EXPECT_TRUE(host.checkStream());
  EXPECT_EQ(streams.stops, 0);
  EXPECT_EQ(streams.closes, 0);
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "left open to the audio library"), 1);
  EXPECT_TRUE(lost->abandoned);  // its block stays with it, untouched by a new stream
  EXPECT_NE(&host.block(), lost);
  EXPECT_EQ(host.stream(), nullptr);
  EXPECT_EQ(restarts, GetParam().restarts);
  ASSERT_EQ(presenter.shown.size(), GetParam().answers.size());
  if (presenter.shown.size() > 1) {
    EXPECT_NE(presenter.shown[1].text.find("cannot be reopened while the program runs"), std::string::npos);
  }

  // Other devices, chosen later: they open in the library as it is, never reopened.
  streams.refuseOpen = false;
  host.refreshDevices();
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "Reopening the audio library"), 0);
  EXPECT_TRUE(host.startAudio());
  EXPECT_NE(host.stream(), nullptr);
  // The exit closes the new stream only and leaves the library open.
  EXPECT_TRUE(host.unprepareAudioSubSystem());
  EXPECT_EQ(streams.stops, 1);
  EXPECT_EQ(streams.closes, 1);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "left open"), 1);
  Pa_Terminate();  // the initialisation the host had to leave open
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DroppedClient,
    ::testing::Values(DroppedClientRow{"CancelStaysWithoutAudio", {kQelAnswerCancel}, 0},
                      DroppedClientRow{"NoOpensTheDeviceDialog", {kQelAnswerNo}, 0},
                      DroppedClientRow{"YesThenNoToTheRestart", {kQelAnswerYes, kQelAnswerNo}, 0},
                      DroppedClientRow{"YesThenTheRestart", {kQelAnswerYes, kQelAnswerYes}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop that outlasts the closer's wait is abandoned; when the library gives up on it at
// last (ten minutes on JACK), the stream's client is gone and its close would call into
// it: the stream stays open and holds the library for good. A stop that only came late
// closes, and the library opens again.
struct LateStopRow {
  const char* name;
  PaError stopResult;
  int closes;
  bool reopens;
};

void PrintTo(const LateStopRow& row, std::ostream* os) { *os << row.name; }

class LateStop : public AudioHostFixture, public ::testing::WithParamInterface<LateStopRow> {};

TEST_P(LateStop, ClosesOnlyAStreamTheLibraryStopped) {
  qelTestLogRecorder log;
  int restarts = 0;
  host.setHooks({nullptr, nullptr, [this] { ++dialogs; }, nullptr, [&] { ++restarts; }});
  startStream();
  host.setCloseWait(std::chrono::milliseconds(50));
  streams.hangStop = true;
  streams.stopResult = GetParam().stopResult;
  streams.dead.insert(host.stream());
  presenter.answers = {kQelAnswerCancel};
  EXPECT_TRUE(host.checkStream());
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "abandoned"), 1);

  streams.release();
  // The helper has decided once the library is let go or the stream is said to stay open.
  for (int i = 0; i < 2000 && host.libraryHeld() && log.count(QEL_LOG_ERROR, "left open, not closed") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(streams.stopsDone(), 1);
  EXPECT_EQ(streams.closed(), GetParam().closes);
  EXPECT_EQ(host.libraryHeld(), !GetParam().reopens);

  streams.refuseOpen = !GetParam().reopens;  // a library kept open still holds the dead client
  presenter.shown.clear();
  presenter.answers = {kQelAnswerNo};
  EXPECT_EQ(host.startAudio(), GetParam().reopens);
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "Reopening the audio library"), GetParam().reopens ? 1 : 0);
  EXPECT_EQ(presenter.shown.size(), GetParam().reopens ? 0u : 1u);  // the restart offer
  EXPECT_EQ(restarts, 0);
  EXPECT_TRUE(host.unprepareAudioSubSystem());
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "left open"), GetParam().reopens ? 0 : 1);
  if (!GetParam().reopens) Pa_Terminate();
}

INSTANTIATE_TEST_SUITE_P(StopResults, LateStop,
                         ::testing::Values(LateStopRow{"StoppedLateIsClosed", paNoError, 1, true},
                                           LateStopRow{"GivenUpIsLeftOpen", paTimedOut, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The audio server died and its stream's stop never returns: the library keeps its
// client of the dead server, so a retry says so plainly and offers a new start instead
// of the library's "Insufficient memory"; once the stream has let go, a retry reopens.
TEST_F(AudioHostFixture, ARetryUnderAStreamThatHoldsTheLibraryOffersARestart) {
  for (int32_t restartAnswer : {kQelAnswerYes, kQelAnswerNo}) {
    SCOPED_TRACE(restartAnswer == kQelAnswerYes ? "restart" : "stay");
    int restarts = 0;
    host.setHooks({nullptr, nullptr, [this] { ++dialogs; }, nullptr, [&] { ++restarts; }});
    if (!host.isPrepared()) startStream();
    else ASSERT_TRUE(host.startAudio());
    host.setCloseWait(std::chrono::milliseconds(50));
    streams.hangStop = true;
    streams.refuseOpen = true;
    streams.dead.insert(host.stream());
    presenter.shown.clear();
    presenter.answers = {kQelAnswerYes, restartAnswer};
    EXPECT_TRUE(host.checkStream());
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_NE(presenter.shown[1].text.find("cannot be reopened while the program runs"), std::string::npos);
    EXPECT_EQ(presenter.shown[1].text.find("Insufficient memory"), std::string::npos);
    EXPECT_EQ(presenter.shown[1].style, kQelBoxYesNoWarning);
    EXPECT_EQ(restarts, restartAnswer == kQelAnswerYes ? 1 : 0);
    EXPECT_EQ(dialogs, 0);  // the device dialog would fail the same way
    EXPECT_EQ(host.stream(), nullptr);

    // The abandoned stop returns at last: the next try reopens the library and runs.
    streams.release();
    for (int i = 0; i < 2000 && streams.closed() < streams.stops; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    streams.refuseOpen = false;
    presenter.shown.clear();
    EXPECT_TRUE(host.startAudio());
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_NE(host.stream(), nullptr);
  }
}

// The title says " - no audio" only after a try left no stream, not while the first
// device dialog is still open.
TEST_F(AudioHostFixture, AudioCountsAsFailedOnlyAfterAStreamDidNotRunOrWasLost) {
  bool failedWhileTheDialogIsOpen = true;
  host.setHooks({nullptr, nullptr, [&] { failedWhileTheDialogIsOpen = host.audioFailed(); }, nullptr, nullptr});
  EXPECT_FALSE(host.audioFailed());
  ASSERT_TRUE(host.prepareAudioSubSystem());  // a first start: the dialog opens in it
  EXPECT_FALSE(failedWhileTheDialogIsOpen);
  EXPECT_FALSE(host.audioFailed());
  host.m_iTechnology = 8;
  host.block().deviceIn = in;
  host.block().deviceOut = out;
  streams.refuseOpen = true;
  EXPECT_FALSE(host.startAudio());
  EXPECT_TRUE(host.audioFailed());
  streams.refuseOpen = false;
  ASSERT_TRUE(host.startAudio());
  EXPECT_FALSE(host.audioFailed());
  streams.dead.insert(host.stream());
  presenter.answers = {kQelAnswerCancel};
  ASSERT_TRUE(host.checkStream());
  EXPECT_TRUE(host.audioFailed());
}

struct NoServerRow {
  const char* name;
  std::deque<int32_t> answers;   // the lost box first, then each "does not answer yet" box
  std::deque<bool> serverAnswers;
  int probes;
  int noServerBoxes;
  int dialogs;
};

void PrintTo(const NoServerRow& row, std::ostream* os) { *os << row.name; }

class JackServerAway : public AudioHostFixture, public ::testing::WithParamInterface<NoServerRow> {};

// A killed JACK server is not back when the user answers Yes: the retry says so and asks
// again instead of failing, or restarting into a session that cannot see the server.
TEST_P(JackServerAway, TheRetryWaitsForTheServerAndNeverRestarts) {
  if (libraryOffersJack()) GTEST_SKIP() << "a JACK server of this machine is offered";
  const NoServerRow& row = GetParam();
  int restarts = 0;
  host.setHooks({nullptr, nullptr, [this] { ++dialogs; }, nullptr, [&] { ++restarts; }});
  startStream();
  host.m_iTechnology = 12;  // the stream ran on JACK
  streams.dead.insert(host.stream());
  serverAnswers = row.serverAnswers;
  presenter.answers = row.answers;
  EXPECT_TRUE(host.checkStream());
  ASSERT_GE(presenter.shown.size(), 1u);
  EXPECT_NE(presenter.shown[0].text.find("audio device was lost"), std::string::npos);
  int noServer = 0;
  for (const auto& box : presenter.shown) {
    if (box.text.find("JACK server does not answer yet") == std::string::npos) continue;
    ++noServer;
    EXPECT_EQ(box.style, kQelBoxYesNoCancelWarning);
    EXPECT_NE(box.text.find("Yes: try the same devices again."), std::string::npos);
  }
  EXPECT_EQ(noServer, row.noServerBoxes);
  EXPECT_EQ(probes, row.probes);
  EXPECT_EQ(dialogs, row.dialogs);
  EXPECT_EQ(restarts, 0);
  EXPECT_TRUE(host.audioFailed());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, JackServerAway,
    ::testing::Values(NoServerRow{"CancelStaysWithoutAudio", {kQelAnswerYes, kQelAnswerCancel}, {}, 1, 1, 0},
                      NoServerRow{"NoChoosesOtherDevices", {kQelAnswerYes, kQelAnswerNo}, {}, 1, 1, 1},
                      NoServerRow{"YesAsksAgainWhileTheServerIsAway", {kQelAnswerYes, kQelAnswerYes, kQelAnswerYes, kQelAnswerCancel}, {}, 3, 3, 0},
                      // The audio library of the tests offers no JACK: the retry reports that
                      // and opens the device dialog.
                      NoServerRow{"TheRetryGoesOnOnceTheServerAnswers", {kQelAnswerYes, kQelAnswerYes}, {false, true}, 2, 1, 1},
                      NoServerRow{"CancelAtTheLostBoxAsksNoServer", {kQelAnswerCancel}, {}, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioHostFixture, AnAlsaDeviceIsRetriedWithoutAskingForAServer) {
  startStream();
  streams.dead.insert(host.stream());
  presenter.answers = {kQelAnswerYes};
  EXPECT_TRUE(host.checkStream());
  EXPECT_EQ(probes, 0);
  EXPECT_EQ(streams.opened, 2);
  EXPECT_NE(host.stream(), nullptr);
}

// A session that started without a JACK server lists one started since: the devices
// dialog opens the library again while it offers no JACK, but never under a stream and
// not for the preparation's own dialog, which follows its opening.
TEST_F(AudioHostFixture, TheDevicesDialogLooksForAJackServerStartedSince) {
  if (libraryOffersJack()) GTEST_SKIP() << "a JACK server of this machine is offered";
  qelTestLogRecorder log;
  const std::string reopened = "opened again to find a server started since";
  host.setHooks({nullptr, nullptr, [this] { host.refreshDevices(); }, nullptr, nullptr});
  ASSERT_TRUE(host.prepareAudioSubSystem());  // a first start: its dialog opens at once
  EXPECT_EQ(log.count(QEL_LOG_STATUS, reopened), 0);
  host.refreshDevices();  // File > Audio devices later
  EXPECT_EQ(log.count(QEL_LOG_STATUS, reopened), 1);
  EXPECT_GT(Pa_GetDeviceCount(), 0);  // the library is open again
  host.m_iTechnology = 8;
  host.block().deviceIn = in;
  host.block().deviceOut = out;
  ASSERT_TRUE(host.startAudio());
  host.refreshDevices();  // a running stream holds the library
  EXPECT_EQ(log.count(QEL_LOG_STATUS, reopened), 1);
}

struct ChoiceRow {
  const char* name;
  // What the user does in the dialog, on the host's values.
  std::function<void(qelAudioHost&)> choose;
  bool serverAnswers;  // a JACK server answers that the library does not list
  bool streamLost;     // the stream ends on its own while the dialog is open
  int stops;           // streams stopped in all
  int opened;          // streams opened in all
};

void PrintTo(const ChoiceRow& row, std::ostream* os) { *os << row.name; }

class DeviceChoice : public AudioHostFixture, public ::testing::WithParamInterface<ChoiceRow> {};

// File > Audio devices on a running stream: Done with nothing changed leaves the stream
// (its JACK ports and the user's connections to them) alone; any changed choice, a stream
// lost meanwhile or a server the library must be opened again for gives a new stream.
TEST_P(DeviceChoice, ReopensTheStreamOnlyWhenSomethingChanged) {
  const ChoiceRow& row = GetParam();
  if (row.serverAnswers && libraryOffersJack()) GTEST_SKIP() << "a JACK server of this machine is offered";
  startStream();
  PaStream* before = host.stream();
  engine.calls.clear();
  if (row.serverAnswers) serverAnswers = {true};
  host.beginDeviceChoice();
  // While the dialog is open: the choices, and the polling timer that finds nothing to say.
  row.choose(host);
  if (row.streamLost && host.stream() != nullptr) streams.dead.insert(host.stream());
  EXPECT_FALSE(host.checkStream());
  host.endDeviceChoice();
  EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front().text;
  EXPECT_EQ(streams.stops, row.stops);
  EXPECT_EQ(streams.opened, row.opened);
  ASSERT_NE(host.stream(), nullptr);
  EXPECT_EQ(host.stream() == before, row.opened == 1);
  EXPECT_EQ(engine.called("unprepareProcessing"), row.stops > 0) << "a stream left alone keeps the chain prepared";
  // The choices are stored either way.
  EXPECT_EQ(prefs.getInt("audio samplerate", 0), host.block().sampleRate);
  EXPECT_EQ(prefs.getInt("audio device in", 0), host.block().deviceIn);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, DeviceChoice,
    ::testing::Values(
        ChoiceRow{"NothingChangedLeavesTheStreamAlone", [](qelAudioHost&) {}, false, false, 0, 1},
        ChoiceRow{"AnotherSampleRateReopens", [](qelAudioHost& h) { h.block().sampleRate = 96000; }, false,
                  false, 1, 2},
        // The same device, its first channel pair alone.
        ChoiceRow{"AnotherInputReopens", [](qelAudioHost& h) { h.block().deviceIn += 3 * 65536; }, false, false,
                  1, 2},
        ChoiceRow{"AnotherBufferMultiplierReopens", [](qelAudioHost& h) { h.block().bufferMultiplier += 1; },
                  false, false, 1, 2},
        ChoiceRow{"AStreamLostUnderTheDialogIsReopened", [](qelAudioHost&) {}, false, true, 1, 2},
        ChoiceRow{"AJackServerTheLibraryDoesNotListClosesTheStreamFirst", [](qelAudioHost&) {}, true, false, 1,
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioHostFixture, TheDevicesDialogWithoutAStreamOpensOne) {
  startStream();
  ASSERT_TRUE(host.stopAudio());
  host.beginDeviceChoice();
  host.endDeviceChoice();
  EXPECT_EQ(streams.opened, 2);
  EXPECT_NE(host.stream(), nullptr);
  EXPECT_EQ(probes, 0) << "without a stream the library is opened again anyway";
}

struct WhyNoJackRow {
  const char* name;
  std::deque<bool> serverAnswers;  // each look at the server, in turn
  int probes;                      // looks before the offer
  int reopened;                    // times the library is opened again to find the server
  uint32_t level;
  const char* words;
};

void PrintTo(const WhyNoJackRow& row, std::ostream* os) { *os << row.name; }

class FirstStartWithoutJack : public AudioHostFixture, public ::testing::WithParamInterface<WhyNoJackRow> {};

// A first start whose library misses a JACK server that answers opens the library again
// (twice at most) before it offers a driver; one that falls back to ALSA writes why JACK
// was not offered to the session log.
TEST_P(FirstStartWithoutJack, LooksAgainThenSaysWhyInTheLog) {
  if (libraryOffersJack()) GTEST_SKIP() << "a JACK server of this machine is offered";
  const WhyNoJackRow& row = GetParam();
  qelTestLogRecorder log;
  serverAnswers = row.serverAnswers;
  ASSERT_TRUE(host.prepareAudioSubSystem());
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(probes, row.probes);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "the library is opened again before the first start"), row.reopened);
  EXPECT_EQ(log.count(row.level, row.words), 1);
  EXPECT_EQ(log.count(row.level, "the first start offers ALSA"), 1);
  EXPECT_GT(Pa_GetDeviceCount(), 0);  // the library is open after its looks
  // A later start asks nothing.
  host.unprepareAudioSubSystem();
  ASSERT_TRUE(host.prepareAudioSubSystem());
  EXPECT_EQ(probes, row.probes);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FirstStartWithoutJack,
    ::testing::Values(WhyNoJackRow{"AServerThatTheLibraryMissesEveryTime", {true, true, true}, 3, 2,
                                   QEL_LOG_WARNING, "JACK client did not connect"},
                      WhyNoJackRow{"AServerThatGoesAwayWhileTheLibraryLooks", {true}, 2, 1, QEL_LOG_STATUS,
                                   "No JACK server answers (no connection"},
                      WhyNoJackRow{"NoServer", {}, 1, 0, QEL_LOG_STATUS, "No JACK server answers (no connection"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
