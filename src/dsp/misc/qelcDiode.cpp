/*
 * Turns a knee and a compression factor into a tabulated clipping curve. setup stores the
 * constants, then m_lut.build calls back into transfer for each point. Smoothing, if asked for,
 * rewrites the finished row in place, so lookups need no extra work.
 */
#include "dsp/misc/qelcDiode.h"

#include "framework/qelNumeric.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct DiodeType {
  float knee;
  float compression;
};

// Types 1..11.
constexpr DiodeType kDiodeTypes[11] = {
    {0.48f, 25.0f}, {0.07f, 25.0f}, {2.8f, 10.0f}, {0.1f, 2.5f}, {0.8f, 0.1f},  {0.4f, 0.02f},
    {0.8f, 0.4f},   {1.6f, 25.0f},  {0.5f, 2.5f},  {0.5f, 10.0f}, {1.6f, 25.0f},
};

}  // namespace

template <typename T, int P>
qelcDiode<T, P>::qelcDiode() {
  std::memset(&m_settings, 0, sizeof m_settings);
}

template <typename T, int P>
T qelcDiode<T, P>::transfer(T x) {
  if (x <= m_knee) return x;
  return static_cast<T>(m_knee + m_invCompression * std::log(T(1) + m_compression * (x - m_knee)));
}

template <typename T, int P>
void qelcDiode<T, P>::getPresetParams(int type, qelDiodeSettings& settings) {
  settings.iNormalise = 0;
  settings.iType = type;
  if (type >= 1 && type <= 11) {
    settings.fKnee = kDiodeTypes[type - 1].knee;
    settings.fCompression = kDiodeTypes[type - 1].compression;
  }
}

template <typename T, int P>
void qelcDiode<T, P>::setup(T, const qelDiodeSettings& settings, bool smooth) {
  std::memcpy(&m_settings, &settings, sizeof m_settings);
  const T k = static_cast<T>(qelSafeFloat(settings.fCompression));
  m_compression = k;
  // With k = 0 the logarithm is 0, so the curve stays flat at the knee; the substitute 1 only
  // avoids dividing by zero.
  m_invCompression = k != T(0) ? T(1) / k : T(1);
  m_knee = static_cast<T>(qelSafeFloat(settings.fKnee));
  // build calls transfer, so knee and compression must be set before it.
  m_lut.build(T(0), T(kRange), this, qelIsOn(settings.iNormalise), 0);
  if (!smooth) return;

  // Centred moving average over the row as it stood, h = min(j, 10), indices past the end left out;
  // then the top ten entries continue the last averaged slope.
  T* row = m_lut.m_pRowTable[0];
  std::vector<T> scratch(kTableSize);
  constexpr int last = kTableSize - 1;
  for (int j = 0; j < last; ++j) {
    const int h = j < kSmoothHalfWidth ? j : kSmoothHalfWidth;
    const int hi = j + h < last ? j + h : last;
    T sum = T(0);
    for (int i = j - h; i <= hi; ++i) sum += row[i];
    scratch[j] = sum / static_cast<T>(hi - (j - h) + 1);
  }
  // Entries 8182 to 8191 are replaced; 8181 is the last whose window of 21 values fits in the row.
  const int firstStraight = last - kSmoothHalfWidth + 1;
  const T slope = scratch[firstStraight - 1] - scratch[firstStraight - 2];
  for (int j = firstStraight; j <= last; ++j) scratch[j] = scratch[j - 1] + slope;
  std::memcpy(row, scratch.data(), sizeof(T) * kTableSize);
  // A factor of 1 leaves the values alone but refreshes the end slopes, which build took from the
  // unsmoothed row.
  m_lut.scaleRow(0, T(1));
}

template class qelcDiode<float, 0>;
template class qelcDiode<double, 1>;
