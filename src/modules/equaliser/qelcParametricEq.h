#pragma once

// The parametric equalisers: a row of bands in series over each channel. Traits give
// what differs between them by value:
//
//   struct Traits {
//     (the frame's traits: State, kTypeName, kCategory, kRegistryCategory, kDefaultCabinet, kChannels)
//     static constexpr int kBands;            // bands in the block
//     static constexpr int kFiltersPerBand;   // 1: one filter with two histories; 2: one per channel
//     static constexpr float kFirstFrequency; // band 1's default frequency
//     static constexpr bool kReapplyTypes;    // prepare runs the stored types' actions again
//     static int filterType(int32_t stored);  // the design the filter runs for a stored type
//     static const char* prepareScope(int p); // scope name of OnPrepare for precision p
//   };

#include "framework/qelNumeric.h"
#include "framework/qelScopeLogger.h"
#include "engine/qelParamCodes.h"
#include "modules/equaliser/qelcEqBand.h"
#include "modules/qelHeldControl.h"
#include "modules/qelParamTable.h"
#include "modules/qelcModelFrame.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A band's codes in the order of its table rows: frequency, gain, Q (floats), type (int),
// enable, second order (switches).
enum class qelEqColumn : int32_t { kFrequency, kGain, kQ, kType, kEnable, kSecondOrder };
inline constexpr int kQelEqColumns = 6;

// What a new block gives band k (0 = band 1): the first band starts at the module's own
// frequency, the others at 1000 Hz; all peaking, flat, Q 0.7.
constexpr qelFilterSettings qelParametricEqDefaultBand(int k, float firstFrequency) {
  return {k == 0 ? firstFrequency : 1000.0f, 0.0f, 0.7f, 0.0f, 1};
}
inline constexpr bool kQelEqDefaultEnable = false;
inline constexpr bool kQelEqDefaultSecondOrder = true;

// The filter types the bands take: 0 (flat) to 11; the panels' type knob spans the
// designs 1 to 11.
inline constexpr const char* kQelEqTypeRangeWhy =
    "the bands run every filter design, 0 (flat) to 11 (the last high shelf)";

// The rows of a block's bands, column after column within a band; a row's action is
// band * kQelEqColumns + column.
template <int Bands>
struct qelParametricEqTable {
  qelParamRow rows[Bands * kQelEqColumns];
};

template <typename Block, int Bands>
constexpr qelParametricEqTable<Bands> qelMakeParametricEqTable(float firstFrequency) {
  namespace pc = qelParamCode;
  qelParametricEqTable<Bands> t{};
  constexpr auto band = qelParamAt(offsetof(Block, band));
  constexpr auto slot = static_cast<int32_t>(sizeof(qelFilterSettingsSlot));
  constexpr auto word = static_cast<int32_t>(sizeof(int32_t));
  constexpr auto secondOrder = qelParamAt(offsetof(Block, secondOrder));
  for (int k = 0; k < Bands; ++k) {
    const int32_t settings = band + k * slot;
    const int32_t at[kQelEqColumns] = {settings + qelParamAt(offsetof(qelFilterSettings, frequency)),
                                       settings + qelParamAt(offsetof(qelFilterSettings, gain)),
                                       settings + qelParamAt(offsetof(qelFilterSettings, Q)),
                                       settings + qelParamAt(offsetof(qelFilterSettings, type)),
                                       k * word,
                                       secondOrder + k * word};
    const int32_t codes[kQelEqColumns] = {pc::kEqFrequency[k], pc::kEqGain[k], pc::kEqQ[k],
                                          pc::kEqType[k],      pc::kEqOn[k],   pc::kEqSecondOrder[k]};
    const qelFilterSettings d = qelParametricEqDefaultBand(k, firstFrequency);
    const float starts[kQelEqColumns] = {d.frequency, d.gain, d.Q, static_cast<float>(d.type),
                                         kQelEqDefaultEnable ? 1.0f : 0.0f, kQelEqDefaultSecondOrder ? 1.0f : 0.0f};
    for (int f = 0; f < kQelEqColumns; ++f) {
      const auto column = static_cast<qelEqColumn>(f);
      const bool isSwitch = column == qelEqColumn::kEnable || column == qelEqColumn::kSecondOrder;
      const qelParamStore store = column == qelEqColumn::kType ? qelParamStore::kInt : qelParamStore::kPlain;
      qelParamRow row = qelParamRow{codes[f], isSwitch, {at[f], at[f]}, 1.0f, k * kQelEqColumns + f, store}
                            .startsAt(starts[f]);
      if (column == qelEqColumn::kType) row = row.ownRange(0.0f, 11.0f, kQelEqTypeRangeWhy);
      t.rows[k * kQelEqColumns + f] = row;
    }
  }
  return t;
}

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
      for (int k = 0; k < kBands; ++k) this->reapply(qelParamCode::kEqType[k]);
  }

  // The bands' rows, as the registration hands them over.
  static constexpr qelParametricEqTable<kBands> kTable =
      qelMakeParametricEqTable<typename Traits::State, kBands>(Traits::kFirstFrequency);

 protected:
  void writeDefaults() override {
    // The level is the one band field no row describes.
    auto& s = this->m_state;
    for (int k = 0; k < kBands; ++k)
      s.band[k].settings.level = qelParametricEqDefaultBand(k, Traits::kFirstFrequency).level;
    this->writeRowDefaults();
  }

  void processBlock(Block block, int32_t frames, int32_t channels) override {
    for (int32_t c = 0; c < channels; ++c)
      for (Band& b : m_bands) b.process(block[c].pData, frames, c);
  }

  std::span<const qelParamRow> ownParamRows() const override { return kTable.rows; }

  void paramStored(const qelParamRow& row, float value, int32_t intValue, bool on) override {
    Band& b = m_bands[row.action / kQelEqColumns];
    switch (static_cast<qelEqColumn>(row.action % kQelEqColumns)) {
      case qelEqColumn::kFrequency: b.setFrequency(static_cast<T>(value)); break;
      case qelEqColumn::kGain: b.setGain(static_cast<T>(value)); break;
      case qelEqColumn::kQ: b.setQ(static_cast<T>(value)); break;
      case qelEqColumn::kType: b.setType(Traits::filterType(intValue)); break;
      case qelEqColumn::kEnable: b.enabled = on; break;
      case qelEqColumn::kSecondOrder: b.secondOrder = on; break;
    }
  }

 private:
  Band m_bands[kBands];
};
