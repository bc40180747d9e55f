#pragma once

// The two models of the Kesh line: what sets them apart, as traits of one class.

#include "modules/kesh/qelKeshParams.h"

#include <cstdint>

struct qelKeshAmpLine {
  using State = qelKeshParams;
  static constexpr const char* kTypeName = "amp_brennixKesh";
  static constexpr int32_t kCategory = 4;
  static constexpr int32_t kRegistryCategory = 4;
  static constexpr const char* kDefaultCabinet = "Brennix Collection/Kesh 4x12/bo bm3 (b).ewav";
  static constexpr int32_t kChannels = 1;
  static constexpr float kOutputBias = 0.99f;
  static constexpr bool kTwiceRateDrive = true;
  // The inverter's positive half takes the drive less the feedback twice, one subtraction
  // after the other; the preamp subtracts twice the feedback at once (the last bit differs).
  static constexpr bool kFeedbackSubtractedTwice = true;
  static constexpr const char* kPrepareScope[2] = {"amp_brennixKesh<float, 0>::OnPrepare",
                                                   "amp_brennixKesh<double, 1>::OnPrepare"};
};

struct qelKeshPreLine {
  using State = qelKeshParams;
  static constexpr const char* kTypeName = "pre_brennixKesh";
  static constexpr int32_t kCategory = 0;
  static constexpr int32_t kRegistryCategory = 0;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static constexpr float kOutputBias = 0.25f;
  static constexpr bool kTwiceRateDrive = false;
  static constexpr bool kFeedbackSubtractedTwice = false;
  static constexpr const char* kPrepareScope[2] = {"pre_brennixKesh<float, 0>::OnPrepare",
                                                   "pre_brennixKesh<double, 1>::OnPrepare"};
};

// Explicit instantiations of the line's class template, for its source files.
#define QEL_KESH_INSTANTIATE(what)               \
  what(float, 0, qelKeshAmpLine);                \
  what(double, 1, qelKeshAmpLine);               \
  what(float, 0, qelKeshPreLine);                \
  what(double, 1, qelKeshPreLine)
