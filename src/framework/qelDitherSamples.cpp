/*
 * Converts interleaved samples by way of native float. convert checks the channel count and copies
 * equal formats straight over; convertBlocks cuts the rest into blocks and runs swapBytes,
 * toFloat, fromFloat and swapBytes on each, in that order. toFloat and fromFloat handle only
 * native byte order, so reversed formats depend on the swaps around them. Destinations of 8 and 16
 * bits read and update qelDitherError, so their output depends on what was converted before.
 */
#include "framework/qelDitherSamples.h"

#include "framework/qelLog.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

float qelDitherError[qelDitherChannels] = {};

namespace {

// A float holds this value exactly, whereas 2^31 - 1 would round up to 2^31 and no longer fit an
// int32_t.
constexpr float kWideScale = 2147418112.0f;  // 2^31 - 2^16, both directions
constexpr float kLimit = 0.99f;              // wide integers stay inside ±0.99 of full scale

bool isKnown(int32_t code) { return code >= qelSampleFormat::kFirst && code <= qelSampleFormat::kLast; }

// The native-order code of a format: odd codes from 3 up, 1 and 2 as they are.
int32_t nativeCode(int32_t code) { return code <= 2 ? code : code - ((code + 1) & 1); }

// NaN must never reach an integer conversion, nor an infinity the error accumulators.
float finiteOrFullScale(float x) {
  if (std::isnan(x)) return 0.0f;
  if (std::isinf(x)) return x > 0.0f ? 1.0f : -1.0f;
  return x;
}

// The largest product with kWideScale is about 2125943931, which fits an int32_t, so the casts
// that follow stay defined.
float limited(float x) {
  x = finiteOrFullScale(x);
  return x > kLimit ? kLimit : (x < -kLimit ? -kLimit : x);
}

// Packed samples may lie at any address; memcpy avoids a misaligned or wrongly typed access.
template <typename S>
S load(const uint8_t* p) {
  S v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename S>
void store(uint8_t* p, S v) {
  std::memcpy(p, &v, sizeof v);
}

// Requantises one channel with first-order error feedback: the error of each sample,
// clamping included, is added to the next sample of the same channel.
template <typename S>
void requantise(const float* src, uint8_t* dst, int32_t frames, int32_t channels, int32_t c, float scale, float offset,
                float lo, float hi) {
  float e = qelDitherError[c];
  for (int32_t f = 0; f < frames; ++f) {
    const std::size_t i = static_cast<std::size_t>(f) * channels + c;
    const float v = finiteOrFullScale(src[i]) * scale + offset + e;
    // The clamp comes before the cast because converting a float outside the range of S is
    // undefined. At 16 bits, two samples of 0.5 starting from zero error give 16383.5, stored as
    // 16383 with 0.5 carried, then 16384 with nothing carried.
    const float q = v > hi ? hi : (v < lo ? lo : std::trunc(v));
    store<S>(dst + i * sizeof(S), static_cast<S>(q));
    e = v - q;
  }
  qelDitherError[c] = e;
}

}  // namespace

// An unknown code counts as one byte, so convertBlocks can compute its widths before toFloat or
// fromFloat refuses the code.
int32_t qelDitherSamples::bytesPerSample(int32_t code) {
  if (code == 1 || code == 2) return 1;
  if (code == 3 || code == 4) return 2;
  if (code >= 5 && code <= 10) return 3;
  if (code >= 11 && code <= 18) return 4;
  if (code == 19 || code == 20) return 8;
  return 1;
}

void qelDitherSamples::swapBytes(void* data, int32_t code, int32_t frames, int32_t channels) {
  const int32_t width = bytesPerSample(code);
  // Code 2 is even but has single bytes, so the width test is needed beside the parity test.
  if (code % 2 != 0 || width == 1 || frames < 1 || channels < 1) return;
  auto* p = static_cast<uint8_t*>(data);
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < count; ++i, p += width) std::reverse(p, p + width);
}

bool qelDitherSamples::toFloat(const void* src, float* dst, int32_t frames, int32_t channels) const {
  if (!isKnown(m_iSrcFormat)) return false;
  const auto* p = static_cast<const uint8_t*>(src);
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  const int32_t code = nativeCode(m_iSrcFormat);
  for (std::size_t i = 0; i < count; ++i) {
    float y = 0.0f;
    switch (code) {
      // 127 is silence: 255 becomes 1.0 and 0 becomes -0.9921875.
      case 1: y = (static_cast<float>(p[i]) - 127.0f) * 0.0078125f; break;
      case 2: y = static_cast<float>(static_cast<int8_t>(p[i])) * 0.0078125f; break;
      case 3: y = static_cast<float>(load<int16_t>(p + 2 * i)) / 32767.0f; break;
      case 5:
      case 7:
      case 9: {
        const uint8_t* b = p + 3 * i;
        // The three bytes fill the top of a 32-bit word, so the sign bit lands in place without
        // separate extension. Bytes 00 00 40 give 0x40000000, about 0.500015.
        const uint32_t u = (uint32_t{b[0]} << 8) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 24);
        y = static_cast<float>(static_cast<int32_t>(u)) / kWideScale;
        break;
      }
      case 11: y = static_cast<float>(load<int32_t>(p + 4 * i)) / kWideScale; break;
      case 13: y = load<float>(p + 4 * i); break;
      // The factor is 1/8388608, the inverse of the one in fromFloat.
      case 15: y = load<float>(p + 4 * i) * 1.1920928955078125e-07f; break;
      case 17: y = load<float>(p + 4 * i) / 32767.0f; break;
      case 19: y = static_cast<float>(load<double>(p + 8 * i)); break;
    }
    dst[i] = y;
  }
  return true;
}

bool qelDitherSamples::fromFloat(const float* src, void* dst, int32_t frames, int32_t channels) const {
  if (!isKnown(m_iDstFormat)) return false;
  auto* p = static_cast<uint8_t*>(dst);
  const int32_t code = nativeCode(m_iDstFormat);
  if (code <= 3) {
    if (channels > kMaxChannels) return false;  // one error accumulator per channel
    // Runs channel by channel over the interleaved data, since each channel carries its own error.
    for (int32_t c = 0; c < channels; ++c) {
      if (code == 1) requantise<uint8_t>(src, p, frames, channels, c, 128.0f, 127.0f, 0.0f, 255.0f);
      if (code == 2) requantise<int8_t>(src, p, frames, channels, c, 128.0f, 0.0f, -127.0f, 127.0f);
      if (code == 3) requantise<int16_t>(src, p, frames, channels, c, 32767.0f, 0.0f, -32766.0f, 32766.0f);
    }
    return true;
  }
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < count; ++i) {
    const float x = src[i];
    switch (code) {
      case 5:
      case 7:
      case 9: {
        // Goes through int32_t because a negative float cannot be cast to an unsigned type. The
        // lowest byte is dropped: 0.5 gives 0x3FFF8000, stored as 80 FF 3F.
        const auto v = static_cast<uint32_t>(static_cast<int32_t>(limited(x) * kWideScale));
        p[3 * i] = static_cast<uint8_t>(v >> 8);
        p[3 * i + 1] = static_cast<uint8_t>(v >> 16);
        p[3 * i + 2] = static_cast<uint8_t>(v >> 24);
        break;
      }
      case 11: store<int32_t>(p + 4 * i, static_cast<int32_t>(limited(x) * kWideScale)); break;
      // Float destinations are neither limited nor checked, so values above full scale and NaN
      // pass through.
      case 13: store<float>(p + 4 * i, x); break;
      case 15: store<float>(p + 4 * i, x * 8388608.0f); break;
      case 17: store<float>(p + 4 * i, x * 32767.0f); break;
      case 19: store<double>(p + 8 * i, static_cast<double>(x)); break;
    }
  }
  return true;
}

// channels must be 1 to kMaxChannels, because the stack buffers are sized for that; convert checks
// it before calling.
bool qelDitherSamples::convertBlocks(const void* src, void* dst, int32_t frames, int32_t channels) {
  if (frames < 1) return true;
  // Staging for one block of the widest format at the most channels: no heap use.
  alignas(32) uint8_t raw[kBlockFrames * kMaxChannels * 8];
  alignas(32) float block[kBlockFrames * kMaxChannels];
  const auto* s = static_cast<const uint8_t*>(src);
  auto* d = static_cast<uint8_t*>(dst);
  // Despite the names, these widths are bytes per frame, all channels together.
  const std::size_t srcWidth = static_cast<std::size_t>(bytesPerSample(m_iSrcFormat)) * channels;
  const std::size_t dstWidth = static_cast<std::size_t>(bytesPerSample(m_iDstFormat)) * channels;
  bool ok = true;
  for (int32_t done = 0; done < frames; done += kBlockFrames) {
    const int32_t n = std::min(kBlockFrames, frames - done);
    const std::size_t samples = static_cast<std::size_t>(n) * channels;
    if (m_iSrcFormat == qelSampleFormat::kFloat) {
      std::memcpy(block, s, samples * sizeof(float));
    } else {
      // The source is const and swapBytes works in place, so the block is swapped in a copy. As
      // each block is staged before dst is written, src and dst may be the same buffer if
      // destination samples are not wider; wider ones would overwrite frames still to be read.
      std::memcpy(raw, s, n * srcWidth);
      swapBytes(raw, m_iSrcFormat, n, channels);
      if (!toFloat(raw, block, n, channels)) return false;
    }
    if (m_iDstFormat == qelSampleFormat::kFloat) {
      std::memcpy(d, block, samples * sizeof(float));
    } else {
      ok = fromFloat(block, d, n, channels) && ok;
      swapBytes(d, m_iDstFormat, n, channels);
    }
    if (!ok) break;
    s += kBlockFrames * srcWidth;
    d += kBlockFrames * dstWidth;
  }
  return ok;
}

bool qelDitherSamples::convert(const void* src, void* dst, int32_t frames, int32_t channels) {
  if (channels < 1 || channels > kMaxChannels) {
    QEL_LOG(QEL_LOG_ERROR, "Cannot convert samples of %d channels", channels);
    return false;
  }
  // Equal formats are copied bit for bit without touching the carried error; memmove allows the
  // buffers to overlap.
  if (m_iSrcFormat == m_iDstFormat) {
    if (src != dst && frames > 0)
      std::memmove(dst, src, static_cast<std::size_t>(frames) * channels * bytesPerSample(m_iSrcFormat));
    return true;
  }
  return convertBlocks(src, dst, frames, channels);
}
