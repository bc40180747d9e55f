#pragma once

// The double engine's 4x rate change around the chain: linear interpolation up, then
// two cascaded eighth-order Butterworth low-pass sections with their corner at the
// host's Nyquist frequency; down through the same sections, then the mean of each
// group of four. The section memories live with the engine and carry over from block
// to block.

#include <cstdint>

class qelRoadOversampler {
 public:
  static constexpr int32_t kFactor = 4;
  static constexpr int32_t kSectionDoubles = 18;                   // x0..x8, then y0..y8
  static constexpr int32_t kCascadeDoubles = 2 * kSectionDoubles;  // two sections in a row
  // Engine state: [up, down] x [channel 0, channel 1] x one cascade.
  static constexpr int32_t kStateDoubles = 2 * 2 * kCascadeDoubles;

  // Spreads n host samples at data[0..n-1] to 4n samples in place; `last` is the
  // previous block's last host sample and becomes this block's. data holds 4n samples.
  static void upsample(double* data, int32_t n, double& last, double* cascade);
  // Filters 4n samples in place and leaves the n host-rate samples at data[0..n-1].
  static void downsample(double* data, int32_t n, double* cascade);
  // Runs count samples through one section (18 memories) in place.
  static void runSection(double* data, int32_t count, double* section);
  // Runs count samples through one cascade (two sections) in place.
  static void runCascade(double* data, int32_t count, double* cascade);

  static double* upState(double* state, int32_t channel) { return state + channel * kCascadeDoubles; }
  static double* downState(double* state, int32_t channel) { return state + (2 + channel) * kCascadeDoubles; }
};
