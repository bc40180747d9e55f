#pragma once

// The RMS compressor: the shared RMS core over one or two linked channels, with an
// output level and a gain-reduction reading for the panel's meter.

#include "dsp/compressor/qelCompressorRMS.h"
#include "framework/qelModuleCategory.h"
#include "modules/dynamics/qelCompressor2State.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <vector>

struct qelCompressor2Traits {
  using State = qelCompressor2State;
  static constexpr const char* kTypeName = "compressor2";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class compressor2 : public qelcModelFrame<T, P, qelCompressor2Traits> {
  using Frame = qelcModelFrame<T, P, qelCompressor2Traits>;

 public:
  using Block = typename Frame::Block;

  explicit compressor2(II_miscEngineServices& engine);

  void OnPrepare() override;

  const qelCompressorRMS<T, P>& core() const { return m_compressor; }
  T outputGain() const { return m_outputGain; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // The gain-reduction reading: written, yet answered as not handled.
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  qelCompressorRMS<T, P> m_compressor;
  T m_outputGain = T(1);
};

extern template class compressor2<float, 0>;
extern template class compressor2<double, 1>;

void compressor2_register(std::vector<MODULE_CORE_INFO>& cores);
