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
