#pragma once

#include "app/audio/qelAudioCallbackBlock.h"

#include <portaudio.h>

#include <functional>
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
  };

  qelAudioHost(qelPref& preferences, qelFormatWrapper& wrapper);
  ~qelAudioHost();
  qelAudioHost(const qelAudioHost&) = delete;
  qelAudioHost& operator=(const qelAudioHost&) = delete;

  void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

  bool prepareAudioSubSystem();
  bool startAudio();
  bool stopAudio();
  bool unprepareAudioSubSystem();
  // Stores the dialog's choices in the preferences.
  void storeChoices();

  bool isPrepared() const { return m_bPrepared; }
  PaStream* stream() const { return m_pStream; }
  // The stream's CPU load in percent; only while a stream is open.
  double cpuLoadPercent() const;

  // The digest of the audio library's version text and every device name.
  static std::string configurationDigest();

  int32_t m_iTechnology;
  qelAudioCallbackBlock m_block;
  std::string m_sDeviceNote;

 private:
  void addLine(const std::string& text) const;
  void replaceLastLine(const std::string& text) const;
  int32_t channelsOf(int32_t deviceValue, bool input) const;
  void logStreamDetails() const;

  qelPref& m_pref;
  qelFormatWrapper& m_wrapper;
  Hooks m_hooks;
  bool m_bPrepared = false;
  PaStream* m_pStream = nullptr;
};
