#pragma once

// The stereo delay: each channel delayed (up to 150 ms) and scaled on its own path. With
// the ambiance switch on a path's delayed signal is darkened by a one-pole low-pass and
// attenuated, both the more the longer its delay.

#include "dsp/delay/qelcDelayline.h"
#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelModuleCategory.h"
#include "modules/delay/qelStereoDelayState.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <vector>

struct qelStereoDelayTraits {
  using State = qelStereoDelayState;
  static constexpr const char* kTypeName = "stereo_delay";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class stereo_delay : public qelcModelFrame<T, P, qelStereoDelayTraits> {
  using Frame = qelcModelFrame<T, P, qelStereoDelayTraits>;

 public:
  using Block = typename Frame::Block;

  explicit stereo_delay(II_miscEngineServices& engine);

  void OnPrepare() override;

  const qelcDelayline<T, P>& line(int p) const { return m_delayLine[p]; }
  const qelcGenfilter<T, P>& filter(int p) const { return m_ambianceFilter[p]; }
  T levelGain(int p) const { return m_levelGain[p]; }
  T ambianceGain(int p) const { return m_ambianceGain[p]; }
  bool ambianceOn() const { return m_ambianceOn; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  void updateDelay(int p);

  T m_levelGain[2] = {T(1), T(1)};
  T m_ambianceGain[2] = {T(1), T(1)};
  qelcGenfilter<T, P> m_ambianceFilter[2];
  qelcDelayline<T, P> m_delayLine[2];
  bool m_ambianceOn = true;
};

extern template class stereo_delay<float, 0>;
extern template class stereo_delay<double, 1>;

void stereo_delay_register(std::vector<MODULE_CORE_INFO>& cores);
