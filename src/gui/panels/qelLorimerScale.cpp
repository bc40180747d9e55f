/*
 * Clamped linear maps between dial positions and parameter values; the reverb pair is the same map
 * with a factor of ten.
 */
#include "gui/panels/qelLorimerScale.h"

#include <algorithm>

namespace qelLorimerScale {

float dialToParameter(float dial) {
  float x = (dial - 1.0f) * 11.0f / 12.0f;
  // Dial 12 gives 10.083, cut here to 10, which parameterToDial shows as 11.909, so the top of the
  // travel does not read back exactly.
  x = std::min(x, 10.0f);
  return std::max(x, 0.0f);
}

float parameterToDial(float parameter) {
  float k = static_cast<float>(static_cast<double>(parameter) * 12.0 / 11.0 + 1.0);
  k = std::min(k, 12.0f);
  return std::max(k, 1.0f);
}

float reverbDialToParameter(float dial) { return dialToParameter(dial) * 10.0f; }

float reverbParameterToDial(float parameter) {
  float k = static_cast<float>(static_cast<double>(parameter) / 10.0 * 12.0 / 11.0 + 1.0);
  k = std::min(k, 12.0f);
  return std::max(k, 1.0f);
}

}  // namespace qelLorimerScale
