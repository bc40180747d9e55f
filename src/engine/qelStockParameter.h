#pragma once

// One record of the stock parameter table; a parameter code is an index into it.

#include <cstdint>

struct qelStockParameter {
  static constexpr float kNoDefault = -2000000.0f;
  static constexpr int32_t kKindInt = 1;
  static constexpr int32_t kKindFloat = 2;
  static constexpr int32_t kKindSwitch = 4;

  const char* szLongName = nullptr;   // static text
  const char* szShortName = nullptr;  // static text
  float fMin = -1.0f;
  float fMax = -1.0f;
  int32_t iKind = kKindFloat;
  int32_t iAutomationIndex = -1;  // position in the automatable list, -1 none
  float fDefault = kNoDefault;
};
