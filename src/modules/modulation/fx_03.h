#pragma once

// The stereo phaser: allpass stages with one swept coefficient (a sine over six stages,
// or a ramp over two blended chains of three), negative feedback, a colour filter and a
// dry/wet mix; the second channel's sweep lags by the stereo width.

#include "dsp/phaser/qelcPhaser.h"
#include "modules/modulation/qelFx03State.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelFx03Traits {
  using State = qelFx03State;
  static constexpr const char* kTypeName = "fx_03";
  static constexpr int32_t kCategory = 5;
  static constexpr int32_t kRegistryCategory = 5;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class fx_03 : public qelcModelFrame<T, P, qelFx03Traits> {
  using Frame = qelcModelFrame<T, P, qelFx03Traits>;

 public:
  using Block = typename Frame::Block;
  static constexpr int32_t kColorPageOptions = 0x2000a;

  explicit fx_03(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  const qelcPhaser<T, P>& phaser() const { return m_phaser; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void* paramRecord() override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  qelcPhaser<T, P> m_phaser;
};

extern template class fx_03<float, 0>;
extern template class fx_03<double, 1>;

// Appends the record of "fx_03" (category 5).
void fx_03_register(std::vector<MODULE_CORE_INFO>& cores);
