#pragma once

// What a store of the program's store came to, told as the program tells it: its box shown
// (tell), then the number it used, or -1 where nothing was stored.

#include "engine/preset/qelStoreResult.h"

#include <cstdint>

inline int32_t qelTestStored(const qelStoreResult& result) {
  result.tell();
  return result.index;
}
