#pragma once

// The stored block of the plug-in host module: which plug-in, its program state (a
// chunk, possibly zlib-compressed, or its parameter values) and the two levels.
// Little-endian, stored whole.

#include <cstddef>
#include <cstdint>

struct qelVSTHostSettings {
  static constexpr int32_t kDataBytes = 10240;
  static constexpr int32_t kNameBytes = 64;

  uint32_t iUniqueID;              // the plug-in's unique id; 0: none
  char szPluginName[kNameBytes];   // its name, NUL-terminated
  int32_t iDataSize;               // bytes of data in use
  int32_t iParamCount;             // 0: data is a chunk; n > 0: n float parameter values
  uint8_t data[kDataBytes];
  float fInputLevel;               // dB
  float fOutputLevel;              // dB
  int32_t iCompressed;             // 1: data is a zlib stream of the chunk
  uint8_t reserved[124];
};
static_assert(sizeof(qelVSTHostSettings) == 10452);
static_assert(offsetof(qelVSTHostSettings, szPluginName) == 4);
static_assert(offsetof(qelVSTHostSettings, iDataSize) == 68);
static_assert(offsetof(qelVSTHostSettings, iParamCount) == 72);
static_assert(offsetof(qelVSTHostSettings, data) == 76);
static_assert(offsetof(qelVSTHostSettings, fInputLevel) == 10316);
static_assert(offsetof(qelVSTHostSettings, fOutputLevel) == 10320);
static_assert(offsetof(qelVSTHostSettings, iCompressed) == 10324);
static_assert(offsetof(qelVSTHostSettings, reserved) == 10328);
