#pragma once

// The tube compressor: an input tube stage, the RMS core measuring its output through a
// switchable bass cut, the gain in front of an output tube stage, an output transformer
// and a fixed make-up gain. Saturation drives both stages harder and takes the level
// back after them.

#include "dsp/compressor/qelCompressorRMS.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/transformer/qelcTransformer.h"
#include "dsp/tube/qelcTube3.h"
#include "framework/qelModuleCategory.h"
#include "modules/dynamics/qelTubeCompressorState.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelTubeCompressorTraits {
  using State = qelTubeCompressorState;
  static constexpr const char* kTypeName = "compressor_tube";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class compressor_tube : public qelcModelFrame<T, P, qelTubeCompressorTraits> {
  using Frame = qelcModelFrame<T, P, qelTubeCompressorTraits>;

 public:
  using Block = typename Frame::Block;

  explicit compressor_tube(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  const qelCompressorRMS<T, P>& core() const { return m_compressor; }
  const qelcTube3<T, P>& inputStage() const { return m_inputStage; }
  const qelcTube3<T, P>& outputStage() const { return m_outputStage; }
  const qelcTransformer<T, P>& transformer() const { return m_transformer; }
  const qelcGenfilter<T, P>& bassCut() const { return m_bassCut; }
  T outputGain() const { return m_outputGain; }
  T drive() const { return m_drive; }
  T driveInverse() const { return m_driveInverse; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // The gain-reduction reading: written, yet answered as not handled.
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  // The stage set up from a copy of its record whose attenuation takes back the tube's gain.
  void setupStage(qelcTube3<T, P>& stage, const qelTubeStageParams& record, const char* name);
  // Both channels of the stages and the transformer on silence, so they start at rest.
  void settleStages(int32_t frames);

  qelCompressorRMS<T, P> m_compressor;
  T m_outputGain = T(4);
  qelcTube3<T, P> m_inputStage;
  qelcTube3<T, P> m_outputStage;
  qelcTransformer<T, P> m_transformer;
  qelcGenfilter<T, P> m_bassCut;
  T m_drive = T(0.1f);
  T m_driveInverse = T(10);
};

extern template class compressor_tube<float, 0>;
extern template class compressor_tube<double, 1>;

void compressor_tube_register(std::vector<MODULE_CORE_INFO>& cores);
