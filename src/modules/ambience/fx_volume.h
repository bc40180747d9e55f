#pragma once

// The stereo ambience enhancer: per channel two fixed stereo voices (allpass chains whose
// coefficient differs between left and right, each with a colour filter), an enhancer
// that delays the low band behind the highs, a short ambience tank with three colour
// filters, and a dry/wet mix.

#include "dsp/delay/qelcDelayline.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/phaser/qelcPhaser.h"
#include "dsp/reverb/qelcReverbchannel.h"
#include "framework/qelModuleCategory.h"
#include "modules/ambience/qelFxVolumeState.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelFxVolumeTraits {
  using State = qelFxVolumeState;
  static constexpr const char* kTypeName = "fx_volume";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class fx_volume : public qelcModelFrame<T, P, qelFxVolumeTraits> {
  using Frame = qelcModelFrame<T, P, qelFxVolumeTraits>;

 public:
  using Block = typename Frame::Block;
  // The stereo pages: gain and level locked, the gain marked as the panel knob's.
  static constexpr int32_t kStereoPageOptions = 0x2000a;

  explicit fx_volume(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  const qelcPhaser<T, P>& voice(int k) const { return k == 0 ? m_stereoLows : m_stereoHighs; }
  const qelcDelayline<T, P>& enhancerLine(int c) const { return m_enhancerDelay[c]; }
  const qelcGenfilter<T, P>& enhancerHighpass() const { return m_enhancerHighpass; }
  const qelcReverbchannel<T, P>& ambience(int c) const { return m_ambience[c]; }
  T ambienceGain() const { return m_ambienceGain; }
  T wetGain() const { return m_wetGain; }
  T dryGain() const { return m_dryGain; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  void setEnhancerDelay(float ms);
  // The voices' depths, the ambience amount and the output mix from the block.
  void applyGains();

  qelcPhaser<T, P> m_stereoLows;
  qelcPhaser<T, P> m_stereoHighs;
  qelcDelayline<T, P> m_enhancerDelay[2];
  qelcGenfilter<T, P> m_enhancerHighpass;
  qelcReverbchannel<T, P> m_ambience[2];
  qelcGenfilter<T, P> m_ambienceColoring[3];
  T m_ambienceGain = T(0);
  T m_wetGain = T(1);
  T m_dryGain = T(0);
};

extern template class fx_volume<float, 0>;
extern template class fx_volume<double, 1>;

void fx_volume_register(std::vector<MODULE_CORE_INFO>& cores);
