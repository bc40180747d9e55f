#pragma once

// The generic power amp: an input compressor per channel, an input triode, a driven
// triode, a push-pull output stage on a sagging supply, a "Character" filter, the output
// transformer and a second "Character" filter. Mono. No feedback loop and no signal
// input and output shaping.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/misc/qelcSimpleCompressor.h"
#include "dsp/transformer/qelcTransformer.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/power/power_01State.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelcPowerSupply.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelPower01Traits {
  using State = power_01State;
  static constexpr const char* kTypeName = "power_01";
  static constexpr int32_t kCategory = 2;
  static constexpr int32_t kRegistryCategory = 2;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class power_01 : public qelcModelFrame<T, P, qelPower01Traits> {
  using Frame = qelcModelFrame<T, P, qelPower01Traits>;

 public:
  using Block = typename Frame::Block;

  explicit power_01(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // Read-only views for tests.
  T driveFactor() const { return m_driveFactor; }
  T outputGain() const { return m_outputGain; }
  bool singleEnded() const { return m_bSingleEnded; }
  qelcPowerSupply<T, P>& powerSupply() { return m_powerSupply; }
  const qelcTransformer<T, P>& transformer() const { return m_transformer; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  T sample(T x, int c);

  qelcTube3<T, P> m_inputStage;
  qelcTube3<T, P> m_triode;
  qelcTube3<T, P> m_outputStage;
  T m_driveFactor = 0;
  T m_outputGain = 0;
  qelcGenfilter<T, P> m_character2;
  qelcGenfilter<T, P> m_character1;
  qelcTransformer<T, P> m_transformer;
  qelcPowerSupply<T, P> m_powerSupply;
  qelcSimpleCompressor<T, P> m_compressor[2];
  bool m_bSingleEnded = false;
};

void power_01_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class power_01<float, 0>;
extern template class power_01<double, 1>;
