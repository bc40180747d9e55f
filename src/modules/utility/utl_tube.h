#pragma once

// One freely editable tube gain stage anywhere in the chain: input level, the stage, a
// fixed 25 Hz one-pole high-pass and output level. Mono by default; the stage keeps
// state for both channels of the bus.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/qelModuleCategory.h"
#include "modules/qelcModelFrame.h"
#include "modules/utility/qelTubeModuleState.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelTubeModuleTraits {
  using State = qelTubeModuleState;
  static constexpr const char* kTypeName = "utl_tube";
  static constexpr int32_t kCategory = QEL_CATEGORY_TOOLS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_TOOLS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class utl_tube : public qelcModelFrame<T, P, qelTubeModuleTraits> {
  using Frame = qelcModelFrame<T, P, qelTubeModuleTraits>;

 public:
  using Block = typename Frame::Block;
  static constexpr float kHighpassHz = 25.0f;

  explicit utl_tube(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void setupTubeTweak(II_miscTubeEditor* editor, int32_t index) override;
  void OnPrepare() override;

  // Read-only views for tests.
  T inputFactor() const { return m_inputFactor; }
  T outputFactor() const { return m_outputFactor; }
  const qelcTube3<T, P>& stage() const { return m_stage; }
  const qelcGenfilter<T, P>& outputFilter() const { return m_outputFilter; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  T m_inputFactor = 1;
  T m_outputFactor = 1;
  qelcTube3<T, P> m_stage;
  qelcGenfilter<T, P> m_outputFilter{1, static_cast<T>(44100)};  // only its first-order section runs
};

// Appends the record of "utl_tube" (category 6, "Tools").
void utl_tube_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class utl_tube<float, 0>;
extern template class utl_tube<double, 1>;
