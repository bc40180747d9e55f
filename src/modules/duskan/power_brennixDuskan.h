#pragma once

// The Duskan power amp: input shaping, V3A taking the feedback through the presence
// and resonance network, V3B on the supply's second tap, two interstage shelves, a
// push-pull output stage on a sagging supply and the output transformer whose output
// feeds back. Mono. It keeps the line's whole record (the preamp fields and the reverb
// record are stored, never read) and plays no built-in reverb.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/duskan/qelDuskanState.h"
#include "modules/qelModelTraits.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelcPowerSection.h"
#include "modules/stages/qelcPresence.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelDuskanPowerTraits : qelPowerAmpTraits<qelDuskanState> {
  static constexpr const char* kTypeName = "power_brennixDuskan";
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class power_brennixDuskan : public qelcModelFrame<T, P, qelDuskanPowerTraits> {
  using Frame = qelcModelFrame<T, P, qelDuskanPowerTraits>;

 public:
  using Block = typename Frame::Block;

  explicit power_brennixDuskan(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // Read-only views for tests.
  T outputGain() const { return m_outputGain; }
  T nfbGain() const { return m_nfbGain; }
  T nfbState(int c) const { return m_nfbState[c]; }
  qelcPowerSupply<T, P>& powerSupply() { return m_power.m_powerSupply; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  T sample(T x, int c);

  qelcPowerSection<T, P> m_power;
  qelcTube3<T, P> m_tubeV3A;
  qelcTube3<T, P> m_tubeV3B;
  qelcTube3<T, P> m_tubeOutput;
  qelcGenfilter<T, P> m_shelf15;
  qelcGenfilter<T, P> m_shelf4000;
  T m_outputGain = 1;
  T m_nfbState[2] = {};
  T m_nfbGain = 0;
  qelcPresence<T, P> m_presence;
};

void power_brennixDuskan_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class power_brennixDuskan<float, 0>;
extern template class power_brennixDuskan<double, 1>;
