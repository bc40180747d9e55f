#pragma once

// Measured processing cost of one module type, in microseconds per sample.

#include <string>

struct qelModuleCost {
  std::string typeName;  // registry type name
  double mono = -1.0;    // one channel; -1 when not measured
  double stereo = -1.0;  // two channels; -1 when not measured
};
