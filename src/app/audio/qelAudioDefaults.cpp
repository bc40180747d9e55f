/*
 * Turns the audio library's host APIs into plain descriptions and picks from them the technology,
 * devices and rate to offer. fromLibrary asks PortAudio, which has to be initialized by then,
 * while choose works on the descriptions it is given. A first start may change technology and
 * rate; on later starts choose only fills in devices that are still -1.
 */
#include "app/audio/qelAudioDefaults.h"

#include "app/audio/qelAudioSettings.h"
#include "app/audio/qelHostApiNames.h"

#include <portaudio.h>

namespace {

const qelHostApiDescription* find(const std::vector<qelHostApiDescription>& apis, int32_t type) {
  for (const auto& a : apis)
    if (a.type == type) return &a;
  return nullptr;
}

bool usable(const qelHostApiDescription* api) {
  return api != nullptr && api->deviceCount > 0 && api->defaultInput >= 0 && api->defaultOutput >= 0;
}

// The device's own rate when the dialog can show it: a fixed rate may be one that the
// device refuses (a JACK server, or ALSA's plug-in onto one, runs at one rate only).
int32_t ownRate(const qelHostApiDescription& api, int32_t otherwise) {
  return qelAudioSettings::checkedSampleRate(api.defaultRate) == api.defaultRate ? api.defaultRate : otherwise;
}

}  // namespace

qelAudioDefaults::Choice qelAudioDefaults::choose(const std::vector<qelHostApiDescription>& apis,
                                                  const Choice& stored, bool firstStart) {
  Choice c = stored;
  if (firstStart) {
    const qelHostApiDescription* jack = find(apis, kHostApiJack);
    // JACK must have a default device in both directions; ALSA is taken below merely for being
    // listed.
    if (usable(jack)) {
      c.technology = kHostApiJack;
      c.sampleRate = ownRate(*jack, c.sampleRate);
    } else if (const qelHostApiDescription* alsa = find(apis, kHostApiAlsa)) {
      c.technology = kHostApiAlsa;
      c.sampleRate = ownRate(*alsa, c.sampleRate);
    }
  }
  // The lookup runs after the technology is settled, so the defaults belong to the one offered; a
  // default of -1 leaves the device at -1.
  if (const qelHostApiDescription* api = find(apis, c.technology)) {
    if (c.deviceIn == -1) c.deviceIn = api->defaultInput;
    if (c.deviceOut == -1) c.deviceOut = api->defaultOutput;
  }
  return c;
}

std::vector<qelHostApiDescription> qelAudioDefaults::fromLibrary() {
  std::vector<qelHostApiDescription> apis;
  for (PaHostApiIndex i = 0; i < Pa_GetHostApiCount(); ++i) {
    const PaHostApiInfo* info = Pa_GetHostApiInfo(i);
    if (!info) continue;
    qelHostApiDescription d;
    d.type = info->type;
    d.deviceCount = info->deviceCount;
    d.defaultInput = info->defaultInputDevice >= 0 ? info->defaultInputDevice : -1;
    d.defaultOutput = info->defaultOutputDevice >= 0 ? info->defaultOutputDevice : -1;
    // The rate comes from the output side; without a default output it stays 0, unknown.
    if (const PaDeviceInfo* out = d.defaultOutput >= 0 ? Pa_GetDeviceInfo(d.defaultOutput) : nullptr)
      d.defaultRate = static_cast<int32_t>(out->defaultSampleRate);
    apis.push_back(d);
  }
  return apis;
}
