#pragma once

// The Oberlin amplifier: clean, crunch and lead channels with a tone stack each, six
// preamp triodes (the first in double precision in both engines), a diode gate on the
// crunch and lead path, a long-tail-pair inverter into a push-pull EL34 stage with a
// sagging supply, an output transformer with negative feedback. Mono.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/transformer/qelcTransformer.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/oberlin/qelOberlinParams.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelThreeChannels.h"
#include "modules/stages/qelcDiodeGate.h"
#include "modules/stages/qelcPowerSupply.h"
#include "modules/stages/qelcSignalIO.h"
#include "modules/stages/qelcSignalSplit.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelOberlinTraits {
  using State = qelOberlinParams;
  static constexpr const char* kTypeName = "amp_brennixOberlin";
  static constexpr int32_t kCategory = 4;
  static constexpr int32_t kRegistryCategory = 4;
  static constexpr const char* kDefaultCabinet = "Brennix Collection/Oberlin 4x12/md441 (a).ewav";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class amp_brennixOberlin : public qelcModelFrame<T, P, qelOberlinTraits> {
  using Frame = qelcModelFrame<T, P, qelOberlinTraits>;

 public:
  using Block = typename Frame::Block;
  static constexpr int kInterstage = 22;

  explicit amp_brennixOberlin(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // Recomputes the selected channel's tone stack, gain, volume and voicing filters.
  void applyControls();

  // Read-only views for tests and the benchmark.
  bool channelActive(int channel) const { return m_channels.active(channel); }
  T preGain() const { return m_preGain; }
  T volumeGain() const { return m_volumeGain; }
  T powerDrive() const { return m_powerDrive; }
  T outputGain() const { return m_outputGain; }
  T feedbackFactor() const { return m_feedbackFactor; }
  T feedbackTap(int c) const { return m_feedbackTap[c]; }
  const qelcGenfilter<T, P>& interstage(int k) const { return m_interstage[k]; }
  const qelcSignalSplit<T, P>& cleanGainSplit() const { return m_cleanGainSplit; }
  const qelcTonestack<T, P>& tonestack(int channel) const { return m_tonestacks[channel]; }
  const qelcDiodeGate<T, P>& diodeGate() const { return m_diodeGate; }
  const qelcTransformer<T, P>& transformer() const { return m_transformer; }
  const qelcTube3<double, 1>& tubeV1B() const { return m_tubeV1B; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // The selector's codes (and the model's own that it keeps itself).
  void paramRead(const qelParamRow& row, float* value, int32_t* intValue, bool* on) override;
  T sample(T x, int c);
  // The crunch and lead path from V1A's output to the channel merge.
  T drivePath(T b, int c);

  qelcSignalIO<T, P> m_signalIO;
  qelcDiodeGate<T, P> m_diodeGate;
  qelcPowerSupply<T, P> m_powerSupply;
  qelcTube3<T, P> m_tubeV1A;
  qelcTube3<double, 1> m_tubeV1B;
  qelcTube3<T, P> m_tubeV2A, m_tubeV2B, m_tubeV3A, m_tubeV3B;
  qelThreeChannels m_channels;
  qelcTube3<T, P> m_tubeLtpPositive, m_tubeLtpNegative, m_tubeOutput;
  qelcSignalSplit<T, P> m_cleanGainSplit;
  T m_preGain = 1, m_volumeGain = 1;
  qelcTonestack<T, P> m_tonestacks[kAmpChannels];  // clean, crunch, lead
  T m_powerDrive = 0, m_outputGain = 0;
  qelcTransformer<T, P> m_transformer;
  T m_feedbackTap[2] = {};
  T m_feedbackFactor = 0;
  qelcGenfilter<T, P> m_interstage[kInterstage];
};

void amp_brennixOberlin_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class amp_brennixOberlin<float, 0>;
extern template class amp_brennixOberlin<double, 1>;
