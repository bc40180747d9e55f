#pragma once

#include <cstdint>

// Size of the engine's main window in pixels.
struct qelGuiSize {
  int32_t width = 0;
  int32_t height = 0;
};
