#pragma once

// The level meters of the "Tools" category: a level adjust in dB, a meter per channel
// of the adjusted signal (instant attack, release once per block) and the highest
// input sample since the last reset, which the panel's learn function turns into the
// adjust that brings that peak to 0 dB. Traits::kGains says whether both channels
// share one adjust and one peak (1) or each channel has its own (2).

#include "framework/qelModuleCategory.h"
#include "modules/qelcModelFrame.h"
#include "modules/utility/qelLevelMeterState.h"

#include <cstdint>
#include <span>

// The frame traits of the meter with one (utl_levels) or two (utl_stereo_levels) gains.
template <int Gains>
struct qelLevelMeterTraits {
  using State = qelLevelMeterState<Gains>;
  static constexpr const char* kTypeName = Gains == 1 ? "utl_levels" : "utl_stereo_levels";
  static constexpr int32_t kCategory = QEL_CATEGORY_TOOLS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_TOOLS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static constexpr int kGains = Gains;
  static constexpr const char* prepareScope(int precision) {
    if (Gains == 1) return precision == 0 ? "utl_levels<float, 0>::OnPrepare" : "utl_levels<double, 1>::OnPrepare";
    return precision == 0 ? "utl_stereo_levels<float, 0>::OnPrepare" : "utl_stereo_levels<double, 1>::OnPrepare";
  }
};

template <typename T, int P, typename Traits>
class qelcLevelMeter : public qelcModelFrame<T, P, Traits> {
  using Frame = qelcModelFrame<T, P, Traits>;

 public:
  using Block = typename Frame::Block;
  static constexpr int kGains = Traits::kGains;

  explicit qelcLevelMeter(II_miscEngineServices& engine);

  void OnPrepare() override;
  // The adjusts and the peak reset, as the registration hands them over.
  static std::span<const qelParamRow> describedRows();

  // Read-only views for tests.
  T gain(int k) const { return m_gain[k]; }
  T level(int c) const { return m_level[c]; }
  T peak(int k) const { return m_peak[k]; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  // The adjusts; the peak reset and the readings are the meter's own.
  std::span<const qelParamRow> ownParamRows() const override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  int32_t setOtherValue(int32_t code, float value, int32_t intValue, bool on) override;
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  // Until the first prepare the module passes the signal unchanged and reads silence.
  T m_gain[kGains];
  T m_level[2] = {};
  T m_peak[kGains] = {};
};

extern template class qelcLevelMeter<float, 0, qelLevelMeterTraits<1>>;
extern template class qelcLevelMeter<double, 1, qelLevelMeterTraits<1>>;
extern template class qelcLevelMeter<float, 0, qelLevelMeterTraits<2>>;
extern template class qelcLevelMeter<double, 1, qelLevelMeterTraits<2>>;
