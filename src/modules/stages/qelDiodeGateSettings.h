#pragma once

// The diode noise gate record of the maker models (stored inside their parameter blocks).

#include <cstddef>
#include <cstdint>

struct qelDiodeGateSettings {
  float resistance;        // ohm: parallel to the pot, and the load of the output divider
  float potResistance;     // ohm: the noise-control pot
  float noiseControl;      // knob 0..10 (clamped)
  float capacitance;       // farad (floor 1e-12)
  float detectorGain;      // dB
  float attackFrequency;   // Hz: detector corner while the level rises
  float releaseFrequency;  // Hz: detector corner while it falls
  float loadTrim;          // dB
  uint8_t reserved[16];
};
static_assert(sizeof(qelDiodeGateSettings) == 48);
static_assert(offsetof(qelDiodeGateSettings, noiseControl) == 8);
static_assert(offsetof(qelDiodeGateSettings, loadTrim) == 28);

// {1680000, 1000000, 0, 1e-9, 0, 1000, 10, 0}; the reserved bytes keep what they held.
void setDefaultDiodeGateSettings(qelDiodeGateSettings* out);
