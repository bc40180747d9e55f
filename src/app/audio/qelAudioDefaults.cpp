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

}  // namespace

qelAudioDefaults::Choice qelAudioDefaults::choose(const std::vector<qelHostApiDescription>& apis,
                                                  const Choice& stored, bool firstStart) {
  Choice c = stored;
  if (firstStart) {
    const qelHostApiDescription* jack = find(apis, kHostApiJack);
    if (usable(jack)) {
      c.technology = kHostApiJack;
      // The server runs at one rate; any other fails to open.
      const int32_t rate = qelAudioSettings::checkedSampleRate(jack->defaultRate);
      if (rate == jack->defaultRate) c.sampleRate = rate;
    } else if (find(apis, kHostApiAlsa) != nullptr) {
      c.technology = kHostApiAlsa;
    }
  }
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
    if (const PaDeviceInfo* out = d.defaultOutput >= 0 ? Pa_GetDeviceInfo(d.defaultOutput) : nullptr)
      d.defaultRate = static_cast<int32_t>(out->defaultSampleRate);
    apis.push_back(d);
  }
  return apis;
}
