#pragma once

// The Tarn power amp: input shaping, a long-tail-pair phase inverter taking the drive
// and the feedback, the push-pull output stage on a sagging supply and the output
// transformer, whose output returns through the presence and resonance network. Mono.
// It keeps the line's whole record and reads only its power-section fields.

#include "modules/qelcModelFrame.h"
#include "modules/stages/qelcLtpPowerSection.h"
#include "modules/stages/qelcPowerSupply.h"
#include "modules/stages/qelcSignalIO.h"
#include "modules/tarn/qelTarnState.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelTarnPowerTraits {
  using State = amp_brennixTarnState;
  static constexpr const char* kTypeName = "power_brennixTarn";
  static constexpr int32_t kCategory = 2;
  static constexpr int32_t kRegistryCategory = 2;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class power_brennixTarn : public qelcModelFrame<T, P, qelTarnPowerTraits> {
  using Frame = qelcModelFrame<T, P, qelTarnPowerTraits>;

 public:
  using Block = typename Frame::Block;

  explicit power_brennixTarn(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // Read-only views for tests.
  T outputGain() const { return m_outputGain; }
  const qelcLtpPowerSection<T, P>& powerSection() const { return m_power; }
  qelcPowerSupply<T, P>& powerSupply() { return m_powerSupply; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  T sample(T x, int c);

  qelcSignalIO<T, P> m_signalIO;
  qelcPowerSupply<T, P> m_powerSupply;
  T m_outputGain = 0;
  qelcLtpPowerSection<T, P> m_power;
};

void power_brennixTarn_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class power_brennixTarn<float, 0>;
extern template class power_brennixTarn<double, 1>;
