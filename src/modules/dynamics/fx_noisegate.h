#pragma once

// The four-band noise gate: each band's detector hears what its filter takes from the
// running signal; below the band's threshold its gate filter moves, in 1000 tabulated
// steps, towards its closed setting (band 1 a low-pass, bands 2 to 4 a cut). A learn
// command sets the thresholds from the noise heard; a new band 4 frequency is
// auditioned alone for two seconds.

#include "dsp/filter/qelcGenfilter.h"
#include "modules/dynamics/qelNoiseGateSettings.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>
#include <vector>

struct qelNoiseGateTraits {
  using State = qelNoiseGateSettings;
  static constexpr const char* kTypeName = "fx_noisegate";
  static constexpr int32_t kCategory = 5;
  static constexpr int32_t kRegistryCategory = 5;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 1;
  static const std::span<const qelParamRow> kParamRows;  // defined beside the rows
};

template <typename T, int P>
class fx_noisegate : public qelcModelFrame<T, P, qelNoiseGateTraits> {
  using Frame = qelcModelFrame<T, P, qelNoiseGateTraits>;

 public:
  using Block = typename Frame::Block;

  static constexpr int kBands = 4;
  static constexpr int kSteps = 1000;

  explicit fx_noisegate(II_miscEngineServices& engine);

  void OnPrepare() override;

  // Rebuilds the gate table of one band (0..3) or of all (-1); band 3 and -1 also
  // retune band 4's detector filters. The audio thread waits for it on the engine lock.
  void setupFilters(int band);

  const qelNoiseGateSettings& settings() { return this->state(); }
  T threshold(int band) const { return m_threshold[band]; }
  T thresholdInv(int band) const { return m_thresholdInv[band]; }
  T envelopeCoeff(int band) const { return m_envelopeCoeff[band]; }
  T gateGain(int ch, int band) const { return m_gateGain[ch][band]; }
  T& envelope(int ch, int band) { return m_envelope[ch][band]; }
  const T* gateStep(int step, int band) const { return m_gateTable[step][band]; }
  const qelcGenfilter<T, P>& bandFilter(int ch, int band) const { return m_bandFilters[ch][band]; }
  int32_t busySamples() const { return m_iBusySamples; }
  // The range setting's lowest band 1 corner and the corner step, Hz.
  static void rangeCorners(float range, T fs, T* lowest, T* step);
  // The table step of a gate gain.
  static int gateStepOf(T g);

 protected:
  void writeDefaults() override;
  void processBlock(Block block, int32_t frames, int32_t channels) override;
  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override;
  // The learn command, the code that acts on nothing, and the readings.
  int32_t setOtherValue(int32_t code, float value, int32_t intValue, bool on) override;
  int32_t getOtherValue(int32_t code, float* value, int32_t* intValue, bool* on) override;

 private:
  void writeDesignTable();
  void openGates();
  void applyThreshold(int band, float stored);
  void learn();
  template <typename F>
  void fillSteps(qelcGenfilter<T, P>& stage, int band, F stepDesign);

  T m_envelopeCoeff[kBands] = {};
  qelcGenfilter<T, P> m_gateFilters[2][kBands];
  qelcGenfilter<T, P> m_bandFilters[2][kBands];
  T m_gateGain[2][kBands] = {};
  T m_envelope[2][kBands] = {};
  T m_threshold[kBands] = {};
  T m_thresholdInv[kBands] = {};
  T m_gateTable[kSteps][kBands][5] = {};
  int32_t m_iBusySamples = -1;
  float m_fBandFreq[kBands] = {};
  float m_fBandQ[kBands] = {};
  float m_fGateType[kBands] = {};
  float m_fBandType[kBands] = {};
  float m_fFloorLevel[kBands] = {};
};

extern template class fx_noisegate<float, 0>;
extern template class fx_noisegate<double, 1>;

// Appends the record of "fx_noisegate" (category 5).
void fx_noisegate_register(std::vector<MODULE_CORE_INFO>& cores);
