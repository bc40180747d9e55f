#pragma once

#include <cstdint>

// One audio device choice per direction, as stored in the preferences:
// bits 0-15 the audio library's device index, bits 16-31 a channel code:
// 0 the whole device; for channel pair t (channels 2t and 2t+1):
// 3t+1 channel 2t alone, 3t+2 channel 2t+1 alone, 3t+3 the pair.
namespace qelDeviceValue {

inline constexpr int32_t make(int32_t deviceIndex, int32_t channelCode) {
  return deviceIndex + channelCode * 65536;
}
inline constexpr int32_t deviceIndex(int32_t value) { return value & 0xFFFF; }
inline constexpr int32_t channelCode(int32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16);
}
// A pair or the whole device is stereo; a single channel is mono.
inline constexpr bool isStereo(int32_t value) { return channelCode(value) % 3 == 0; }

// The first device channel a value uses (0 for the whole device).
inline constexpr int32_t firstChannel(int32_t value) {
  const int32_t c = channelCode(value);
  if (c == 0) return 0;
  const int32_t t = (c - 1) / 3;
  return 2 * t + ((c - 1) % 3 == 1 ? 1 : 0);
}

}  // namespace qelDeviceValue
