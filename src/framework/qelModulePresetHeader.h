#pragma once

// Headers of the module preset record, stored inside preset chunks and module
// parameter files; the module's parameter block follows the header byte for byte.

#include <cstdint>

// Version 10: the version every writer uses.
struct qelModulePresetHeader10 {
  int32_t enabled;  // 2006 when the module is enabled, else 0
  int32_t mono;     // 2006 when the module processes one channel, else 0
};
static_assert(sizeof(qelModulePresetHeader10) == 8);

// Version 11: read when found, written only on request.
struct qelModulePresetHeader11 {
  int32_t enabled;        // as in version 10
  int32_t mono;           // as in version 10
  float unused;           // written as 0, ignored on reading
  uint8_t reserved[32];   // written as 0, ignored on reading
};
static_assert(sizeof(qelModulePresetHeader11) == 44);

inline constexpr int32_t QEL_MODULE_PRESET_V10 = 10;
inline constexpr int32_t QEL_MODULE_PRESET_V11 = 11;
