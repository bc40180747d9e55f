#pragma once

// The eight-band graphic equaliser: eight second-order bands at fixed frequencies in
// series. A knob value reaches its band filter times the band's boost or cut factor;
// the filter editor changes frequency, Q, level and type while the gain stays with
// the knob.

#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelModuleCategory.h"
#include "modules/equaliser/qelGraphicEqState.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelFxGr8Traits {
  using State = qelGraphicEqState;
  static constexpr const char* kTypeName = "fx_gr8";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class fx_gr8 : public qelcModelFrame<T, P, qelFxGr8Traits> {
  using Frame = qelcModelFrame<T, P, qelFxGr8Traits>;

 public:
  using Block = typename Frame::Block;
  // Option bits of the editor binding: gain control off, marked as driven by the knob.
  static constexpr int32_t kEditorOptions = 0x20002;

  explicit fx_gr8(II_miscEngineServices& engine);

  void setupFilterTweak(II_miscFilterEditor* editor, int32_t band) override;
  void OnPrepare() override;

  const qelcGenfilter<T, P>& filter(int k) const { return m_filters[k]; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  // The gain knobs; the frequencies are readings: get only.
  std::span<const qelParamRow> ownParamRows() const override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  qelcGenfilter<T, P> m_filters[8];
};

extern template class fx_gr8<float, 0>;
extern template class fx_gr8<double, 1>;

void fx_gr8_register(std::vector<MODULE_CORE_INFO>& cores);
