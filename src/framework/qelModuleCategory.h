#pragma once

// One entry of an engine's module category list.

#include <cstdint>
#include <string>

struct qelModuleCategory {
  int32_t id;           // the value module-core records and getCategory hold
  std::string name;     // display name in the module chooser
  int32_t buttonType;   // skin type of the category's chooser button
};

// Category ids.
inline constexpr int32_t QEL_CATEGORY_PREAMPS = 0;
inline constexpr int32_t QEL_CATEGORY_EFFECTS = 1;
inline constexpr int32_t QEL_CATEGORY_POWERAMPS = 2;
inline constexpr int32_t QEL_CATEGORY_SPEAKERS = 3;
inline constexpr int32_t QEL_CATEGORY_AMPS = 4;
inline constexpr int32_t QEL_CATEGORY_STOMP_BOXES = 5;
inline constexpr int32_t QEL_CATEGORY_TOOLS = 6;
// A module-core record removed from stock.
inline constexpr int32_t QEL_CATEGORY_REMOVED = 9999;
