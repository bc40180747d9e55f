#pragma once

// The stomp-box flanger: per channel two swept delay stages in series, each with the
// delayed signal ten times louder through its own tone stack, then a 5500 Hz low-pass
// and the output level. Stage 2 follows stage 1's knobs by fixed ratios.

#include "dsp/chorus/qelcChorus.h"
#include "dsp/filter/qelcGenfilter.h"
#include "modules/modulation/qelFlangerState.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelFlangerTraits {
  using State = qelFlangerState;
  static constexpr const char* kTypeName = "flanger";
  static constexpr int32_t kCategory = 5;
  static constexpr int32_t kRegistryCategory = 5;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class flanger : public qelcModelFrame<T, P, qelFlangerTraits> {
  using Frame = qelcModelFrame<T, P, qelFlangerTraits>;

 public:
  using Block = typename Frame::Block;

  // Stage 2 against stage 1.
  static constexpr float kSpeedRatio = 2.71f;
  static constexpr float kDepthRatio = 0.67f;
  static constexpr float kFeedbackRatio = -0.85f;
  static constexpr float kDelayRatio = 0.39f;
  // The knob words stage 1 stores.
  static constexpr float kFeedbackScale = 0.9f;
  static constexpr float kSpeedScale = 0.2f;

  explicit flanger(II_miscEngineServices& engine);

  void OnPrepare() override;

  const qelcChorus<T, P>& stage1(int c) const { return m_stage1[c]; }
  const qelcChorus<T, P>& stage2(int c) const { return m_stage2[c]; }
  const qelcGenfilter<T, P>& outputFilter() const { return m_outputFilter; }
  T outputGain() const { return m_outputGain; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  // Stage 2 follows stage 1 at its own ratio.
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  void applyOutputLevel();
  // Runs f on every voice with its stage's record.
  template <typename F>
  void eachStage(F f) {
    for (int c = 0; c < 2; ++c) {
      f(m_stage1[c], this->m_state.stage1);
      f(m_stage2[c], this->m_state.stage2);
    }
  }

  qelcChorus<T, P> m_stage1[2];
  qelcChorus<T, P> m_stage2[2];
  qelcGenfilter<T, P> m_outputFilter{1, T(44100)};
  T m_outputGain = T(1);
};

extern template class flanger<float, 0>;
extern template class flanger<double, 1>;

// Appends the record of "flanger" (category 5).
void flanger_register(std::vector<MODULE_CORE_INFO>& cores);
