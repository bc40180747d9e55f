#pragma once

// Converts blocks of interleaved samples between the sample formats below, always by
// way of native 32-bit float, 128 frames at a time. Requantising to 8 and 16 bits
// carries each sample's error to the next sample of the same channel.

#include <cstdint>

// Sample-format codes. Odd codes from 3 up are native (little-endian) order; the even
// code after each is the same format with the bytes of every sample reversed.
namespace qelSampleFormat {
inline constexpr int32_t kUnsigned8 = 1;    // offset 127, step 1/128
inline constexpr int32_t kSigned8 = 2;      // full scale 128
inline constexpr int32_t kInt16 = 3;        // full scale 32767
inline constexpr int32_t kInt20In24 = 5;    // left-justified in 3 bytes
inline constexpr int32_t kInt22In24 = 7;    // left-justified in 3 bytes
inline constexpr int32_t kInt24 = 9;        // full scale 2147418112 after widening
inline constexpr int32_t kInt32 = 11;       // full scale 2147418112
inline constexpr int32_t kFloat = 13;       // full scale 1.0, the native format
inline constexpr int32_t kFloat2p23 = 15;   // full scale 8388608
inline constexpr int32_t kFloat32767 = 17;  // full scale 32767
inline constexpr int32_t kDouble = 19;      // full scale 1.0
inline constexpr int32_t kFirst = 1;
inline constexpr int32_t kLast = 20;
}  // namespace qelSampleFormat

// Requantisation error per channel, carried from block to block, call to call and
// converter to converter; only destinations 1 to 4 use it. Not guarded: conversions
// to those codes must not run on two threads at once.
inline constexpr int32_t qelDitherChannels = 24;
extern float qelDitherError[qelDitherChannels];

class qelDitherSamples {
 public:
  static constexpr int32_t kBlockFrames = 128;
  static constexpr int32_t kMaxChannels = qelDitherChannels;

  qelDitherSamples(int32_t srcFormat, int32_t dstFormat) : m_iSrcFormat(srcFormat), m_iDstFormat(dstFormat) {}
  virtual ~qelDitherSamples() = default;

  // frames x channels interleaved samples from src to dst. False for an unknown code or
  // a channel count outside 1..24; the destination then holds the blocks done before.
  // Allocates nothing.
  bool convert(const void* src, void* dst, int32_t frames, int32_t channels);

  static int32_t bytesPerSample(int32_t code);

  // Reverses the bytes of every sample in place for even codes.
  static void swapBytes(void* data, int32_t code, int32_t frames, int32_t channels);

  // Native-order source samples to floats.
  bool toFloat(const void* src, float* dst, int32_t frames, int32_t channels) const;

  // Floats to native-order destination samples. NaN is written as 0 and infinities as
  // full scale wherever the result is an integer.
  bool fromFloat(const float* src, void* dst, int32_t frames, int32_t channels) const;

  // The block loop of convert.
  bool convertBlocks(const void* src, void* dst, int32_t frames, int32_t channels);

 private:
  int m_iSrcFormat;
  int m_iDstFormat;
};
