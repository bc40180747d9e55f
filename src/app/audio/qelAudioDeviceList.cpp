/*
 * Builds the entries of one device box, input or output, together with the selected index and the
 * value to write back. For ASIO and Core Audio a device expands into a whole-device entry, single
 * channels and channel pairs, with labels from pairLabels; for other technologies a device is one
 * entry. An empty label means no entry, which is how pairLabels leaves out what has no name. The
 * output box offers singles or pairs depending on whether the chosen input is stereo.
 */
#include "app/audio/qelAudioDeviceList.h"

#include "app/audio/qelDeviceValue.h"
#include "app/audio/qelHostApiNames.h"

#include <cstdio>

namespace {

// snprintf ignores arguments the format does not use, so one helper serves labels with and without
// channel numbers; text is cut at 511 bytes.
std::string format(const char* fmt, const std::string& name, int a, int b = 0) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, name.c_str(), a, b);
  return buf;
}

}  // namespace

qelAudioDeviceList::PairLabels qelAudioDeviceList::pairLabels(int technology, const qelAudioDeviceDescription& device,
                                                              int32_t t, int32_t pairs, bool inputList,
                                                              const ChannelNamer& namer) {
  PairLabels l;
  // With 3 channels there is one pair: t = 0 covers channels 0 and 1, and t = 1 is the leftover
  // channel 2.
  const bool leftover = t >= pairs;
  if (technology == kHostApiAsio) {
    auto name = [&](int32_t ch) { return namer ? namer(device.index, ch, inputList) : std::string(); };
    l.first = name(2 * t);
    if (!leftover) {
      l.second = name(2 * t + 1);
      if (!l.first.empty() && !l.second.empty()) l.pair = l.first + " + " + l.second;
    }
  } else if (technology == kHostApiCoreAudio) {
    if (leftover) {
      l.first = format("%s (Mono)", device.name, 0);
    } else {
      l.first = format("%s (Ch %d)", device.name, 2 * t + 1);
      l.second = format("%s (Ch %d)", device.name, 2 * t + 2);
      l.pair = format("%s (Ch %d + %d)", device.name, 2 * t + 1, 2 * t + 2);
    }
  }
  return l;
}

qelAudioDeviceList::Result qelAudioDeviceList::build(int technology,
                                                     const std::vector<qelAudioDeviceDescription>& devices,
                                                     bool inputList, int32_t currentInput, int32_t current,
                                                     const ChannelNamer& namer) {
  // The input list offers everything; the output list follows the input's width.
  const bool stereoInput = qelDeviceValue::isStereo(currentInput);
  const bool wholeDevices = inputList || stereoInput;
  const bool singles = inputList || !stereoInput;
  const bool pairs = inputList || stereoInput;

  Result r;
  auto append = [&](std::string label, int32_t value) {
    if (label.empty()) return;
    if (value == current) r.selection = static_cast<int>(r.entries.size());
    r.entries.push_back({std::move(label), value});
  };

  const bool perChannel = technology == kHostApiAsio || technology == kHostApiCoreAudio;
  for (const auto& d : devices) {
    const int32_t count = inputList ? d.maxInputChannels : d.maxOutputChannels;
    if (!perChannel) {
      if (count >= 1) append(d.name, d.index);
      continue;
    }
    if (count <= 0) continue;
    const int32_t pairCount = count / 2;
    const int32_t odd = count % 2;
    if (wholeDevices) append(d.name, qelDeviceValue::make(d.index, 0));
    for (int32_t t = 0; t < pairCount + odd; ++t) {
      const PairLabels l = pairLabels(technology, d, t, pairCount, inputList, namer);
      // Each t takes three offsets: t = 1 gives 4 for its first channel, 5 for its second and 6
      // for the pair, and 0 stays free for the whole device.
      if (singles) {
        append(l.first, qelDeviceValue::make(d.index, 3 * t + 1));
        append(l.second, qelDeviceValue::make(d.index, 3 * t + 2));
      }
      if (pairs) append(l.pair, qelDeviceValue::make(d.index, 3 * t + 3));
    }
  }
  if (r.selection < 0 && !r.entries.empty()) r.selection = 0;
  // Nothing to choose is no choice: device 0 may belong to another technology.
  r.value = r.selection >= 0 ? r.entries[static_cast<size_t>(r.selection)].value : -1;
  return r;
}
