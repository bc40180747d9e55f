#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the device dialog needs to know of one device of the chosen technology.
struct qelAudioDeviceDescription {
  int32_t index = 0;  // the audio library's device index
  std::string name;
  int32_t maxInputChannels = 0;
  int32_t maxOutputChannels = 0;
};

struct qelAudioDeviceEntry {
  std::string label;
  int32_t value = 0;  // a device value (see qelDeviceValue)
};

// Builds the input or output list of the audio devices dialog.
class qelAudioDeviceList {
 public:
  // What an empty list shows instead of a blank box.
  static constexpr const char* kNoDevice = "(no device)";

  // Channel names a driver gives for per-channel technologies (input or output side).
  using ChannelNamer = std::function<std::string(int32_t deviceIndex, int32_t channel, bool input)>;

  struct Result {
    std::vector<qelAudioDeviceEntry> entries;
    int selection = -1;  // index into entries, -1 when the list is empty
    int32_t value = -1;  // the value to write back: the selected entry's, or -1 (none)
  };

  // technology: host-API type id; devices: the devices of that technology;
  // currentInput: the input device value the output list follows; current: the caller's value.
  static Result build(int technology, const std::vector<qelAudioDeviceDescription>& devices, bool inputList,
                      int32_t currentInput, int32_t current, const ChannelNamer& namer = {});

  // Labels of channel pair t for the per-channel technologies; empty = no entry.
  struct PairLabels {
    std::string first, second, pair;
  };
  static PairLabels pairLabels(int technology, const qelAudioDeviceDescription& device, int32_t t, int32_t pairs,
                               bool inputList, const ChannelNamer& namer);
};
