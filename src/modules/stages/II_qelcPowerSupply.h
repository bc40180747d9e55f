#pragma once

// What the Tweak power-supply page reads of a running supply, whatever its precision.

class II_qelcPowerSupply {
 public:
  virtual double getSupplyLevel() = 0;  // channel 0's level, 0 (empty) .. 1 (full)
  virtual double getDryFactor() = 0;
  virtual double getInfluence() = 0;

 protected:
  ~II_qelcPowerSupply() = default;
};
