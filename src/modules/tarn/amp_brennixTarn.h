#pragma once

// The Tarn amplifier: lead and rhythm channels (the rhythm channel with crunch and
// bright switches), eleven tube stages, a sagging supply, a passive tone stack, a
// long-tail-pair phase inverter driving a push-pull output stage, the output
// transformer and the feedback loop with its presence and resonance network. Mono.
// The Tarn preamp is the same circuit with its own line: every preamp stage at the base
// rate and the feedback returning unshaped.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelcLtpPowerSection.h"
#include "modules/stages/qelcPowerSupply.h"
#include "modules/stages/qelcSignalIO.h"
#include "modules/stages/qelcSignalSplit.h"
#include "modules/tarn/qelTarnDefaults.h"
#include "modules/tarn/qelTarnState.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelTarnAmpTraits {
  using State = amp_brennixTarnState;
  static constexpr const char* kTypeName = "amp_brennixTarn";
  static constexpr int32_t kCategory = 4;
  static constexpr int32_t kRegistryCategory = 4;
  static constexpr const char* kDefaultCabinet = "Brennix Collection/Tarn 4x12/md441 (a).ewav";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

// The tube stages in the order of their Tweak entries.
enum qelTarnTube : int32_t {
  kTarnV1A,
  kTarnV1BSmall,
  kTarnV1BLarge,
  kTarnV2A,
  kTarnV2B,
  kTarnV5B,
  kTarnV5A,
  kTarnV3A,
  kTarnPreampTubes
};

// What the line's models built on the amplifier's circuit differ in.
struct qelTarnLine {
  qelTarnVariant variant;           // defaults of the record
  bool fullRate;                    // lead V1B, V2A, V2B and V5B at twice the rate; presence in the loop
  bool groupedChannelFactor;        // channel level times +0.5 dB first, rounded once to T, then the signal
  const char* tubeLabels[kTarnPreampTubes + 1];  // the preamp stages, then the output stage
  const char* prepareScope[2];      // float, double
};

// The codes a model of the line answers: without the full-rate loop the pots of the
// feedback network are not among them.
std::span<const qelParamRow> qelTarnParamRows(bool fullRate);

template <typename T, int P>
class amp_brennixTarn : public qelcModelFrame<T, P, qelTarnAmpTraits> {
  using Frame = qelcModelFrame<T, P, qelTarnAmpTraits>;

 public:
  using Block = typename Frame::Block;
  static constexpr int kShapes = 18;

  explicit amp_brennixTarn(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // Sets the channel level and designs the channel's filters from the three switches.
  void applyChannelVoicing();

  // Read-only views for tests and the benchmark.
  T inputFactor() const { return m_inputFactor; }
  T channelLevel() const { return m_channelLevel; }
  T leadPostFactor() const { return m_leadPostFactor; }
  T rhythmPostFactor() const { return m_rhythmPostFactor; }
  T outputGain() const { return m_outputGain; }
  bool leadSelected() const { return m_leadSelected; }
  bool rhythmSelected() const { return m_rhythmSelected; }
  const qelcGenfilter<T, P>& shape(int k) const { return m_shape[k]; }
  const qelcTube3<T, P>& tube(int k) const { return m_tubes[k]; }
  const qelcGenfilter<T, P>& leadShape() const { return m_leadShape; }
  const qelcSignalSplit<T, P>& gainPot() const { return m_gainPot; }
  const qelcLtpPowerSection<T, P>& powerSection() const { return m_power; }
  qelcPowerSupply<T, P>& powerSupply() { return m_powerSupply; }

 protected:
  amp_brennixTarn(II_miscEngineServices& engine, const qelTarnLine& line);
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  std::span<const qelParamRow> ownParamRows() const override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  T sample(T x, int c);
  // A preamp stage at twice the rate in the amplifier, at the base rate in the preamp.
  T stage(qelcTube3<T, P>& tube, T x, T s, int c) {
    return m_line.fullRate ? tube.process2x(x, s, c) : tube.process(x, s, c);
  }
  qelTubeStageParams& tubeRecord(int k);
  void setLeadGain(float position);  // the pot's position 0..1

  const qelTarnLine m_line;
  qelcSignalIO<T, P> m_signalIO;
  qelcPowerSupply<T, P> m_powerSupply;
  T m_inputFactor = 0;
  qelcTube3<T, P> m_tubes[kTarnPreampTubes];
  bool m_leadSelected = false;
  T m_channelLevel = 0;
  qelcGenfilter<T, P> m_shape[kShapes];
  qelcSignalSplit<T, P> m_gainPot;
  qelcGenfilter<T, P> m_leadShape;
  qelcGenfilter<T, P> m_v2aShape;
  qelcTonestack<T, P> m_tonestack;
  T m_leadPostFactor = 0;
  T m_rhythmPostFactor = 0;
  bool m_rhythmSelected = false;
  T m_outputGain = 0;
  qelcLtpPowerSection<T, P> m_power;
};

void amp_brennixTarn_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class amp_brennixTarn<float, 0>;
extern template class amp_brennixTarn<double, 1>;
