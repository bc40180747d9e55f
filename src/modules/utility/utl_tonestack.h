#pragma once

// An amplifier's passive tone stack anywhere in the chain: bass, mid and treble act at
// once; the stack circuit, chosen in the tone-stack editor, at the next prepare. Mono
// by default.

#include "dsp/tonestack/qelcTonestack.h"
#include "framework/qelModuleCategory.h"
#include "modules/qelcModelFrame.h"
#include "modules/utility/qelTonestackModuleState.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelTonestackModuleTraits {
  using State = qelTonestackModuleState;
  static constexpr const char* kTypeName = "utl_tonestack";
  static constexpr int32_t kCategory = QEL_CATEGORY_TOOLS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_TOOLS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class utl_tonestack : public qelcModelFrame<T, P, qelTonestackModuleTraits> {
  using Frame = qelcModelFrame<T, P, qelTonestackModuleTraits>;

 public:
  using Block = typename Frame::Block;
  static constexpr float kDefaultControl = 5.0f;
  static constexpr int32_t kDefaultType = 1;  // "Tweed guitar"

  explicit utl_tonestack(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void setupTonestackTweak(II_miscTonestackEditor* editor, int32_t index) override;
  void OnPrepare() override;

  // Read-only view for tests.
  const qelcTonestack<T, P>& stack() const { return m_stack; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void* paramRecord() override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  qelcTonestack<T, P> m_stack;
};

// Appends the record of "utl_tonestack" (category 6, "Tools").
void utl_tonestack_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class utl_tonestack<float, 0>;
extern template class utl_tonestack<double, 1>;
