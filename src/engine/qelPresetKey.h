#pragma once

// One preset key of the installation, found by its key number. The key material's
// form belongs to the preset cipher.

#include <cstdint>
#include <vector>

struct qelPresetKey {
  int32_t iKeyNumber = 0;
  std::vector<uint8_t> material;
};
