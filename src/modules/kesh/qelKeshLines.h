#pragma once

// The two lines of the Kesh circuit: what the amplifier and the preamp built on it differ
// in, fixed at compile time because the drive stages' rate sits in the per-sample path.

struct qelKeshAmpLine {
  static constexpr float kOutputBias = 0.99f;  // the output stage's bias class default
  static constexpr bool kTwiceRateDrive = true;  // V2A, V2B, V3A at twice the rate
  // The inverter's positive half takes the drive less the feedback twice, one subtraction
  // after the other; the preamp subtracts twice the feedback at once (the last bit differs).
  static constexpr bool kFeedbackSubtractedTwice = true;
  static constexpr const char* kPrepareScope[2] = {"amp_brennixKesh<float, 0>::OnPrepare",
                                                   "amp_brennixKesh<double, 1>::OnPrepare"};
};

struct qelKeshPreLine {
  static constexpr float kOutputBias = 0.25f;
  static constexpr bool kTwiceRateDrive = false;
  static constexpr bool kFeedbackSubtractedTwice = false;
  static constexpr const char* kPrepareScope[2] = {"pre_brennixKesh<float, 0>::OnPrepare",
                                                   "pre_brennixKesh<double, 1>::OnPrepare"};
};

// Explicit instantiations of the amplifier's class template on both lines, for its
// source files.
#define QEL_KESH_INSTANTIATE(what)               \
  what(float, 0, qelKeshAmpLine);                \
  what(double, 1, qelKeshAmpLine);               \
  what(float, 0, qelKeshPreLine);                \
  what(double, 1, qelKeshPreLine)
