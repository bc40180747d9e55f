#pragma once

// The filter settings record kept in module parameter blocks (stored byte for byte).

#include <cstddef>
#include <cstdint>

struct qelFilterSettings {
  float frequency;  // corner or centre frequency, Hz
  float gain;       // band gain, dB
  float Q;          // quality factor, also the shelf slope
  float level;      // output level, dB; -FLT_MAX is silence
  int32_t type;     // 0 flat, 1..11 filter type
};
static_assert(sizeof(qelFilterSettings) == 20);
static_assert(offsetof(qelFilterSettings, frequency) == 0);
static_assert(offsetof(qelFilterSettings, gain) == 4);
static_assert(offsetof(qelFilterSettings, Q) == 8);
static_assert(offsetof(qelFilterSettings, level) == 12);
static_assert(offsetof(qelFilterSettings, type) == 16);

// The 36-byte slot in which larger stored records embed one filter record.
struct qelFilterSettingsSlot {
  qelFilterSettings settings;
  uint8_t reserved[16];  // not read
};
static_assert(sizeof(qelFilterSettingsSlot) == 36);
