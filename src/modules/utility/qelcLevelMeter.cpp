#include "modules/utility/qelcLevelMeter.h"

#include "engine/qelParamCodes.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"
#include "modules/qelHeldRows.h"

#include <cmath>
#include <span>

namespace {
namespace pc = qelParamCode;

// The adjusts (left, or the only one, then right; a row's action is its gain) live in the
// record; the peak reset is a command, and the readings are the model's own.
constexpr qelParamRow kLeftAdjustRow = qelFloatRow(pc::kLevelAdjust, 0, 0).startsAt(0.0f);
constexpr qelParamRow kRightAdjustRow = qelFloatRow(pc::kLevelAdjustRight, 4, 1).startsAt(0.0f);
constexpr qelParamRow kResetPeakRow =
    qelSwitchRow(pc::kLevelResetPeak, 0, 0, qelParamStore::kByModel).ranges(0.0f, 1.0f, "", "%.0f");
// The frame answers the adjusts, the first kGains rows.
constexpr qelParamRow kMonoRows[] = {kLeftAdjustRow, kResetPeakRow};
constexpr qelParamRow kStereoRows[] = {kLeftAdjustRow, kRightAdjustRow, kResetPeakRow};

}  // namespace

template <typename T, int P, typename Traits>
qelcLevelMeter<T, P, Traits>::qelcLevelMeter(II_miscEngineServices& engine) : Frame(engine) {
  for (T& g : m_gain) g = T(1);
}

template <typename T, int P, typename Traits>
void qelcLevelMeter<T, P, Traits>::writeDefaults() {
  this->writeRowDefaults();
}

template <typename T, int P, typename Traits>
std::span<const qelParamRow> qelcLevelMeter<T, P, Traits>::describedRows() {
  if constexpr (kGains == 1)
    return kMonoRows;
  else
    return kStereoRows;
}

template <typename T, int P, typename Traits>
void qelcLevelMeter<T, P, Traits>::OnPrepare() {
  QEL_SCOPE(Traits::prepareScope(P));
  this->reapplyRows();
  for (T& p : m_peak) p = T(0);
  m_level[0] = m_level[1] = T(0);
}

template <typename T, int P, typename Traits>
std::span<const qelParamRow> qelcLevelMeter<T, P, Traits>::ownParamRows() const { return describedRows().first(kGains); }

template <typename T, int P, typename Traits>
void qelcLevelMeter<T, P, Traits>::paramStored(const qelParamRow& row, float value, int32_t, bool) {
  m_gain[row.action] = this->heldLevelGain(value, row.code);
}

template <typename T, int P, typename Traits>
int32_t qelcLevelMeter<T, P, Traits>::setOtherValue(int32_t code, float, int32_t, bool) {
  if (code != pc::kLevelResetPeak) return 0;  // a reading, or no code of the meter
  for (T& p : m_peak) p = T(0);
  return 1;
}

template <typename T, int P, typename Traits>
int32_t qelcLevelMeter<T, P, Traits>::getOtherValue(int32_t code, float* value, int32_t*, bool*) {
  auto dB = [value](T x) {
    *value = static_cast<float>(qelLinearToDb(static_cast<float>(x)));
    return 1;
  };
  switch (code) {
    case pc::kLevelMeterLeft: return dB(m_level[0]);
    case pc::kLevelMeterRight: return dB(m_level[1]);
    case pc::kLevelPeakLeft: return dB(m_peak[0]);
    case pc::kLevelPeakRight: return kGains > 1 ? dB(m_peak[kGains - 1]) : 0;  // one gain: one peak
    default: return 0;  // the reset reads nothing
  }
}

template <typename T, int P, typename Traits>
void qelcLevelMeter<T, P, Traits>::processBlock(Block block, int32_t frames, int32_t channels) {
  for (int32_t c = 0; c < channels; ++c) {
    const int k = kGains == 1 ? 0 : c;
    const T gain = m_gain[k];
    T peak = m_peak[k];
    T m = T(0);
    T* x = block[c].pData;
    for (int32_t i = 0; i < frames; ++i) {
      // The peak is taken before the adjust and with its sign: the learn function wants the input's.
      if (x[i] > peak) peak = x[i];
      const T y = x[i] * gain;
      m = std::fmax(m, std::fabs(y));
      x[i] = y;
    }
    m_peak[k] = peak;
    // Instant attack; the release steps once per block whatever its length.
    m_level[c] = m > m_level[c] ? m : static_cast<T>(0.1) * m + static_cast<T>(0.9) * m_level[c];
  }
  if (channels == 1) m_level[1] = m_level[0];
}

template class qelcLevelMeter<float, 0, qelLevelMeterTraits<1>>;
template class qelcLevelMeter<double, 1, qelLevelMeterTraits<1>>;
template class qelcLevelMeter<float, 0, qelLevelMeterTraits<2>>;
template class qelcLevelMeter<double, 1, qelLevelMeterTraits<2>>;
