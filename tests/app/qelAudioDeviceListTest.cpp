/*
 * Pins down how a device and a channel choice share one int32, and which entries the device list
 * builds from such values. A value is the device index plus a channel code times 65536, and code 0
 * means the whole device. The list tests pass build a technology, the devices, the direction, the
 * chosen input's value and the current choice, then compare the entries' values, their labels or
 * the resulting selection. The chosen input matters for output lists, where it decides between
 * stereo and single-channel entries.
 */
#include "app/audio/qelAudioDeviceList.h"
#include "app/audio/qelDeviceValue.h"
#include "app/audio/qelHostApiNames.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the driver's channel names; device and channel are both zero-based, so "In 2.2" is
// the third input of device 2.
std::string asioName(int32_t device, int32_t channel, bool input) {
  return std::string(input ? "In " : "Out ") + std::to_string(device) + "." + std::to_string(channel);
}

std::vector<int32_t> values(const qelAudioDeviceList::Result& r) {
  std::vector<int32_t> v;
  for (const auto& e : r.entries) v.push_back(e.value);
  return v;
}

// Codes run in threes per channel pair: first channel, second channel, both. Code 5 is therefore
// the second channel of pair 1, channel 3, while code 6 is that whole pair and starts at channel
// 2.
TEST(DeviceValue, DecodesChannelCodes) {
  struct Row {
    int32_t value;
    int32_t device, code, first;
    bool stereo;
  } rows[] = {
      {5, 5, 0, 0, true},                         // whole device
      {qelDeviceValue::make(5, 1), 5, 1, 0, false},  // channel 0 alone
      {qelDeviceValue::make(5, 2), 5, 2, 1, false},  // channel 1 alone
      {qelDeviceValue::make(5, 3), 5, 3, 0, true},   // pair 0
      {qelDeviceValue::make(7, 4), 7, 4, 2, false},  // channel 2 alone
      {qelDeviceValue::make(7, 5), 7, 5, 3, false},  // channel 3 alone
      {qelDeviceValue::make(7, 6), 7, 6, 2, true},   // pair 1
  };
  for (const auto& r : rows) {
    EXPECT_EQ(qelDeviceValue::deviceIndex(r.value), r.device) << r.value;
    EXPECT_EQ(qelDeviceValue::channelCode(r.value), r.code) << r.value;
    EXPECT_EQ(qelDeviceValue::firstChannel(r.value), r.first) << r.value;
    EXPECT_EQ(qelDeviceValue::isStereo(r.value), r.stereo) << r.value;
  }
  EXPECT_EQ(qelDeviceValue::make(2, 3), 2 + 3 * 65536);
}

TEST(HostApiNames, TableByTypeId) {
  EXPECT_EQ(qelHostApiName(kHostApiAlsa), "ALSA");
  EXPECT_EQ(qelHostApiName(kHostApiJack), "JACK");
  EXPECT_EQ(qelHostApiName(kHostApiAsio), "ASIO");
  EXPECT_EQ(qelHostApiName(13), "Unknown");
  EXPECT_EQ(std::string(g_hostApiNames[13]), "");
}

TEST(AudioDeviceList, StereoInputOffersWholeDevicesAndPairsOnOutput) {
  const std::vector<qelAudioDeviceDescription> devs = {{4, "Card", 2, 4}};
  // The input is a pair, so the four outputs appear as the whole device, code 3 and code 6, with
  // no single channels.
  const auto r = qelAudioDeviceList::build(kHostApiAsio, devs, false, qelDeviceValue::make(4, 3), -1, asioName);
  EXPECT_EQ(values(r), (std::vector<int32_t>{4, 4 + 3 * 65536, 4 + 6 * 65536}));
  EXPECT_EQ(r.entries[1].label, "Out 4.0 + Out 4.1");
  EXPECT_EQ(r.entries[2].label, "Out 4.2 + Out 4.3");
}

TEST(AudioDeviceList, SingleInputChannelOffersSingleOutputChannelsOnly) {
  const std::vector<qelAudioDeviceDescription> devs = {{4, "Card", 2, 4}};
  // Code 2 is one input channel, so the outputs are codes 1, 2, 4 and 5; the whole device and the
  // pair codes 3 and 6 are left out.
  const auto r = qelAudioDeviceList::build(kHostApiAsio, devs, false, qelDeviceValue::make(4, 2), -1, asioName);
  EXPECT_EQ(values(r), (std::vector<int32_t>{4 + 65536, 4 + 2 * 65536, 4 + 4 * 65536, 4 + 5 * 65536}));
}

TEST(AudioDeviceList, OddChannelCountEndsWithTheLeftoverChannel) {
  const std::vector<qelAudioDeviceDescription> devs = {{2, "Card", 3, 0}};
  // Three channels give one full pair (codes 1 to 3) and then code 4 alone, since codes 5 and 6
  // would need a fourth channel.
  const auto r = qelAudioDeviceList::build(kHostApiAsio, devs, true, 0, -1, asioName);
  EXPECT_EQ(values(r), (std::vector<int32_t>{2, 2 + 65536, 2 + 2 * 65536, 2 + 3 * 65536, 2 + 4 * 65536}));
  EXPECT_EQ(r.entries.back().label, "In 2.2");
}

TEST(AudioDeviceList, PerChannelLabelsOfTheOtherTechnology) {
  const std::vector<qelAudioDeviceDescription> devs = {{1, "Box", 3, 0}};
  // Without a name callback the labels come from the device name and count channels from 1; the
  // leftover third channel is called "Mono", not "Ch 3".
  const auto r = qelAudioDeviceList::build(kHostApiCoreAudio, devs, true, 0, -1);
  std::vector<std::string> labels;
  for (const auto& e : r.entries) labels.push_back(e.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Box", "Box (Ch 1)", "Box (Ch 2)", "Box (Ch 1 + 2)", "Box (Mono)"}));
}

TEST(AudioDeviceList, WholeDeviceTechnologiesListDevicesWithChannels) {
  // Index 2 is absent on purpose for these rows: an entry's value is the device index, not its
  // position in the list.
  const std::vector<qelAudioDeviceDescription> devs = {{0, "hw:0", 2, 2}, {1, "playback only", 0, 2}, {3, "mic", 1, 0}};
  struct Row {
    const char* name;
    bool input;
    int32_t current;
    std::vector<int32_t> expected;
    // Position in the filtered list, whereas value is the device: keeping input device 3 gives
    // selection 1 and value 3. A current choice that is not listed, such as device 3 for output,
    // falls back to the first entry.
    int selection;
    int32_t value;
  } rows[] = {
      {"inputFirstRun", true, -1, {0, 3}, 0, 0},
      {"inputKeepsChoice", true, 3, {0, 3}, 1, 3},
      {"outputStaleChoice", false, 3, {0, 1}, 0, 0},
      {"outputKeepsChoice", false, 1, {0, 1}, 1, 1},
  };
  for (const auto& row : rows) {
    const auto r = qelAudioDeviceList::build(kHostApiAlsa, devs, row.input, 0, row.current);
    EXPECT_EQ(values(r), row.expected) << row.name;
    EXPECT_EQ(r.selection, row.selection) << row.name;
    EXPECT_EQ(r.value, row.value) << row.name;
  }
}

// Device 0 may belong to another technology: an empty list chooses nothing.
TEST(AudioDeviceList, EmptyListChoosesNoDevice) {
  for (int technology : {kHostApiAlsa, kHostApiJack, kHostApiAsio}) {
    // The only device has no inputs, so the stale choice 9 must become -1 and not fall back to
    // device 0.
    const auto r = qelAudioDeviceList::build(technology, {{0, "playback only", 0, 2}}, true, 0, 9);
    EXPECT_TRUE(r.entries.empty());
    EXPECT_EQ(r.selection, -1);
    EXPECT_EQ(r.value, -1);
  }
}

}  // namespace
