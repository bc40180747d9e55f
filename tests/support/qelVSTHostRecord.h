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
