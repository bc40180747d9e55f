#pragma once

// The module record a chain holds for a vsthost module: the record head of version 10
// (enabled, not mono), then the block.

#include "modules/vsthost/qelVSTHostSettings.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> qelVSTHostRecord(const qelVSTHostSettings& s) {
  std::vector<uint8_t> record(8, 0);
  const int32_t on = 2006;
  std::memcpy(record.data(), &on, 4);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&s);
  record.insert(record.end(), b, b + sizeof s);
  return record;
}
