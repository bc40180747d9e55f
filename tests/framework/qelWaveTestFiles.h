#pragma once

// Builds RIFF/WAVE and Wave64 byte layouts for the audio file tests, so that no binary
// fixture is ever committed.

#include "framework/qelDitherSamples.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace qelWaveTest {

using Bytes = std::vector<uint8_t>;

template <typename S>
void put(Bytes& b, S v) {
  uint8_t raw[sizeof v];
  std::memcpy(raw, &v, sizeof v);
  b.insert(b.end(), raw, raw + sizeof v);
}

inline void putText(Bytes& b, const char* text, size_t n) { b.insert(b.end(), text, text + n); }

inline constexpr uint8_t kRiffGuid[16] = {0x72, 0x69, 0x66, 0x66, 0x2E, 0x91, 0xCF, 0x11,
                                          0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};
inline constexpr uint8_t kGuidTail[12] = {0xF3, 0xAC, 0xD3, 0x11, 0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};

inline Bytes guidOf(const char* four) {
  // Filled in place: GCC 12 at -O3 takes an insert after the first four bytes for an overflow.
  Bytes g(4 + sizeof kGuidTail);
  std::memcpy(g.data(), four, 4);
  std::memcpy(g.data() + 4, kGuidTail, sizeof kGuidTail);
  return g;
}

struct Chunk {
  std::string id;  // four characters
  Bytes payload;
  std::optional<uint64_t> declaredSize = std::nullopt;  // written in place of the true payload size
  std::optional<Bytes> rawId = std::nullopt;            // the exact identifier bytes (4 or 16)
};

inline Bytes formatPayload(int16_t tag, int16_t channels, uint32_t rate, int16_t bits, size_t extra = 0) {
  Bytes b;
  const int16_t align = static_cast<int16_t>(channels * ((bits + 7) / 8));
  put<int16_t>(b, tag);
  put<int16_t>(b, channels);
  put<uint32_t>(b, rate);
  put<uint32_t>(b, rate * static_cast<uint32_t>(align));
  put<int16_t>(b, align);
  put<int16_t>(b, bits);
  b.resize(b.size() + extra, 0);
  return b;
}

// The last twelve bytes of the standard PCM and IEEE float sub-format GUIDs.
inline const Bytes kStandardSubFormatTail = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// The same of the ambisonic B-format ones (0000000t-0721-11d3-8644-c8c1ca000000).
inline const Bytes kBFormatSubFormatTail = {0x21, 0x07, 0xD3, 0x11, 0x86, 0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00};

// A "fmt " payload with the extensible header (tag 0xFFFE, 22 bytes of extension) whose
// sub-format GUID starts with subTag; tail replaces the GUID's other twelve bytes when given.
inline Bytes extensiblePayload(int16_t subTag, int16_t channels, uint32_t rate, int16_t bits, int16_t validBits,
                               uint16_t extensionSize = 22, const Bytes* tail = nullptr) {
  Bytes b = formatPayload(static_cast<int16_t>(0xFFFE), channels, rate, bits);
  put<uint16_t>(b, extensionSize);
  put<uint16_t>(b, static_cast<uint16_t>(validBits));
  put<uint32_t>(b, channels == 2 ? 3u : 4u);  // front left and right, or front centre
  put<uint32_t>(b, static_cast<uint32_t>(static_cast<uint16_t>(subTag)));
  const Bytes& rest = tail ? *tail : kStandardSubFormatTail;
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

// Interleaved floats as the sample bytes of a tag (1 PCM, 3 IEEE float) and width.
inline Bytes sampleBytes(const std::vector<float>& samples, int16_t channels, int16_t tag, int16_t bits) {
  int32_t code = qelSampleFormat::kFloat;
  if (tag == 1 && bits == 16) code = qelSampleFormat::kInt16;
  if (tag == 1 && bits == 24) code = qelSampleFormat::kInt24;
  if (tag == 1 && bits == 32) code = qelSampleFormat::kInt32;
  if (tag == 3 && bits == 64) code = qelSampleFormat::kDouble;
  Bytes b(samples.size() * static_cast<size_t>(qelDitherSamples::bytesPerSample(code)));
  const int32_t frames = static_cast<int32_t>(samples.size()) / channels;
  qelDitherSamples(qelSampleFormat::kFloat, code).convert(samples.data(), b.data(), frames, channels);
  return b;
}

// RIFF: "RIFF", size (file length - 8 unless given), form type, chunks padded to even.
inline Bytes riffFile(const std::vector<Chunk>& chunks, const char* form = "WAVE",
                      std::optional<uint32_t> outerSize = std::nullopt, const char* riff = "RIFF") {
  Bytes b;
  putText(b, riff, 4);
  put<uint32_t>(b, 0);
  putText(b, form, 4);
  for (const Chunk& c : chunks) {
    if (c.rawId)
      b.insert(b.end(), c.rawId->begin(), c.rawId->end());
    else
      putText(b, c.id.c_str(), 4);
    put<uint32_t>(b, static_cast<uint32_t>(c.declaredSize.value_or(c.payload.size())));
    b.insert(b.end(), c.payload.begin(), c.payload.end());
    if (b.size() % 2) b.push_back(0);
  }
  const uint32_t size = outerSize.value_or(static_cast<uint32_t>(b.size() - 8));
  std::memcpy(b.data() + 4, &size, 4);
  return b;
}

// Wave64: riff GUID, size (whole file), wave GUID, chunks of GUID, size + 24, payload,
// zeros up to the next multiple of 8.
inline Bytes wave64File(const std::vector<Chunk>& chunks, std::optional<uint64_t> outerSize = std::nullopt) {
  Bytes b(std::begin(kRiffGuid), std::end(kRiffGuid));
  put<uint64_t>(b, 0);
  const Bytes wave = guidOf("wave");
  b.insert(b.end(), wave.begin(), wave.end());
  for (const Chunk& c : chunks) {
    const Bytes id = c.rawId ? *c.rawId : guidOf(c.id.c_str());
    b.insert(b.end(), id.begin(), id.end());
    put<uint64_t>(b, c.declaredSize.value_or(c.payload.size() + 24));
    b.insert(b.end(), c.payload.begin(), c.payload.end());
    while (b.size() % 8) b.push_back(0);
  }
  const uint64_t size = outerSize.value_or(b.size());
  std::memcpy(b.data() + 16, &size, 8);
  return b;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  qelTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline Bytes readFile(const std::string& path) {
  const std::string bytes = qelTestReadFile(path);
  return Bytes(bytes.begin(), bytes.end());
}

// True when a logged message holds the text (which a row holds escaped).
inline bool logContains(const qelTestLogRecorder& log, const std::string& text) {
  for (const std::string& m : log.messages())
    if (m.find(qelHtmlEscape(text)) != std::string::npos) return true;
  return false;
}

}  // namespace qelWaveTest
