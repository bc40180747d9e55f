#pragma once

// The Duskan amplifier: clean and lead channels with bright, gain-boost and
// volume-boost switches, a tone stack per channel, presence and resonance in the
// feedback loop of a push-pull power section with sag, an output transformer and a
// built-in convolution reverb. Mono; eight tube stages, the input triode in double
// precision in both engines.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/duskan/qelDuskanDefaults.h"
#include "modules/duskan/qelDuskanForms.h"
#include "modules/duskan/qelDuskanState.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelcBuiltInReverb.h"
#include "modules/stages/qelcDiodeGate.h"
#include "modules/stages/qelcPowerSection.h"
#include "modules/stages/qelcPresence.h"
#include "modules/stages/qelcSignalSplit.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelDuskanAmpTraits {
  using State = qelDuskanState;
  static constexpr const char* kTypeName = "amp_brennixDuskan";
  static constexpr int32_t kCategory = 4;
  static constexpr int32_t kRegistryCategory = 4;
  static constexpr const char* kDefaultCabinet = "Brennix Collection/Duskan 4x12/sm57 (b).ewav";
  static constexpr int32_t kChannels = 1;
  using Forms = qelDuskanAmpForms;
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

// What the line's models built on the amplifier's preamp differ in.
struct qelDuskanLine {
  qelDuskanVariant variant;     // defaults of the record
  float unityLevelDb;           // the output level at which the output factor is 1
  bool powerSection;            // the power stages play and the presence pots answer
  std::span<const qelParamRow> params;  // the codes the model answers (qelDuskanParams.h)
  const char* prepareScope[2];  // float, double
};

// Forms: the input triode's stage and the constants between the stages (the
// amplifier's, or the preamp's built on it).
template <typename T, int P, typename Forms = qelDuskanAmpTraits::Forms>
class amp_brennixDuskan : public qelcModelFrame<T, P, qelDuskanAmpTraits> {
  using Frame = qelcModelFrame<T, P, qelDuskanAmpTraits>;

 public:
  using Block = typename Frame::Block;
  using InputTriode = typename Forms::template V1A<T, P>;
  static constexpr int kVoicing = 26;

  explicit amp_brennixDuskan(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // Recomputes the members of the selected channel from the record.
  void updateControls();

  // Read-only views for tests and the benchmark.
  T outputGain() const { return m_fOutputGain; }
  T cleanGainFactor() const { return m_cleanGainFactor; }
  T leadGainFactor() const { return m_leadGainFactor; }
  T leadVolumeFactor() const { return m_leadVolumeFactor; }
  T nfbFactor() const { return m_nfbFactor; }
  const qelcBuiltInReverb<T, P>& reverb() const { return m_reverb; }
  const qelcGenfilter<T, P>& voicing(int k) const { return m_voicing[k]; }
  const qelcTonestack<T, P>& leadTonestack() const { return m_leadTonestack; }
  const InputTriode& tubeV1A() const { return m_tubeV1A; }
  const qelcTube3<T, P>& tube(int k) const { return m_tubes[k - 1]; }

 protected:
  amp_brennixDuskan(II_miscEngineServices& engine, const qelDuskanLine& line);
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  std::span<const qelParamRow> ownParamRows() const override { return m_line.params; }
  int paramChannel() const override { return qelIsOn(this->m_state.cleanChannel) ? 0 : 1; }
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // One sample of channel c: front takes the input to the grid of V1B, back takes
  // that on through the rest of the amplifier.
  T front(T x, int c);
  T back(T u, int c);
  // The preamp alone: the channel's output through the reverb and the output shaping.
  T preampBack(T u, int c);
  // Tube stage k (V1B No Cap and on): at twice the rate on supply s in the amplifier,
  // at the base rate on a steady supply in the preamp.
  T stage(int k, T x, T s, int c) {
    return m_line.powerSection ? m_tubes[k - 1].process2xFlushed(x, s, c) : m_tubes[k - 1].process(x, T(1), c);
  }
  T cleanChannel(T u, T s3, int c);
  T leadChannel(T u, T s3, int c);
  void designVoicing(T fs);

  const qelDuskanLine m_line;
  qelcPowerSection<T, P> m_power;
  bool m_bClean = true, m_bBright = true, m_bGainBoost = false;
  qelcBuiltInReverb<T, P> m_reverb;
  InputTriode m_tubeV1A;
  qelcTube3<T, P> m_tubes[kDuskanTubes - 1];  // V1B No Cap .. output stage
  qelcGenfilter<T, P> m_voicing[kVoicing];
  T m_fOutputGain = 1;
  qelcTonestack<T, P> m_cleanTonestack;
  qelcSignalSplit<T, P> m_cleanGainSplit;
  T m_cleanGainFactor = 1;
  qelcTonestack<T, P> m_leadTonestack;
  T m_leadGainFactor = 1;
  T m_leadVolumeFactor = 1;
  T m_nfbState[2] = {};
  T m_nfbFactor = 0;
  qelcDiodeGate<T, P> m_diodeGate;
  qelcGenfilter<T, P> m_postGateFilter;
  qelcPresence<T, P> m_presence;
};

void amp_brennixDuskan_register(std::vector<MODULE_CORE_INFO>& cores);

// The amplifier with its own constants, in the two-parameter form that templates taking a
// model expect (the defaulted third parameter does not match that form in every compiler).
template <typename T, int P>
using qelDuskanAmplifier = amp_brennixDuskan<T, P>;

extern template class amp_brennixDuskan<float, 0>;
extern template class amp_brennixDuskan<double, 1>;
extern template class amp_brennixDuskan<float, 0, qelDuskanPreForms>;
extern template class amp_brennixDuskan<double, 1, qelDuskanPreForms>;
