#pragma once

// The tap delay: a cascade of equal one-second stage lines whose outputs are taps, each
// delayed tap through a short swept voice, every tap scaled and through two filters,
// the last tap fed back to the input. `delay` has four taps with controls; the
// registered `delay2` narrows them to two. Processing runs one tap more than the
// controls reach, with the block's level and filters.

#include "dsp/delay/qelcDelayline.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/reverb/qelcReverbchannelCore.h"
#include "modules/delay/qelDelayState.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelDelayTraits {
  using State = qelDelayState;
  static constexpr const char* kTypeName = "delay";
  static constexpr int32_t kCategory = 5;
  static constexpr int32_t kRegistryCategory = 5;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelHeldRecord> kHeldRecords;  // its filter and tube records
};

template <typename T, int P>
class delay : public qelcModelFrame<T, P, qelDelayTraits> {
  using Frame = qelcModelFrame<T, P, qelDelayTraits>;

 public:
  using Block = typename Frame::Block;
  using Clock = int64_t (*)();  // milliseconds

  static constexpr int kMaxStages = 4;

  explicit delay(II_miscEngineServices& engine);

  virtual int32_t getTapCount() const { return 4; }
  // The rows a type with this many taps answers (the tap levels beyond them left out).
  static std::span<const qelParamRow> rowsForTaps(int32_t taps);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
  void OnPrepare() override;

  // The tap-tempo clock; the default is the steady clock.
  void setClock(Clock clock) { m_clock = clock; }
  static int64_t steadyMilliseconds();

  int32_t preparedTapCount() const { return m_preparedTapCount; }
  const qelcDelayline<T, P>& tapLine(int c, int s) const { return m_tapLines[c][s]; }
  const qelcReverbchannelCore<T, P>& voice(int s) const { return m_voices[s]; }
  T feedbackGain() const { return m_feedbackGain; }
  T tapGain(int k) const { return m_tapGain[k]; }
  T wetGain() const { return m_wetGain; }
  T dryGain() const { return m_dryGain; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  std::span<const qelParamRow> ownParamRows() const override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // The tap tempo.
  int32_t setOtherValue(int32_t code, float value, int32_t intValue, bool on) override;
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  // Stage delay in samples for a line of length n: the stored time, at least 1, at most n.
  int32_t stageDelay(int32_t n);
  void applyDelayTime();

  int32_t m_preparedTapCount = 0;  // stages prepared last; none before the first prepare
  qelcDelayline<T, P> m_tapLines[2][kMaxStages];
  qelcReverbchannelCore<T, P> m_voices[kMaxStages];
  T m_feedbackGain = T(0);
  T m_tapGain[5] = {};
  T m_feedbackState[2] = {};
  qelcGenfilter<T, P> m_tapFilters[10];
  int64_t m_lastTapTime = 0;
  T m_wetGain = T(0);
  T m_dryGain = T(1);
  Clock m_clock = &steadyMilliseconds;
};

template <typename T, int P>
class delay2 : public delay<T, P> {
 public:
  static constexpr int32_t kTaps = 2;

  explicit delay2(II_miscEngineServices& engine);
  const char* getTypeName() override { return "delay2"; }
  int32_t getTapCount() const override { return kTaps; }
};

extern template class delay<float, 0>;
extern template class delay<double, 1>;
extern template class delay2<float, 0>;
extern template class delay2<double, 1>;

// Appends the record of "delay2" (category 5); "delay" is not registered.
void delay2_register(std::vector<MODULE_CORE_INFO>& cores);
