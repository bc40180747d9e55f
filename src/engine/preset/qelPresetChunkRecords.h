#pragma once

// The preset chunk: a 76-byte header, the parameter map entries (16 bytes each),
// then one record per chain module: a 40-byte head and the enciphered module preset
// record. Little-endian throughout.

#include <cstddef>
#include <cstdint>

struct qelPresetChunkHeader {
  char id[4];              // "TQ2a" written; "TQ3a" read as well
  int32_t version;         // 10 written; 11 read as well
  int32_t keyNumber;       // public key that deciphers the module records
  float inputLevelDb;
  float outputLevelDb;
  int32_t forceMono;       // 2006 on, else 0; ignored on reading
  int32_t reserved1[8];
  int32_t one;             // always 1
  int32_t reserved2[3];
  int32_t mapEntryCount;
};
static_assert(sizeof(qelPresetChunkHeader) == 76);
static_assert(offsetof(qelPresetChunkHeader, forceMono) == 20);
static_assert(offsetof(qelPresetChunkHeader, one) == 56);
static_assert(offsetof(qelPresetChunkHeader, mapEntryCount) == 72);

struct qelPresetModuleHead {
  char typeName[32];      // NUL-terminated registry name
  int32_t plainLength;    // module preset record before enciphering
  int32_t cipherLength;   // bytes that follow
};
static_assert(sizeof(qelPresetModuleHead) == 40);

inline constexpr int32_t QEL_PRESET_CHUNK_VERSION = 10;
inline constexpr int32_t QEL_PRESET_CHUNK_VERSION_11 = 11;
inline constexpr int32_t QEL_PRESET_WRITER_KEY = 1;
// Largest chunk read from a file: far above any chain this program builds (plug-in states
// of megabytes included), and the chain saved at exit must come back at the next start.
inline constexpr int64_t QEL_MAX_PRESET_CHUNK_BYTES = int64_t{64} << 20;
