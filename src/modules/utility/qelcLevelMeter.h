#pragma once

// The level meters of the "Tools" category: a level adjust in dB, a meter per channel
// of the adjusted signal (instant attack, release once per block) and the highest
// input sample since the last reset, which the panel's learn function turns into the
// adjust that brings that peak to 0 dB. Traits::kGains says whether both channels
// share one adjust and one peak (1) or each channel has its own (2).

#include "modules/qelcModelFrame.h"
#include "modules/utility/qelLevelMeterState.h"

#include <cstdint>

// Parameter codes and readings of the level meters.
inline constexpr int32_t QEL_CODE_LEVEL_ADJUST_LEFT = 28;
inline constexpr int32_t QEL_CODE_LEVEL_ADJUST_RIGHT = 229;
inline constexpr int32_t QEL_CODE_LEVEL_RESET_PEAK = 131;
inline constexpr int32_t QEL_CODE_LEVEL_METER_LEFT = 129;
inline constexpr int32_t QEL_CODE_LEVEL_METER_RIGHT = 130;
inline constexpr int32_t QEL_CODE_LEVEL_PEAK_LEFT = 133;
inline constexpr int32_t QEL_CODE_LEVEL_PEAK_RIGHT = 134;

template <typename T, int P, typename Traits>
class qelcLevelMeter : public qelcModelFrame<T, P, Traits> {
  using Frame = qelcModelFrame<T, P, Traits>;

 public:
  using Block = typename Frame::Block;
  static constexpr int kGains = Traits::kGains;

  explicit qelcLevelMeter(II_miscEngineServices& engine);

  void OnPrepare() override;
  int32_t OnSetValue(int32_t code, float value, int32_t intValue, bool boolValue) override;
  int32_t OnGetValue(int32_t code, float* value, int32_t* intValue, bool* boolValue) override;

  // Read-only views for tests.
  T gain(int k) const { return m_gain[k]; }
  T level(int c) const { return m_level[c]; }
  T peak(int k) const { return m_peak[k]; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;

 private:
  // Until the first prepare the module passes the signal unchanged and reads silence.
  T m_gain[kGains];
  T m_level[2] = {};
  T m_peak[kGains] = {};
};
