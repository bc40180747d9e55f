#pragma once

// The algorithmic reverb: per channel a predelay line and a tank (input low-pass, a slowly
// swept short delay, six combs, three allpasses), three character filters and a damping
// low-pass, mixed with the undelayed input. The right tank's taps are spread apart.

#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelModuleCategory.h"
#include "modules/ambience/qelReverb2State.h"
#include "modules/ambience/qelcCharacterTank.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelReverb2Traits {
  using State = qelReverb2State;
  static constexpr const char* kTypeName = "reverb_2";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class reverb_2 : public qelcModelFrame<T, P, qelReverb2Traits> {
  using Frame = qelcModelFrame<T, P, qelReverb2Traits>;

 public:
  using Block = typename Frame::Block;

  explicit reverb_2(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void setupFilterTweak(II_miscFilterEditor* editor, int32_t index) override;
  void OnPrepare() override;
  void OnUnprepare() override;

  const qelcCharacterTank<T, P>& tank() const { return m_tank; }
  const qelcGenfilter<T, P>& damping() const { return m_damping; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  void applyModulation(float depth);

  qelcCharacterTank<T, P> m_tank;
  qelcGenfilter<T, P> m_damping;
};

extern template class reverb_2<float, 0>;
extern template class reverb_2<double, 1>;

void reverb_2_register(std::vector<MODULE_CORE_INFO>& cores);
