#include "dsp/tube/qelTubeSetupRepairs.h"

#include "framework/qelNumeric.h"

#include <cmath>

bool qelTubeBiasShiftRepaired(float stored) { return std::isfinite(stored) && stored <= 0.02f; }

bool qelTubeTakesTypesOwn(float stored, bool zeroAllowed) {
  const float s = qelSafeFloat(stored);
  return zeroAllowed ? s < 0.0f : s <= 0.0f;
}
