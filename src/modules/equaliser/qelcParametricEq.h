#pragma once

// The parametric equalisers: a row of bands in series over each channel. Traits give
// what differs between them by value:
//
//   struct Traits {
//     (the frame's traits: State, kTypeName, kCategory, kRegistryCategory, kDefaultCabinet, kChannels)
//     static constexpr int kBands;            // bands in the block
//     static constexpr int kFiltersPerBand;   // 1: one filter with two histories; 2: one per channel
//     static constexpr float kFirstFrequency; // band 1's default frequency
//     static constexpr bool kReapplyTypes;    // prepare passes the stored types through the setter again
//     static int filterType(int32_t stored);  // the design the filter runs for a stored type
//     static const char* prepareScope(int p); // scope name of OnPrepare for precision p
//   };

#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "modules/equaliser/qelcEqBand.h"
#include "modules/qelcModelFrame.h"

#include <cstdint>

// The codes of one band: frequency, gain, Q (floats), type (int), enable, second order (switches).
struct qelEqBandCodes {
  int32_t frequency, gain, q, type, enable, secondOrder;
};
inline constexpr qelEqBandCodes kQelEqBandCodes[8] = {
    {11, 12, 13, 14, 61, 73}, {15, 16, 17, 18, 62, 74}, {64, 65, 66, 67, 63, 75}, {77, 78, 79, 80, 76, 81},
    {83, 84, 85, 86, 82, 87}, {89, 90, 91, 92, 88, 93}, {95, 96, 97, 98, 94, 99}, {101, 102, 103, 104, 100, 105},
};

template <typename T, int P, typename Traits>
class qelcParametricEq : public qelcModelFrame<T, P, Traits> {
  using Frame = qelcModelFrame<T, P, Traits>;

 public:
  using Block = typename Frame::Block;
  using Band = qelcEqBand<T, P, Traits::kFiltersPerBand>;
  static constexpr int kBands = Traits::kBands;

  explicit qelcParametricEq(II_miscEngineServices& engine) : Frame(engine) { writeDefaults(); }

  const Band& band(int k) const { return m_bands[k]; }

  void OnPrepare() override {
    QEL_SCOPE(Traits::prepareScope(P));
    auto& s = this->m_state;
    const auto rate = static_cast<T>(this->getSampleRate());
    for (int k = 0; k < kBands; ++k) m_bands[k].prepare(s.enable[k], s.secondOrder[k], s.band[k].settings, rate);
    if constexpr (Traits::kReapplyTypes)
      for (int k = 0; k < kBands; ++k) this->setInt(kQelEqBandCodes[k].type, s.band[k].settings.type);
  }

  int32_t OnSetValue(int32_t code, float value, int32_t intValue, bool boolValue) override {
    int field = 0;
    const int k = find(code, &field);
    if (k < 0) return 0;
    auto& s = this->m_state;
    qelFilterSettings& r = s.band[k].settings;
    Band& b = m_bands[k];
    switch (field) {
      case 0: r.frequency = value; b.setFrequency(static_cast<T>(value)); break;
      case 1: r.gain = value; b.setGain(static_cast<T>(value)); break;
      case 2: r.Q = value; b.setQ(static_cast<T>(value)); break;
      case 3: r.type = intValue; b.setType(Traits::filterType(intValue)); break;
      case 4: b.enabled = boolValue; qelSetOn(s.enable[k], boolValue); break;
      default: b.secondOrder = boolValue; qelSetOn(s.secondOrder[k], boolValue); break;
    }
    return 1;
  }

  int32_t OnGetValue(int32_t code, float* value, int32_t* intValue, bool* boolValue) override {
    int field = 0;
    const int k = find(code, &field);
    if (k < 0) return 0;
    const auto& s = this->m_state;
    const qelFilterSettings& r = s.band[k].settings;
    switch (field) {
      case 0: *value = qelSafeFloat(r.frequency); break;
      case 1: *value = qelSafeFloat(r.gain); break;
      case 2: *value = qelSafeFloat(r.Q); break;
      case 3: *intValue = r.type; break;
      case 4: *boolValue = qelIsOn(s.enable[k]); break;
      default: *boolValue = qelIsOn(s.secondOrder[k]); break;
    }
    return 1;
  }

 protected:
  void writeDefaults() override {
    auto& s = this->m_state;
    for (int k = 0; k < kBands; ++k) {
      s.enable[k] = QEL_SWITCH_OFF;
      s.secondOrder[k] = QEL_SWITCH_ON;
      s.band[k].settings = {k == 0 ? Traits::kFirstFrequency : 1000.0f, 0.0f, 0.7f, 0.0f, 1};
    }
  }

  void processBlock(Block block, int32_t frames, int32_t channels) override {
    for (int32_t c = 0; c < channels; ++c)
      for (Band& b : m_bands) b.process(block[c].pData, frames, c);
  }

 private:
  // The band a code belongs to (or -1) and which of its six codes it is.
  static int find(int32_t code, int* field) {
    for (int k = 0; k < kBands; ++k) {
      const qelEqBandCodes& c = kQelEqBandCodes[k];
      const int32_t all[6] = {c.frequency, c.gain, c.q, c.type, c.enable, c.secondOrder};
      for (int f = 0; f < 6; ++f)
        if (all[f] == code) {
          *field = f;
          return k;
        }
    }
    return -1;
  }

  Band m_bands[kBands];
};
