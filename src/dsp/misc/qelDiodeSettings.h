#pragma once

// Curve constants of a diode clipper, built by the owner (zero-filled, then from a diode type).

#include <cstdint>

struct qelDiodeSettings {
  float fKnee;         // knee level a
  float fCompression;  // compression factor k
  int32_t iNormalise;  // 2006: scale the table so its last entry is 10
  int32_t iType;       // diode type the record was filled for
  uint8_t reserved[64];
};
static_assert(sizeof(qelDiodeSettings) == 80);
