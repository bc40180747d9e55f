#include "modules/utility/qelcLevelMeter.h"

#include "engine/qelParamCodes.h"
#include "framework/qelScopeLogger.h"
#include "modules/qelParamTable.h"
#include "modules/utility/qelAdjustGain.h"

#include <cmath>

namespace {
namespace pc = qelParamCode;

// The adjusts (left, or the only one, then right) live in the record; the readings and
// the peak reset do not.
enum Action : int32_t { kLeftAdjust, kRightAdjust, kResetPeak, kMeterLeft, kMeterRight, kPeakLeft, kPeakRight };

constexpr qelParamRow kParams[] = {
    {pc::kLevelAdjust, false, {0, 0}, 1.0f, kLeftAdjust},
    {pc::kLevelAdjustRight, false, {4, 4}, 1.0f, kRightAdjust},
    {pc::kLevelResetPeak, true, {0, 0}, 1.0f, kResetPeak, qelParamStore::kByModel},
    {pc::kLevelMeterLeft, false, {0, 0}, 1.0f, kMeterLeft, qelParamStore::kByModel},
    {pc::kLevelMeterRight, false, {0, 0}, 1.0f, kMeterRight, qelParamStore::kByModel},
    {pc::kLevelPeakLeft, false, {0, 0}, 1.0f, kPeakLeft, qelParamStore::kByModel},
    {pc::kLevelPeakRight, false, {0, 0}, 1.0f, kPeakRight, qelParamStore::kByModel},
};

// The row of a code the meter answers: with one gain it has no right adjust or peak.
template <int Gains>
const qelParamRow* findParam(int32_t code) {
  const qelParamRow* row = qelFindParam(kParams, code);
  if (row == nullptr || Gains > 1) return row;
  return row->action == kRightAdjust || row->action == kPeakRight ? nullptr : row;
}

}  // namespace

template <typename T, int P, typename Traits>
qelcLevelMeter<T, P, Traits>::qelcLevelMeter(II_miscEngineServices& engine) : Frame(engine) {
  for (T& g : m_gain) g = T(1);
}

template <typename T, int P, typename Traits>
void qelcLevelMeter<T, P, Traits>::writeDefaults() {
  for (float& a : this->m_state.fAdjust) a = 0.0f;
}

template <typename T, int P, typename Traits>
void qelcLevelMeter<T, P, Traits>::OnPrepare() {
  QEL_SCOPE(Traits::prepareScope(P));
  // Through the setters, so the record holds the sanitised adjusts afterwards.
  for (int k = 0; k < kGains; ++k) this->setFloat(kParams[k].code, qelSafeFloat(this->m_state.fAdjust[k]));
  this->setBool(pc::kLevelResetPeak, true);
  m_level[0] = m_level[1] = T(0);
}

template <typename T, int P, typename Traits>
int32_t qelcLevelMeter<T, P, Traits>::OnSetValue(int32_t code, float value, int32_t, bool) {
  const qelParamRow* row = findParam<kGains>(code);
  if (row == nullptr) return 0;
  switch (row->action) {
    case kResetPeak:
      for (T& p : m_peak) p = T(0);
      return 1;
    case kLeftAdjust:
    case kRightAdjust:
      qelStoreParam(&this->m_state, *row, 0, value, false);
      m_gain[row->action] = qelAdjustGain<T>(value);
      return 1;
    default:
      return 0;  // a reading
  }
}

template <typename T, int P, typename Traits>
int32_t qelcLevelMeter<T, P, Traits>::OnGetValue(int32_t code, float* value, int32_t*, bool* boolValue) {
  auto dB = [value](T x) {
    *value = static_cast<float>(qelLinearToDb(static_cast<float>(x)));
    return 1;
  };
  const qelParamRow* row = findParam<kGains>(code);
  if (row == nullptr) return 0;
  switch (row->action) {
    case kMeterLeft: return dB(m_level[0]);
    case kMeterRight: return dB(m_level[1]);
    case kPeakLeft: return dB(m_peak[0]);
    case kPeakRight: return dB(m_peak[kGains - 1]);
    case kLeftAdjust:
    case kRightAdjust:
      qelReadParam(&this->m_state, *row, 0, value, boolValue);
      return 1;
    default:
      return 0;  // the reset reads nothing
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
