#pragma once

// The Fenmore amplifier: a shared input triode, a rhythm channel (two triodes, a gain
// pot network, bright and crunch voicing, its own tone stack) and a lead channel (five
// triodes, a gain pot with a high-pass corner, its own tone stack), each channel with
// its own knob set, then a shared driver triode and the long-tail-pair power section
// with the feedback loop through the presence and resonance network. Mono.

#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelcTonestack.h"
#include "dsp/tube/qelcTube3.h"
#include "modules/fenmore/qelFenmoreParams.h"
#include "modules/qelcModelFrame.h"
#include "modules/stages/qelcLtpPowerSection.h"
#include "modules/stages/qelcPowerSupply.h"
#include "modules/stages/qelcSignalIO.h"
#include "modules/stages/qelcSignalSplit.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelFenmoreAmpTraits {
  using State = qelFenmoreParams;
  static constexpr const char* kTypeName = "amp_brennixFenmore";
  static constexpr int32_t kCategory = 4;
  static constexpr int32_t kRegistryCategory = 4;
  // A cabinet of the Tarn line, as the model ships.
  static constexpr const char* kDefaultCabinet = "Brennix Collection/Tarn 4x12/sm7 (b).ewav";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

// The preamp stages, in the order of the record.
enum qelFenmoreTube : int32_t {
  kFenmoreV1A,
  kFenmoreV1B,
  kFenmoreV2A,
  kFenmoreV2B,
  kFenmoreV5B,
  kFenmoreV5A,
  kFenmoreTriode,
  kFenmoreV6B,
  kFenmoreV3A,
  kFenmorePreampTubes
};

// The filters of both paths, by the design they carry.
enum qelFenmoreFilter : int32_t {
  kRhythmShelf680, kLeadShelf30, kLeadShelf220, kLeadShelf3000, kRhythmShelf3800, kLeadShelf4300, kLeadShelf300,
  kLeadShelf470, kLeadShelf600, kHighpass20, kRhythmShelf180, kRhythmHighpass4600, kRhythmHighpass170,
  kRhythmShelf200, kRhythmShelf5600, kLowpass11500, kLeadShelf240, kLeadShelf2740, kLeadLowpass2000,
  kLeadShelf19300, kLeadShelf2, kLeadShelf2700, kLeadShelf620, kLeadGainHighpass, kCrunchShelf, kCrunchTopShelf,
  kBrightShelf, kFenmoreFilters
};

template <typename T, int P>
class amp_brennixFenmore : public qelcModelFrame<T, P, qelFenmoreAmpTraits> {
  using Frame = qelcModelFrame<T, P, qelFenmoreAmpTraits>;

 public:
  using Block = typename Frame::Block;

  explicit amp_brennixFenmore(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // The rhythm gain pot network and the crunch and bright filters, from the record.
  void updateRhythmVoicing();

  // Read-only views for tests.
  bool rhythmActive() const { return m_bRhythmChannel; }
  bool crunchActive() const { return m_bCrunch; }
  T leadPreGain() const { return m_leadPreGain; }
  T leadPostGain() const { return m_postGainLead; }
  T rhythmPostGain() const { return m_postGainRhythm; }
  T outputGain() const { return m_outputLevel; }
  const qelcGenfilter<T, P>& filter(int k) const { return m_filters[k]; }
  const qelcSignalSplit<T, P>& rhythmGainPot() const { return m_rhythmGainPot; }
  const qelcLtpPowerSection<T, P>& powerSection() const { return m_power; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  int paramChannel() const override { return rhythm() ? 1 : 0; }
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;

 private:
  T sample(T x, int c);
  T rhythmPath(T a, T r3, int c);
  T leadPath(T a, T r3, T r2, int c);
  qelTubeStageParams& tubeRecord(int k);
  void setLeadGain(float position);  // the pot's position 0..1
  bool rhythm() const;

  qelcPowerSupply<T, P> m_powerSupply;
  qelcTube3<T, P> m_tubes[kFenmorePreampTubes];
  qelcSignalSplit<T, P> m_rhythmGainPot;
  T m_leadPreGain = 0;
  qelcGenfilter<T, P> m_filters[kFenmoreFilters];
  qelcTonestack<T, P> m_tonestackLead;
  qelcTonestack<T, P> m_tonestackRhythm;
  qelcSignalIO<T, P> m_signalIO;
  T m_postGainLead = 0;
  T m_postGainRhythm = 0;
  bool m_bRhythmChannel = false;
  bool m_bCrunch = false;
  T m_outputLevel = 0;
  qelcLtpPowerSection<T, P> m_power;
};

void amp_brennixFenmore_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class amp_brennixFenmore<float, 0>;
extern template class amp_brennixFenmore<double, 1>;
