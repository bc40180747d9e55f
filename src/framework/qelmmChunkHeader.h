#pragma once

// The on-disk records of chunked audio files: chunk headers of both containers and the
// first 16 bytes of a "fmt " payload. All little-endian.

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "records are read and written as they lie in memory");

// RIFF/WAVE chunk header: four-character code, payload size.
struct qelRiffChunkHeader {
  uint8_t id[4];
  uint32_t size;
};
static_assert(sizeof(qelRiffChunkHeader) == 8);

// Wave64 chunk header: GUID, size of payload plus this 24-byte header.
struct qelWave64ChunkHeader {
  uint8_t id[16];
  uint64_t size;
};
static_assert(sizeof(qelWave64ChunkHeader) == 24);

// The "fmt " fields read and written.
struct qelWaveFormatRecord {
  int16_t formatTag;  // 1 = PCM, 3 = IEEE float
  int16_t channels;
  uint32_t sampleRate;
  uint32_t bytesPerSecond;
  int16_t blockAlign;
  int16_t bitsPerSample;
};
static_assert(sizeof(qelWaveFormatRecord) == 16);

// What follows the first 16 bytes of a "fmt " payload whose format tag is 0xFFFE
// (extensible): the sub-format GUID's first four bytes hold the format tag proper
// (1 = PCM, 3 = IEEE float) when its other twelve are qelWaveSubFormatTail, or
// qelWaveAmbisonicSubFormatTail for ambisonic B-format, whose samples are the same PCM or
// float samples (hall impulses are often recorded and stored so).
struct qelWaveFormatExtension {
  uint16_t extensionSize;  // at least 22
  uint16_t validBitsPerSample;
  uint32_t channelMask;
  uint8_t subFormat[16];
};
static_assert(sizeof(qelWaveFormatExtension) == 24);

inline constexpr int16_t qelWaveFormatExtensible = -2;  // 0xFFFE read as a signed 16-bit value
inline constexpr uint8_t qelWaveSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                     0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// The GUIDs 00000001-0721-11d3-8644-c8c1ca000000 (PCM) and 00000003-... (float) as stored.
inline constexpr uint8_t qelWaveAmbisonicSubFormatTail[12] = {0x21, 0x07, 0xD3, 0x11, 0x86, 0x44,
                                                              0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00};
