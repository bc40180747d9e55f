#pragma once

// The rate a stage designs with: the caller's, or 44100 Hz when the caller has none
// (a stage never designs at 0 Hz or at a rate that is not a number).

#include <cmath>

template <typename T>
inline T qelStageRate(T fs) {
  return (std::isfinite(fs) && fs > T(0)) ? fs : T(44100);
}
