#pragma once

// The spectrum analyser tap: passes the audio through, keeps the latest 4096 samples of
// each channel in a ring and hands copies to its panel, which computes and draws the
// spectrum itself. Its record only keeps the panel's display settings.

#include "dsp/delay/qelcDelayline.h"
#include "framework/qelAlignedBuffer.h"
#include "framework/qelModuleCategory.h"
#include "modules/qelcModelFrame.h"
#include "modules/utility/qelAnalyzerState.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelAnalyzerTraits {
  using State = qelAnalyzerState;
  static constexpr const char* kTypeName = "utl_fanalyzer";
  static constexpr int32_t kCategory = QEL_CATEGORY_TOOLS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_TOOLS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class utl_fanalyzer : public qelcModelFrame<T, P, qelAnalyzerTraits> {
  using Frame = qelcModelFrame<T, P, qelAnalyzerTraits>;

 public:
  using Block = typename Frame::Block;
  static constexpr int32_t kRingLength = 4096;
  // A reader may ask for more than the ring holds (the rest reads 0), but not without bound.
  static constexpr int32_t kMaxSamples = 65536;

  explicit utl_fanalyzer(II_miscEngineServices& engine);

  void OnPrepare() override;
  // The left and right sample codes: count samples, element 0 the oldest held, then the newest
  // backwards. A count of 0 or less writes nothing; above kMaxSamples it is refused.
  int32_t OnGetSamples(int32_t code, float* dst, int32_t count) override;

  const qelcDelayline<T, P>& ring(int c) const { return m_ring[c]; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;

 private:
  qelcDelayline<T, P> m_ring[2];  // empty until the first prepare
  qelAlignedBuffer<T> m_scratch;  // grows with the largest count asked for
};

// Appends the record of "utl_fanalyzer" (category 6, "Tools").
void utl_fanalyzer_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class utl_fanalyzer<float, 0>;
extern template class utl_fanalyzer<double, 1>;
