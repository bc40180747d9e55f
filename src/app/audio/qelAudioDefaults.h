#pragma once

#include <cstdint>
#include <vector>

// What the first-start choice needs to know of one driver technology.
struct qelHostApiDescription {
  int32_t type = 0;            // host-API type id
  int32_t deviceCount = 0;     // devices of this technology
  int32_t defaultInput = -1;   // the audio library's device index, -1 = none
  int32_t defaultOutput = -1;
  int32_t defaultRate = 0;     // Hz of the default output device; 0 = unknown
};

// The devices the dialog pre-selects: a guitarist who runs an audio server means it,
// so a running JACK server wins at the first start, at the server's own rate;
// otherwise the system's default ALSA devices, at the default output device's own rate.
class qelAudioDefaults {
 public:
  struct Choice {
    int32_t technology = 0;
    int32_t deviceIn = -1;
    int32_t deviceOut = -1;
    int32_t sampleRate = 0;
  };

  // firstStart: no configuration was stored before. Devices already chosen (not -1)
  // stay; a device of -1 becomes the technology's default device.
  static Choice choose(const std::vector<qelHostApiDescription>& apis, const Choice& stored, bool firstStart);
  // The technologies the audio library offers now.
  static std::vector<qelHostApiDescription> fromLibrary();
};
