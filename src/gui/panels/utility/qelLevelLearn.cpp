#include "gui/panels/utility/qelLevelLearn.h"

#include <cfloat>
#include <cmath>

bool qelLevelLearn::click(bool pressed) {
  m_iCountdown = pressed ? kTicks : -1;
  return pressed;
}

qelLevelLearn::Tick qelLevelLearn::tick() {
  if (m_iCountdown == 0) {
    m_iCountdown = -1;
    return Tick::Idle;
  }
  if (m_iCountdown < 0) return Tick::Idle;
  --m_iCountdown;
  return m_iCountdown == 0 ? Tick::Release : Tick::Learn;
}

bool qelLevelLearn::adjustFromPeak(float peakDb, float* adjust) {
  // The module reports a peak of 0 (nothing above silence yet) as the lowest float.
  if (!std::isfinite(peakDb) || peakDb <= -FLT_MAX) return false;
  float a = -peakDb;
  if (a >= kBound) a = kBound;
  if (a <= -kBound) a = -kBound;
  *adjust = a;
  return true;
}
