#pragma once

#include "app/audio/qelAudioCallbackBlock.h"
#include "app/audio/qelAudioStreamCalls.h"
#include "app/audio/qelJackServerProbe.h"
#include "app/audio/qelStreamCloser.h"

#include <portaudio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class qelPref;
class qelFormatWrapper;

// The audio side of the main window: prepares the audio library, checks that
// the device configuration is the stored one, opens the full-duplex stream
// with the stored choices and runs it through the wrapper. GUI thread only.
class qelAudioHost {
 public:
  struct Hooks {
    std::function<void(const std::string&)> addLine;          // a start-up status line
    std::function<void(const std::string&)> replaceLastLine;  // replaces the last status line
    std::function<void()> chooseDevices;  // the devices dialog, storing the choices and starting the stream
    std::function<void()> streamLost;     // the lost stream is closed; the user is asked next
    // Keeps the chain and the choices and starts the program afresh; returns only when
    // that failed.
    std::function<void()> restartProgram;
  };

  qelAudioHost(qelPref& preferences, qelFormatWrapper& wrapper);
  ~qelAudioHost();
  qelAudioHost(const qelAudioHost&) = delete;
  qelAudioHost& operator=(const qelAudioHost&) = delete;

  void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

  // Replaces the audio library's stream calls and the longest wait for a closing stream.
  void setStreamCalls(qelAudioStreamCalls calls) { m_calls = std::move(calls); }
  void setCloseWait(std::chrono::milliseconds wait) { m_closer.setWait(wait); }
  // Replaces the question whether a JACK server answers.
  void setJackProbe(std::function<qelJackServerProbe::Answer()> probe) { m_jackProbe = std::move(probe); }

  bool prepareAudioSubSystem();
  bool startAudio();
  bool stopAudio();
  bool unprepareAudioSubSystem();
  // Polled by the frame: when the open stream has ended on its own (the audio server
  // stopped, the device went away), closes it, says so once and offers to retry with
  // the same devices or to choose others. True when it found the stream lost.
  bool checkStream();
  // After a lost stream, opens the audio library again so that it finds a restarted
  // audio server and the devices present now; nothing otherwise. False while the lost
  // stream still holds the library (its server's stop may not return for minutes):
  // the library then keeps its connection to the dead server.
  bool reopenAfterLoss();
  // Before the devices dialog: as reopenAfterLoss after a lost stream; otherwise, while
  // the library offers no JACK and holds no stream, opens it again so that a JACK server
  // started since (or come back after a restart without it) is listed.
  void refreshDevices();
  // The devices dialog's header: why it opens (m_sDeviceNote), and that the choice will not
  // be kept when the data folder, where the preferences live, cannot be written now.
  std::string deviceDialogNote() const;
  // Stores the dialog's choices in the preferences.
  void storeChoices();
  // Around the devices dialog. A running stream stays open while the user chooses,
  // unless the audio library must be opened again to list a JACK server that answers
  // now and is not offered yet. Afterwards the choices are stored, and the stream is
  // opened again only when a choice changed or no stream runs: a stream left alone keeps
  // its ports and every connection the user made to them. A stream lost meanwhile is
  // noticed at the end, not under the open dialog.
  void beginDeviceChoice();
  void endDeviceChoice();

  bool isPrepared() const { return m_bPrepared; }
  // True while the audio library holds a stream the host could not close: a stop or close
  // that still runs, or a lost stream left open to it for good. The library is then
  // neither reopened nor terminated.
  bool libraryHeld() const { return m_closer.hasPending(); }
  // True once a try to run a stream left none (it did not open, or it was lost), until a
  // stream runs; false before the first try, while the first device dialog is still open.
  bool audioFailed() const { return m_bAudioFailed; }
  // True when the preparation already ran the devices dialog, which tried the stream:
  // a second try would only repeat its message.
  bool startedByPrepare() const { return m_bStartedByPrepare; }
  PaStream* stream() const { return m_pStream; }
  // The stream's CPU load in percent; only while a stream is open.
  double cpuLoadPercent() const;

  // The digest of the audio library's version text and every device name.
  static std::string configurationDigest();

  // What the stream callback receives; replaced by a fresh one when a stream is abandoned.
  qelAudioCallbackBlock& block() { return *m_pBlock; }

  int32_t m_iTechnology;
  std::string m_sDeviceNote;

 private:
  void addLine(const std::string& text) const;
  void replaceLastLine(const std::string& text) const;
  int32_t channelsOf(int32_t deviceValue, bool input) const;
  void logStreamDetails() const;
  // A first start that offers another technology than JACK says in the log why.
  // Opens the library again, at most kMissedJackLooks times, while a JACK server answers
  // that it does not list; the last answer of the server.
  qelJackServerProbe::Answer lookAgainForMissedJack();
  static constexpr int kMissedJackLooks = 2;
  void logWhyNoJack(int32_t offered, const qelJackServerProbe::Answer& server) const;
  // The five values the devices dialog edits.
  struct Choices {
    int32_t technology, deviceIn, deviceOut, sampleRate, bufferMultiplier;
    bool operator==(const Choices&) const = default;
  };
  Choices choices() const;
  // True when a JACK server answers that the audio library, opened before it, does not offer.
  bool jackServerUnlisted() const;
  bool openStream();
  void reopenLibrary();
  void closeStream();
  // Asks the user until a JACK server answers or the user gives up; the answer to the
  // lost-device box stands for the first question.
  int32_t waitForJackServer(int32_t answer);
  void chooseDevices();
  // Says plainly that only a new start reopens the audio, and offers one.
  void offerRestart();

  qelPref& m_pref;
  qelFormatWrapper& m_wrapper;
  Hooks m_hooks;
  std::shared_ptr<qelAudioCallbackBlock> m_pBlock;
  qelAudioStreamCalls m_calls;
  qelStreamCloser m_closer;
  bool m_bPrepared = false;
  bool m_bLost = false;
  bool m_bStartedByPrepare = false;
  bool m_bRestartOffered = false;  // by the last startAudio
  bool m_bAudioFailed = false;
  bool m_bChoosingInPreparation = false;
  bool m_bChoosingDevices = false;  // between beginDeviceChoice and endDeviceChoice
  Choices m_choicesBefore{};
  std::function<qelJackServerProbe::Answer()> m_jackProbe = &qelJackServerProbe::ask;
  PaStream* m_pStream = nullptr;
};
