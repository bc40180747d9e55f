#pragma once

// The Lorimer power amp: input shaping, a gain of ten into the driver V3B, a fixed
// phase split, the push-pull EL84 output stage on a sagging supply and the output
// transformer. Mono. It keeps the line's whole record and plays no built-in reverb;
// without the amplifier's V3A its feedback loop stays open (the NFB page edits a
// record this model does not hear).

#include "dsp/tube/qelcTube3.h"
#include "modules/lorimer/qelLorimerParams.h"
#include "modules/qelModelTraits.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelcPowerSection.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelLorimerPowerTraits : qelPowerAmpTraits<qelLorimerParams> {
  static constexpr const char* kTypeName = "power_brennixLorimer";
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class power_brennixLorimer : public qelcModelFrame<T, P, qelLorimerPowerTraits> {
  using Frame = qelcModelFrame<T, P, qelLorimerPowerTraits>;

 public:
  using Block = typename Frame::Block;

  explicit power_brennixLorimer(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  T outputFactor() const { return m_outputFactor; }
  qelcPowerSupply<T, P>& powerSupply() { return m_power.m_powerSupply; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  T sample(T x, int c);

  qelcPowerSection<T, P> m_power;
  qelcTube3<T, P> m_tubeDriver;
  qelcTube3<T, P> m_tubeOutput;
  T m_outputFactor = 1;
};

void power_brennixLorimer_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class power_brennixLorimer<float, 0>;
extern template class power_brennixLorimer<double, 1>;
