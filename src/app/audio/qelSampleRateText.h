#pragma once

#include <cstdint>
#include <string>

// How the program speaks of sample rates: in whole hertz ("48000 Hz"), and what it says
// when a device does not take the rate chosen. A JACK server runs at one rate only, its
// own, which the audio library gives as its devices' default rate.
class qelSampleRateText {
 public:
  // "48000 Hz".
  static std::string label(int32_t rate);
  // The devices dialog's line under the rate while JACK is chosen; empty when the
  // server's rate is unknown (0 or less).
  static std::string serverNote(int32_t serverRate);
  // What the box says first when the stream refused the rate asked: for JACK the
  // server's rate and what to do; for another technology that the device refuses it.
  static std::string refused(int32_t technology, int32_t askedRate, int32_t deviceRate);
};
