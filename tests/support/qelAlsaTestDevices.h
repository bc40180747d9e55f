#pragma once

#include <cstdint>
#include <string>
#include <vector>

// File-backed ALSA devices for audio tests, defined in a temporary
// $HOME/.asoundrc: "qeltest_capture" reads interleaved S16_LE stereo at
// 48 kHz from an input file, "qeltest_playback" writes the same format to an
// output file. Both sit on a "null" slave, so they run unpaced, faster than
// real time: tests stop after a number of callbacks, never after a time.
// Create the devices before the audio library is initialised.
class qelAlsaTestDevices {
 public:
  static constexpr const char* kCaptureName = "qeltest_capture";
  static constexpr const char* kPlaybackName = "qeltest_playback";
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;

  explicit qelAlsaTestDevices(const std::vector<int16_t>& interleavedInput);
  ~qelAlsaTestDevices();
  qelAlsaTestDevices(const qelAlsaTestDevices&) = delete;
  qelAlsaTestDevices& operator=(const qelAlsaTestDevices&) = delete;

  const std::string& outputPath() const { return m_outputPath; }
  std::vector<int16_t> readOutput() const;

 private:
  std::string m_home;
  std::string m_outputPath;
  std::string m_oldHome;
  bool m_hadHome = false;
};
