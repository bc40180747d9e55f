#pragma once

// The wah pedal: a resonant filter swept between two corners by a steady triangle (BPM),
// a pedal position (MIDI), a level-driven triangle (SMART) or an envelope follower (AUTO),
// with an optional saturated overtone band-pass at twice the frequency and a dry/wet mix.
// The sweep reads 1000 precomputed coefficient sets; nothing is designed per sample.

#include "dsp/filter/qelcGenfilter.h"
#include "modules/modulation/qelWahState.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <span>
#include <vector>

struct qelWahTraits {
  using State = qelWahState;
  static constexpr const char* kTypeName = "wah";
  static constexpr int32_t kCategory = 5;
  static constexpr int32_t kRegistryCategory = 5;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  // The corners, response, mode, overtones and mix; the Amount is the current mode's.
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class wah : public qelcModelFrame<T, P, qelWahTraits> {
  using Frame = qelcModelFrame<T, P, qelWahTraits>;

 public:
  using Block = typename Frame::Block;
  static constexpr int kSteps = 1000;

  // One biquad's normalised coefficients and one channel's memories.
  struct Coefficients {
    T b0, b1, b2, a1, a2;
  };
  struct Memory {
    T x1, x2, y1, y2;
  };

  explicit wah(II_miscEngineServices& engine);

  void OnPrepare() override;

  // Both coefficient tables from the corners and the response at the current rate: 2000 designs.
  void buildSweepTables();

  const Coefficients& sweepEntry(int k) const { return m_sweepTable[k]; }
  const Coefficients& overtoneEntry(int k) const { return m_overtoneTable[k]; }
  T sweepPosition(int c) const { return m_sweepPosition[c]; }
  T sweepDirection(int c) const { return m_sweepDirection[c]; }
  T bpmRate() const { return m_bpmRate; }
  T midiPosition() const { return m_midiPosition; }
  T smartCoefficient() const { return m_smartCoefficient; }
  T autoGain() const { return m_autoGain; }
  T dryGain() const { return m_dryGain; }
  T wetGain() const { return m_wetGain; }
  const qelcGenfilter<T, P>& envelopeFilter() const { return m_envelopeFilter; }

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  void paramRead(const qelParamRow& row, float* value, int32_t* intValue, bool* on) override;

 private:
  void switchMode(int32_t mode);
  void setAmount(float value);
  T nextPosition(int32_t c, T x);

  T m_overtoneGain = T(0);
  qelcGenfilter<T, P> m_mainDesigner{1, T(44100)};
  qelcGenfilter<T, P> m_overtoneDesigner{1, T(44100)};
  Coefficients m_sweepTable[kSteps] = {};
  Coefficients m_overtoneTable[kSteps] = {};
  T m_sweepPosition[2] = {};
  T m_bpmRate = T(0);
  T m_sweepDirection[2] = {T(1), T(1)};
  T m_smartCoefficient = T(0);
  T m_autoGain = T(0);
  qelcGenfilter<T, P> m_envelopeFilter{1, T(44100)};  // its memories are the level detectors'
  T m_midiPosition = T(0);
  T m_dryGain = T(0);
  T m_wetGain = T(1);
  Memory m_mainMemory[2] = {};
  Memory m_overtoneMemory[2] = {};
};

extern template class wah<float, 0>;
extern template class wah<double, 1>;

// Appends the record of "wah" (category 5).
void wah_register(std::vector<MODULE_CORE_INFO>& cores);
