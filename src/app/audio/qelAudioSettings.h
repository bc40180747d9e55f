#pragma once

#include <cstdint>

// Device settings read from the preferences, checked before they reach the
// engine or the audio library: a file from elsewhere may hold anything.
namespace qelAudioSettings {

inline constexpr int32_t kSampleRates[] = {32000, 44100, 48000, 88200, 96000};
inline constexpr int32_t kDefaultSampleRate = 44100;

// One of the offered rates; anything else gives 44100.
inline constexpr int32_t checkedSampleRate(int32_t rate) {
  for (int32_t r : kSampleRates)
    if (r == rate) return rate;
  return kDefaultSampleRate;
}
// 1 or 2 engine channels; anything else gives 2.
inline constexpr int32_t checkedChannels(int32_t channels) { return channels == 1 ? 1 : 2; }
// A buffer multiplier of 1 to 64; anything else gives 4.
inline constexpr int32_t checkedBufferMultiplier(int32_t m) { return m >= 1 && m <= 64 ? m : 4; }
// A device value that names a device below the count, or -1.
inline constexpr int32_t checkedDeviceValue(int32_t value, int32_t deviceCount) {
  return value >= 0 && (value & 0xFFFF) < deviceCount ? value : -1;
}

}  // namespace qelAudioSettings
