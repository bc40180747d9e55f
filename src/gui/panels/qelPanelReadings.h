#pragma once

// Live readings of a module as the panels show them. A reading comes from the audio side
// and may be anything: it is bounded before it reaches a meter, an int conversion or a
// pixel position.

#include <algorithm>
#include <cmath>

// Not finite gives 0; otherwise the reading kept within -limit .. limit.
inline float qelBoundedReading(float value, float limit) {
  if (!std::isfinite(value)) return 0.0f;
  return std::clamp(value, -limit, limit);
}

// The gain-reduction meter: reading / scale while the module is active, else 0. Past
// full scale it is left to the meter's own range, within one bar length either side.
inline float qelGainReductionFraction(float reading, float scale, bool active) {
  if (!active || scale == 0.0f) return 0.0f;
  return qelBoundedReading(reading / scale, 2.0f);
}

// A noise gate band meter: how far the band is closed (1 - its gain), 0 while inactive.
inline float qelGateBandFraction(float gain, bool active) {
  return active ? 1.0f - qelBoundedReading(gain, 2.0f) : 0.0f;
}

// A strobe's bar phase after one step of motion: one correction by a bar spacing each
// way keeps it within -2 spacings .. 0 for the steps a reading normally makes. A reading
// far off pitch moves the bars further; the pattern repeats every spacing, so the phase
// is brought back without changing the picture.
inline float qelWrapStrobePhase(float offset, float spacing) {
  if (!std::isfinite(offset)) return 0.0f;
  if (offset < -2.0f * spacing) offset += spacing;
  if (offset > 0.0f) offset -= spacing;
  if (offset < -2.0f * spacing || offset > 0.0f) {
    offset = std::fmod(offset, spacing);
    if (offset > 0.0f) offset -= spacing;
  }
  return offset;
}
