#pragma once

// The module record a chain holds for a vsthost module: the record head of version 10
// (enabled, not mono), then the block.

#include "modules/vsthost/qelVSTHostSettings.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> qelVSTHostRecord(const qelVSTHostSettings& s) {
  // Sized once, then filled: GCC 12 at -O3 takes an insert after 8 bytes for an overflow.
  std::vector<uint8_t> record(8 + sizeof s, 0);
  const int32_t on = 2006;
  std::memcpy(record.data(), &on, 4);
  std::memcpy(record.data() + 8, &s, sizeof s);
  return record;
}

// The gain test plug-in's record with values of its own (not its defaults 0.5, 0.25,
// 0.75), both levels set and a reserved byte that only a kept record brings back.
inline std::vector<uint8_t> qelGainPluginKeptRecord(uint32_t gainId) {
  qelVSTHostSettings s{};
  s.iUniqueID = gainId;
  std::strcpy(s.szPluginName, "Qel Test Product");
  const float values[3] = {0.9f, 0.1f, 0.2f};
  s.iParamCount = 3;
  s.iDataSize = sizeof values;
  std::memcpy(s.data, values, sizeof values);
  s.fInputLevel = 6.0f;
  s.fOutputLevel = -3.0f;
  std::vector<uint8_t> record = qelVSTHostRecord(s);
  record[8 + 10400] = 0x5A;
  return record;
}
