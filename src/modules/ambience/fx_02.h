#pragma once

// The reverb with echo: per channel an echo line with a filtered feedback loop, whose
// fed-back value (scaled) joins the predelayed input into a small tank (four combs, two
// allpasses); three character filters shape the tank, mixed with the untouched input.

#include "dsp/delay/qelcDelayline.h"
#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelModuleCategory.h"
#include "modules/ambience/qelFx02State.h"
#include "modules/ambience/qelcCharacterTank.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <memory>
#include <vector>

struct qelFx02Traits {
  using State = qelFx02State;
  static constexpr const char* kTypeName = "fx_02";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class fx_02 : public qelcModelFrame<T, P, qelFx02Traits> {
  using Frame = qelcModelFrame<T, P, qelFx02Traits>;

 public:
  using Block = typename Frame::Block;
  static constexpr float kMaxEchoMs = 2000.0f;

  explicit fx_02(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void setupFilterTweak(II_miscFilterEditor* editor, int32_t index) override;
  void OnPrepare() override;
  void OnUnprepare() override;

  const qelcCharacterTank<T, P>& tank() const { return m_tank; }
  const qelcDelayline<T, P>* echoLine(int c) const { return m_echoLine[c].get(); }
  T echoFeedback() const { return m_echoFeedback; }
  T echoGain() const { return m_echoGain; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  void rebuildEchoLines();

  qelcCharacterTank<T, P> m_tank;
  T m_echoFeedback = T(0);
  T m_echoGain = T(0);
  T m_echoState[2] = {};
  qelcGenfilter<T, P> m_echoFilter;
  std::unique_ptr<qelcDelayline<T, P>> m_echoLine[2];
};

extern template class fx_02<float, 0>;
extern template class fx_02<double, 1>;

void fx_02_register(std::vector<MODULE_CORE_INFO>& cores);
