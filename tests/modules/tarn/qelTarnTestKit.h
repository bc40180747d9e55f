#pragma once

// A model of the Tarn line (the amplifier unless told) of either precision on a test
// engine.

#include "modules/tarn/amp_brennixTarn.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"
#include "support/qelSignalLevel.h"

#include <cstddef>

template <typename T, int P, template <typename, int> class M = amp_brennixTarn>
using qelTarnRig = qelModelRig<T, P, M>;

inline bool qelAllZero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}
