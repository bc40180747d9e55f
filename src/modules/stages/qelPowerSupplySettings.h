#pragma once

// The power-supply record of the maker models (stored inside their parameter blocks).

#include <cstddef>
#include <cstdint>

struct qelPowerSupplySettings {
  int32_t templateIndex;   // 0..5; 0 is an ideal supply without sag
  int32_t startCharged;    // switch: the supply starts full instead of empty
  float drainFactor;       // how strongly the output current empties the supply
  float chargeSpeed;       // share of the missing charge restored per sample at 44.1 kHz
  float capacitor;         // filter-tap capacitor, uF; below 1 reads as 15
  int32_t influenceValid;  // switch: influence holds a value
  float influence;         // how much a supply drop affects the model
  uint8_t reserved[52];
};
static_assert(sizeof(qelPowerSupplySettings) == 80);
static_assert(offsetof(qelPowerSupplySettings, drainFactor) == 8);
static_assert(offsetof(qelPowerSupplySettings, capacitor) == 16);
static_assert(offsetof(qelPowerSupplySettings, influenceValid) == 20);
static_assert(offsetof(qelPowerSupplySettings, influence) == 24);

// Template names, as the Tweak page lists them.
inline constexpr int32_t QEL_POWER_SUPPLY_TEMPLATES = 6;
extern const char* const qelPowerSupplyTemplateNames[QEL_POWER_SUPPLY_TEMPLATES];

// Fills the common fields and, for templates 0..5, charge speed and drain; other
// indices leave those two as they were. Reserved bytes are not touched.
void setPowerSupplyTemplate(int32_t templateIndex, qelPowerSupplySettings* out);
