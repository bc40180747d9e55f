#pragma once

// The Lorimer amplifier: an input triode feeding a normal channel or a gain channel
// (pre gain, V2A, V2B, post gain), a built-in spring reverb beside a dry path, V1B,
// a tone stack with a boost switch, V3A and the driver V3B inside the feedback loop of
// a push-pull EL84 output stage with supply sag and an output transformer. Mono.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/lorimer/qelLorimerParams.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelcBuiltInReverb.h"
#include "modules/stages/qelcPowerSection.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelLorimerAmpTraits {
  using State = qelLorimerParams;
  static constexpr const char* kTypeName = "amp_brennixLorimer";
  static constexpr int32_t kCategory = 4;
  static constexpr int32_t kRegistryCategory = 4;
  static constexpr const char* kDefaultCabinet = "Brennix Collection/Lorimer 2x12/md421.ewav";
  static constexpr int32_t kChannels = 1;
  // The codes the amplifier and the preamp answer; defined beside the rows.
  static const std::span<const qelParamRow> kParamRows;
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

// What the line's models built on the amplifier's preamp differ in.
struct qelLorimerLine {
  float unityLevelDb;           // the output level at which the output factor is 1
  bool powerSection;            // V3A drives the power section; else the model ends after V3A
  const char* prepareScope[2];  // float, double
};

template <typename T, int P>
class amp_brennixLorimer : public qelcModelFrame<T, P, qelLorimerAmpTraits> {
  using Frame = qelcModelFrame<T, P, qelLorimerAmpTraits>;

 public:
  using Block = typename Frame::Block;

  explicit amp_brennixLorimer(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // Read-only views for tests.
  T outputGain() const { return m_outputGain; }
  T cleanVolume() const { return m_cleanVolume; }
  T preGainRatio() const { return m_preGainRatio; }
  T postGainLevel() const { return m_postGainLevel; }
  T reverbSend() const { return m_reverbSend; }
  T feedbackFactor() const { return m_feedbackFactor; }
  const qelcGenfilter<T, P>& cleanVolumeShelf() const { return m_cleanVolumeShelf; }
  const qelcGenfilter<T, P>& preGainLowpass() const { return m_preGainLowpass; }
  const qelcTonestack<T, P>& tonestack() const { return m_tonestack; }
  const qelcBuiltInReverb<T, P>& reverb() const { return m_reverb; }
  qelcPowerSupply<T, P>& powerSupply() { return m_power.m_powerSupply; }

 protected:
  amp_brennixLorimer(II_miscEngineServices& engine, const qelLorimerLine& line);
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // The preamp's pages, from V1A to V3A, each stage in its own column; the dialog
  // stands in the column after V3A's.
  void addPreampPages(II_miscTweakPages* pages);

  enum Filter : int {
    kNfb, kDryC, kV2A, kV2BA, kCleanB, kCleanA, kDryA, kDryB, kMixA, kMixB, kMixC, kV1B, kGainA, kGainB, kV2BB,
    kFixedFilters
  };
  // One sample of channel c: with the power section (the tubes on the supply's taps,
  // V2B and V3A at twice the rate) or the preamp alone (a steady supply, the base rate).
  template <bool Power>
  T sample(T x, int c);
  void designFilters(T fs);

  const qelLorimerLine m_line;
  qelcPowerSection<T, P> m_power;
  bool m_bClean = true;
  qelcGenfilter<T, P> m_filters[kFixedFilters];
  qelcGenfilter<T, P> m_cleanVolumeShelf;
  T m_cleanVolume = 1, m_preGainRatio = 1, m_postGainLevel = 1;
  qelcGenfilter<T, P> m_preGainLowpass;
  qelcGenfilter<T, P> m_preGainHighpass;
  qelcBuiltInReverb<T, P> m_reverb;
  qelcTube3<T, P> m_tubeV1A, m_tubeV2A, m_tubeV2B, m_tubeV1B, m_tubeV3A, m_tubeV3B, m_tubeOutput;
  qelcTonestack<T, P> m_tonestack;
  T m_reverbSend = 0, m_outputGain = 1;
  T m_feedbackTap[2] = {};
  T m_feedbackFactor = 0;
};

void amp_brennixLorimer_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class amp_brennixLorimer<float, 0>;
extern template class amp_brennixLorimer<double, 1>;
