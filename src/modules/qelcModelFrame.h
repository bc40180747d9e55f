#pragma once

// The frame every model class is built on (amplifiers, preamps, power amps and the
// effect modules that keep one plain parameter record). Traits give what differs
// between classes only by value:
//
//   struct Traits {
//     using State = ...;                          // the stored parameter record
//     static constexpr const char* kTypeName;     // registry and getTypeName
//     static constexpr int32_t kCategory;         // getCategory
//     static constexpr int32_t kRegistryCategory; // the category the chooser lists it under
//     static constexpr const char* kDefaultCabinet; // "" for none
//     static constexpr int32_t kChannels;         // getDefaultChannels
//     static constexpr bool kGuardedRecord = true; // optional: guard words around the record
//     static const std::span<const qelParamRow> kParamRows; // optional: the parameter table
//   };
//
// The parameter table is named once, in the traits, and defined beside its rows in the
// model's source (`const std::span<const qelParamRow> qelChorusTraits::kParamRows = kParams;`):
// the frame answers its codes from it, and registerModel hands it to the registry, so a
// module made without a registration (as the tests make them) answers the same rows.
// A model whose rows depend on the instance (a line record, a tap count) overrides
// ownParamRows() and hands its registered table to registerModel itself. Every use of the
// rows (the frame's, the model's writer and holds) reads them through paramRows(), which
// gives rows handed in their place (answerFromRows, qelcParamRowModel.h) when there are.
//
// The frame keeps the record as the first member after the module core, answers the
// constant slots, copies presets in (never more than the record) and out, and forwards
// process to the model's block routine with the channel count clamped to two. The
// panel comes from the installed panel factory under the type name.
//
// A guarded record has a guard word right before and right after it, on the core's
// guard pointers 00 and 01, so a copy that runs past either end is reported; 02 and 03
// stay free for the model's own seams. Without the trait the record stands alone and
// the frame adds no byte.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelcModuleCore.h"
#include "modules/qelHeldControl.h"
#include "modules/qelHeldRows.h"
#include "modules/qelModuleParamTables.h"
#include "modules/qelParamTable.h"
#include "modules/qelcParamRowModel.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One guard word beside a model frame's record: a word when guarded, else nothing.
template <bool Guarded, int Side>
struct qelFrameGuard {
  uint32_t word = QEL_GUARD_BYTES;
  uint32_t* pointer() { return &word; }
};
template <int Side>
struct qelFrameGuard<false, Side> {
  uint32_t* pointer() { return nullptr; }
};

// True when the traits ask for guard words around the record.
template <typename Traits>
inline constexpr bool qelFrameGuardsRecord = requires { requires Traits::kGuardedRecord; };

// The parameter table the traits name, or none.
template <typename Traits>
std::span<const qelParamRow> qelTraitsParamRows() {
  if constexpr (requires { Traits::kParamRows; })
    return Traits::kParamRows;
  else
    return {};
}

template <typename T, int P, typename Traits>
class qelcModelFrame : public qelcParamRowModel<T, P> {
 public:
  using State = typename Traits::State;
  using Block = typename qelcModuleCore<T, P>::Block;

  explicit qelcModelFrame(II_miscEngineServices& engine) : qelcParamRowModel<T, P>(engine) {
    this->pCheckGuardBytes00 = m_guardBeforeState.pointer();
    this->pCheckGuardBytes01 = m_guardAfterState.pointer();
  }

  const char* getTypeName() override { return Traits::kTypeName; }
  int32_t getCategory() override { return Traits::kCategory; }
  int32_t getChunkSize() override { return static_cast<int32_t>(sizeof(State)); }
  std::string getDefaultCabinet() override { return Traits::kDefaultCabinet; }
  int32_t getDefaultChannels() override { return Traits::kChannels; }

  // With data: copies at most the record's size and nothing else happens (the stages
  // follow at the next prepare). Without: writes the defaults.
  int32_t OnSetPreset(const uint8_t* data, int32_t size) override {
    if (data == nullptr) {
      writeDefaults();
      return 1;
    }
    this->copyIntoStateBlock(data, size);
    return 1;
  }

  void process(Block block, int32_t frames, int32_t channels) override {
    if (block == nullptr || frames <= 0 || channels <= 0) return;
    processBlock(block, frames, channels > 2 ? 2 : channels);
  }

  int32_t OnSetValue(int32_t code, float value, int32_t intValue, bool on) override {
    const qelParamRow* row = qelFindParam(paramRows(), code);
    if (row == nullptr) return setOtherValue(code, value, intValue, on);
    qelStoreParam(paramRecord(), *row, paramChannel(), value, intValue, on);
    if (row->action != kQelNoAction) paramStored(*row, value, intValue, on);
    return 1;
  }

  int32_t OnGetValue(int32_t code, float* value, int32_t* intValue, bool* on) override {
    const qelParamRow* row = qelFindParam(paramRows(), code);
    if (row == nullptr) return getOtherValue(code, value, intValue, on);
    if (row->store == qelParamStore::kByModel)
      paramRead(*row, value, intValue, on);
    else
      qelReadParam(paramRecord(), *row, paramChannel(), value, intValue, on);
    return 1;
  }

  State& state() { return m_state; }
  std::span<const qelParamRow> paramRows() const final { return m_rowsInstead.empty() ? ownParamRows() : m_rowsInstead; }
  void answerFromRows(std::span<const qelParamRow> rows) final { m_rowsInstead = rows; }
  // The table the traits name (empty when they name none).
  static std::span<const qelParamRow> traitsParamRows() { return qelTraitsParamRows<Traits>(); }

  // The registry record of a model class template M built on this frame, and the
  // table its instances answer from (the traits' unless rows are given).
  template <template <typename, int> class M>
  static void registerModel(std::vector<MODULE_CORE_INFO>& cores,
                            std::span<const qelParamRow> rows = traitsParamRows()) {
    cores.push_back(qelMakeModuleCoreInfo<M>(Traits::kTypeName, Traits::kRegistryCategory));
    if (!rows.empty()) qelAddParamTable(Traits::kTypeName, rows);
  }

 protected:
  // Writes the named default fields; bytes it does not name keep what they held. A model
  // writes the fields its rows describe through writeRowDefaults, so a knob's default is
  // stated once, in its row, and only the fields no row describes by hand.
  virtual void writeDefaults() = 0;
  // Every row's default into the record: the switches, then the other rows in the places of
  // the channel the switches now select (another channel's place is the model's to write).
  void writeRowDefaults() {
    qelWriteParamDefaults(paramRecord(), paramRows(), paramChannel(), true);
    qelWriteParamDefaults(paramRecord(), paramRows(), paramChannel(), false);
  }
  // channels is 1 or 2, frames above 0; in place.
  virtual void processBlock(Block block, int32_t frames, int32_t channels) = 0;
  void* stateBlock() override { return &m_state; }

  // The model's own parameter table: the traits' (none for a model that answers its codes
  // itself), unless the model overrides it.
  virtual std::span<const qelParamRow> ownParamRows() const { return traitsParamRows(); }
  // The record the rows' offsets count from.
  virtual void* paramRecord() { return &m_state; }
  // The offset of the rows a value goes to: 0, or 1 for the other channel's place.
  virtual int paramChannel() const { return 0; }
  // Runs the row's action after a set stored value (not called for a refused code, nor
  // for a row without one, kQelNoAction).
  virtual void paramStored(const qelParamRow& /*row*/, float /*value*/, int32_t /*intValue*/, bool /*on*/) {}
  // Reads back a row the model keeps by its own rule (kByModel); writes nothing by default.
  virtual void paramRead(const qelParamRow& /*row*/, float* /*value*/, int32_t* /*intValue*/, bool* /*on*/) {}
  // A stored value as processing takes it, held to the range its row describes (the row's
  // own, else the stock table's; qelHeldControl.h). Throws for a code without a row.
  float heldControl(float stored, int32_t code) const { return heldRows().control(stored, code); }
  // A level in dB, held alike; silence stays silence.
  float heldLevel(float storedDb, int32_t code) const { return heldRows().level(storedDb, code); }
  // The held level as the linear factor the sound is multiplied by, in the engine's
  // precision; 0 for silence. New code takes this form.
  T heldLevelGain(float storedDb, int32_t code) const { return heldRows().template levelGain<T>(storedDb, code); }
  // The same factor rounded to single precision. It stays for the gains whose sound was
  // recorded with it (the ambience's echo, the stereo delay's levels, the compressors' and
  // limiter's make-up): in the double engine the engine's precision would move every sample
  // those gains scale at a level other than 0 dB by the rounding, and their renders keep
  // their bits.
  float heldLevelGainSingle(float storedDb, int32_t code) const {
    return heldRows().template levelGain<float>(storedDb, code);
  }
  // A knob's stored value as its pot's position, 0..1 over the range its row describes.
  float knobPosition(float stored, int32_t code) const { return heldRows().position(stored, code); }
  // What the module's defaults give code, as its row says (.startsAt), for a field the
  // model writes by its own rule. Throws for a code without a row or a row without a
  // default (std::out_of_range, naming the type and the code).
  float rowDefault(int32_t code) const { return qelRowDefault(paramRows(), code, Traits::kTypeName); }
  // The rows in the form the shared holds take them (qelHeldRows.h).
  qelHeldRows heldRows() const { return {paramRows(), Traits::kTypeName}; }
  // Codes outside the table; 0: not answered.
  virtual int32_t setOtherValue(int32_t /*code*/, float /*value*/, int32_t /*intValue*/, bool /*on*/) { return 0; }
  virtual int32_t getOtherValue(int32_t /*code*/, float* /*value*/, int32_t* /*intValue*/, bool* /*on*/) { return 0; }

 private:
  [[no_unique_address]] qelFrameGuard<qelFrameGuardsRecord<Traits>, 0> m_guardBeforeState;

 protected:
  State m_state{};

 private:
  [[no_unique_address]] qelFrameGuard<qelFrameGuardsRecord<Traits>, 1> m_guardAfterState;
  std::span<const qelParamRow> m_rowsInstead;  // none: the model's own
};
