#pragma once

// The Kesh amplifier: clean, crunch and ultra channels with a tone stack each, fat
// switches, a diode noise gate with its Noise Control on the crunch and ultra path, six
// preamp triodes, a long-tail-pair inverter into a push-pull EL34 stage with a sagging
// supply, an output transformer and a feedback loop with presence and resonance. Mono.
// The Kesh preamp is the same circuit with its own line (qelKeshLines.h): the output
// stage's bias and the rate of V2A, V2B and V3A.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/transformer/qelcTransformer.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/kesh/qelKeshLines.h"
#include "modules/kesh/qelKeshParams.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelThreeChannels.h"
#include "modules/stages/qelcDiodeGate.h"
#include "modules/stages/qelcPowerSupply.h"
#include "modules/stages/qelcSignalIO.h"
#include "modules/stages/qelcSignalSplit.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelKeshAmpTraits {
  using State = qelKeshParams;
  static constexpr const char* kTypeName = "amp_brennixKesh";
  static constexpr int32_t kCategory = 4;
  static constexpr int32_t kRegistryCategory = 4;
  static constexpr const char* kDefaultCabinet = "Brennix Collection/Kesh 4x12/bo bm3 (b).ewav";
  static constexpr int32_t kChannels = 1;
  using Line = qelKeshAmpLine;
  // The codes the amplifier and the preamp answer; defined beside the rows.
  static const std::span<const qelParamRow> kParamRows;
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

// Line: what the models built on the amplifier's circuit differ in (qelKeshLines.h).
template <typename T, int P, typename Line = qelKeshAmpTraits::Line>
class amp_brennixKesh : public qelcModelFrame<T, P, qelKeshAmpTraits> {
  using Frame = qelcModelFrame<T, P, qelKeshAmpTraits>;

 public:
  using Block = typename Frame::Block;
  static constexpr int kCleanFilters = 4;
  static constexpr int kInterstage = 20;

  explicit amp_brennixKesh(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // Recomputes the selected channel's tone stack, gain network, fat filter and volume.
  void applyControls();

  // Read-only views for tests and the benchmark.
  bool channelActive(int channel) const { return m_channels.active(channel); }
  T secondGain() const { return m_secondGain; }
  T powerDrive() const { return m_powerDrive; }
  T outputGain() const { return m_outputGain; }
  T feedbackFactor() const { return m_feedbackFactor; }
  T feedbackTap(int c) const { return m_feedbackTap[c]; }
  const qelcGenfilter<T, P>& interstage(int k) const { return m_interstage[k]; }
  const qelcGenfilter<T, P>& cleanFilter(int k) const { return m_cleanFilters[k]; }
  const qelcGenfilter<T, P>& resonanceFilter() const { return m_resonanceFilter; }
  const qelcSignalSplit<T, P>& cleanGainSplit() const { return m_cleanGainSplit; }
  const qelcSignalSplit<T, P>& presenceSplit() const { return m_presenceSplit; }
  const qelcDiodeGate<T, P>& noiseGate() const { return m_noiseGate; }
  const qelcTransformer<T, P>& transformer() const { return m_transformer; }
  const qelcTube3<T, P>& tube(int k) const { return *m_tubes[k]; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // The selector's codes (and the model's own that it keeps itself).
  void paramRead(const qelParamRow& row, float* value, int32_t* intValue, bool* on) override;
  T sample(T x, int c);
  // The crunch and ultra path from V1B's output to the channel merge, on supply s3.
  T drivePath(T v, T s3, int c);
  // V2A, V2B and V3A: at twice the rate with a flushed input in the amplifier, at the
  // base rate in the preamp.
  static T driveStage(qelcTube3<T, P>& stage, T x, T s, int c) {
    if constexpr (Line::kTwiceRateDrive) return stage.process2xFlushed(x, s, c);
    else return stage.process(x, s, c);
  }
  void setResonance(float value);

  qelcSignalIO<T, P> m_signalIO;
  qelcDiodeGate<T, P> m_noiseGate;
  qelcPowerSupply<T, P> m_powerSupply;
  qelcTube3<T, P> m_tubeV1A, m_tubeV1B, m_tubeV2A, m_tubeV2B, m_tubeV3A, m_tubeV3B;
  qelThreeChannels m_channels;
  T m_secondGain = 1;
  qelcTube3<T, P> m_tubeLtpPositive, m_tubeLtpNegative, m_tubeOutput;
  qelcTonestack<T, P> m_tonestacks[kAmpChannels];  // clean, crunch, ultra
  qelcGenfilter<T, P> m_cleanFilters[kCleanFilters];
  qelcSignalSplit<T, P> m_cleanGainSplit;
  qelcGenfilter<T, P> m_interstage[kInterstage];
  T m_powerDrive = 0, m_outputGain = 0;
  qelcTransformer<T, P> m_transformer;
  qelcSignalSplit<T, P> m_presenceSplit;
  qelcGenfilter<T, P> m_resonanceFilter;
  T m_feedbackTap[2] = {};
  T m_feedbackFactor = 0;
  qelcTube3<T, P>* const m_tubes[kThreeChannelTubes] = {&m_tubeV1A, &m_tubeV1B, &m_tubeV2A,
                                                         &m_tubeV2B, &m_tubeV3A, &m_tubeV3B,
                                                         &m_tubeLtpPositive, &m_tubeLtpNegative, &m_tubeOutput};
};

template <typename T, int P>
using qelKeshAmplifier = amp_brennixKesh<T, P>;

void amp_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores);
