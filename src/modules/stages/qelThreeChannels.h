#pragma once

// The channel selector of the maker's three-channel amplifiers (clean, crunch and a
// lead or ultra channel): one switch word per channel in the record and one flag per
// channel in the model. A channel code clears the other two words and flags and sets
// its own from the switch; the knob codes (tone controls 1-3 and 244-246, gain 106,
// volume 107) write the field of every selected channel and read back the last one.

#include <cstdint>

enum qelAmpChannel : int32_t { kAmpClean, kAmpCrunch, kAmpDrive, kAmpChannels };

// Byte offsets of each channel's fields in the model's record, by qelAmpChannel.
struct qelThreeChannelLayout {
  int32_t word[kAmpChannels];
  int32_t tonestack[kAmpChannels];  // qelTonestackSettings
  int32_t gain[kAmpChannels];       // code 106
  int32_t volume[kAmpChannels];     // code 107; -1 where the channel has none
};

class qelThreeChannels {
 public:
  explicit qelThreeChannels(const qelThreeChannelLayout& layout) : m_layout(layout) {}

  // The channel a code selects (182 clean, 181 crunch, 180 the drive channel), or -1.
  static int channelOfCode(int32_t code);
  static int32_t codeOfChannel(int channel) { return 182 - channel; }

  bool active(int channel) const { return m_active[channel]; }
  bool isOn(const void* record, int channel) const;

  void select(void* record, int channel, bool on);
  // A knob code: stores value into every selected channel's field. False when code is
  // not a knob code.
  bool storeKnob(void* record, int32_t code, float value) const;
  // A knob code: 0, then the safe value of each selected channel's field in the order
  // clean, crunch, drive (the last wins). False when code is not a knob code.
  bool readKnob(const void* record, int32_t code, float* value) const;

  // The codes a preparation re-sends, clean first, each read afresh after the one
  // before: the first word found on wins. setBool(code, true) is the model's own setter.
  template <typename SetBool>
  void reapply(const void* record, SetBool&& setBool) const {
    for (int k = kAmpClean; k < kAmpChannels; ++k)
      if (isOn(record, k)) setBool(codeOfChannel(k), true);
  }

 private:
  // The field a knob code addresses in channel k, or -1.
  int32_t fieldOf(int32_t code, int channel) const;

  const qelThreeChannelLayout& m_layout;
  bool m_active[kAmpChannels] = {};
};
