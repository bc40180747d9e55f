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
//     static const std::span<const qelHeldRecord> kHeldRecords; // optional: its stage records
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
// The frame keeps two records: the stored bytes (what a get and a preset out give back,
// byte for byte) and, in m_state, the held view processing reads, in which every field a row
// describes and every stage record the traits describe (kHeldRecords, qelHeldRecords.h) is
// held to the range its control can set (qelPreparedParams.h), so a damaged or hand-made
// record sounds as its controls' ends whichever code reads it. A set stores its one field
// and holds that field in the view; a get reads its one field; a preset in, the defaults and
// the prepare step hold the whole view again. What the model or a Tweak editor writes into
// the view itself (its defaults, a value kept by its own rule, an edit) reaches the stored
// record where it differs from what the hold makes of the stored bytes: at a get of that
// field, a preset out and the prepare step. So a value stored beyond its range stays stored
// until something sets it.
//
// The prepare step sets nothing: a model's OnPrepare calls reapplyRows() (every row's action
// once, with its held value, in table order) where its stages are ready for them, and does
// only what no row describes; an action that needs another row's action run again calls
// reapply(code). Neither stores, takes the engine lock or marks a chain change.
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
#include "modules/qelPreparedParams.h"
#include "modules/qelcParamRowModel.h"

#include <cstdint>
#include <cstring>
#include <memory>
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

// The stage records the traits describe, or none.
template <typename Traits>
std::span<const qelHeldRecord> qelTraitsHeldRecords() {
  if constexpr (requires { Traits::kHeldRecords; })
    return Traits::kHeldRecords;
  else
    return {};
}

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
    storeViewEdits();
    m_state = m_stored;
    if (data == nullptr)
      writeDefaults();
    else
      this->copyIntoStateBlock(data, size);
    m_stored = m_state;
    holdView();
    return 1;
  }

  // The stored bytes, as a set, a preset or the defaults left them.
  std::vector<uint8_t> OnGetPreset() override {
    storeViewEdits();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&m_stored);
    return std::vector<uint8_t>(bytes, bytes + sizeof(State));
  }

  // The view held again first (a Tweak edit made while unprepared reaches the stored
  // record), then the model's prepare step; what it writes into the view by its own rule
  // (a field no row describes) is stored after it.
  void enterPrepare() override {
    storeViewEdits();
    holdView();
  }
  void leavePrepare() override { storeViewEdits(); }

  void process(Block block, int32_t frames, int32_t channels) override {
    if (block == nullptr || frames <= 0 || channels <= 0) return;
    processBlock(block, frames, channels > 2 ? 2 : channels);
  }

  int32_t OnSetValue(int32_t code, float value, int32_t intValue, bool on) override {
    settle();
    const qelPreparedParams& set = preparedParams();
    const Field* f = set.field(code);
    if (f == nullptr) return setOtherValue(code, value, intValue, on);
    const qelParamRow& row = *f->row;
    const int channel = paramChannel();
    const size_t at = rowsAt();
    if (at >= sizeof(State) || set.recordHolds(*f, channel, at)) [[unlikely]] {
      storeHeldWhole(*f, channel, &value, &intValue, on);
    } else {
      unsigned char* stored = reinterpret_cast<unsigned char*>(&m_stored) + at;
      unsigned char* view = reinterpret_cast<unsigned char*>(&m_state) + at;
      qelStoreParam(stored, row, channel, value, intValue, on);
      // The action takes the value as processing will read it: the held one, where the hold moved it.
      uint32_t held = 0;
      if (qelPreparedParams::holdField(view, stored, sizeof(State) - at, *f, channel, &held)) [[unlikely]]
        heldArgument(row, held, &value, &intValue);
    }
    if (row.action != kQelNoAction) paramStored(row, value, intValue, on);
    return 1;
  }

  int32_t OnGetValue(int32_t code, float* value, int32_t* intValue, bool* on) override {
    settle();
    const qelPreparedParams& set = preparedParams();
    const Field* f = set.field(code);
    if (f == nullptr) return getOtherValue(code, value, intValue, on);
    const qelParamRow& row = *f->row;
    if (row.store == qelParamStore::kByModel) {
      paramRead(row, value, intValue, on);
      return 1;
    }
    const int channel = paramChannel();
    const size_t at = rowsAt();
    if (at >= sizeof(State)) [[unlikely]] {
      qelReadParam(paramRecord(), row, channel, value, intValue, on);
      return 1;
    }
    const unsigned char* stored = reinterpret_cast<const unsigned char*>(&m_stored) + at;
    // Where the view's word is the stored one, nothing was written into it.
    const int32_t place = row.offset[channel];
    if (place >= 0 && static_cast<size_t>(place) + 4 <= sizeof(State) - at &&
        std::memcmp(reinterpret_cast<const unsigned char*>(&m_state) + at + place, stored + place, 4) != 0) [[unlikely]]
      storeFieldEdit(*f, channel);
    qelReadParam(stored, row, channel, value, intValue, on);
    return 1;
  }

  // The record as stored (what a get and a preset out give back); a write into it reaches
  // processing at the next set, get, preset or prepare, which hold the whole view from it again
  // (a test's hand-made record; the product writes the view). Processing reads the view, m_state.
  State& state() {
    storeViewEdits();
    m_wholeRecord = WholeRecord::kStored;
    return m_stored;
  }
  // The held view processing reads (what a Tweak editor is bound to and edits).
  State& heldState() { return m_state; }
  std::span<const qelParamRow> paramRows() const final { return m_rowsInstead.empty() ? ownParamRows() : m_rowsInstead; }
  void answerFromRows(std::span<const qelParamRow> rows) final {
    m_rowsInstead = rows;
    m_prepared = nullptr;  // the rows given may stand where others stood
  }
  // The table the traits name (empty when they name none).
  static std::span<const qelParamRow> traitsParamRows() { return qelTraitsParamRows<Traits>(); }
  // The stage records the traits describe (empty when they describe none).
  static std::span<const qelHeldRecord> traitsHeldRecords() { return qelTraitsHeldRecords<Traits>(); }

  // The registry record of a model class template M built on this frame, and the
  // table its instances answer from (the traits' unless rows are given).
  template <template <typename, int> class M>
  static void registerModel(std::vector<MODULE_CORE_INFO>& cores,
                            std::span<const qelParamRow> rows = traitsParamRows()) {
    cores.push_back(qelMakeModuleCoreInfo<M>(Traits::kTypeName, Traits::kRegistryCategory));
    if (rows.empty() && traitsHeldRecords().empty()) return;
    if (!rows.empty()) qelAddParamTable(Traits::kTypeName, rows);
    if (!traitsHeldRecords().empty()) qelAddHeldRecords(Traits::kTypeName, traitsHeldRecords());
    qelPrepareParams(rows, Traits::kTypeName, traitsHeldRecords());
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
  // The record the rows' offsets count from: one fixed place for the module's life.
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
  qelHeldRows heldRows() const { return qelHeldRows(preparedParams()); }
  // The rows' prepared set (prepared at registration; a table of the instance's own or a
  // test's rows on its first use).
  const qelPreparedParams& preparedParams() const {
    const std::span<const qelParamRow> rows = paramRows();
    if (m_prepared != nullptr && m_preparedFor.data() == rows.data() && m_preparedFor.size() == rows.size()) [[likely]]
      return *m_prepared;
    return findPreparedParams(rows);
  }
  // The set of rows other than the last ones asked for (the first use, a table of the instance's own).
  [[gnu::noinline]] const qelPreparedParams& findPreparedParams(std::span<const qelParamRow> rows) const {
    m_prepared = qelRegisteredParamsOf(rows, Traits::kTypeName);
    if (m_prepared == nullptr) {
      m_ownPrepared = std::make_unique<const qelPreparedParams>(rows, Traits::kTypeName, traitsHeldRecords());
      m_prepared = m_ownPrepared.get();
    }
    m_preparedFor = rows;
    return *m_prepared;
  }
  // What the prepare step re-applies, setting nothing: every row's action once, with the value its
  // field holds in the view, in table order. A row without an action is read where processing
  // needs it; a row kept by the model's own rule (kByModel, a second form of a field another
  // row keeps) is the model's. A model calls it from OnPrepare once its stages are set up.
  void reapplyRows() {
    for (const qelParamRow& row : paramRows())
      if (row.action != kQelNoAction && row.store != qelParamStore::kByModel) reapplyRow(row);
  }
  // One row's action again, with its held value, as reapplyRows runs it (an action whose
  // law reads another row's value runs that row's action after its own). A code the rows
  // lack runs nothing (a preamp shares its amplifier's steps, not all its knobs).
  void reapply(int32_t code) {
    const qelParamRow* row = preparedParams().find(code);
    if (row != nullptr && row->action != kQelNoAction) reapplyRow(*row);
  }
  // Codes outside the table; 0: not answered.
  virtual int32_t setOtherValue(int32_t /*code*/, float /*value*/, int32_t /*intValue*/, bool /*on*/) { return 0; }
  virtual int32_t getOtherValue(int32_t /*code*/, float* /*value*/, int32_t* /*intValue*/, bool* /*on*/) { return 0; }

 private:
  [[no_unique_address]] qelFrameGuard<qelFrameGuardsRecord<Traits>, 0> m_guardBeforeState;

 protected:
  State m_state{};

 private:
  // Where the rows count from in the view: paramRecord()'s place, or sizeof(State) where the
  // model's rows count from elsewhere (they hold nothing here; the records still are).
  // Found once: paramRecord() names a fixed place.
  size_t rowsAt() {
    if (m_rowsAt == kRowsAtUnknown) [[unlikely]] {
      const auto* view = reinterpret_cast<const unsigned char*>(&m_state);
      const auto* at = static_cast<const unsigned char*>(paramRecord());
      m_rowsAt = at >= view && at < view + sizeof(State) ? static_cast<size_t>(at - view) : sizeof(State);
    }
    return m_rowsAt;
  }
  using Field = qelPreparedParams::Field;
  // A set the one-field hold does not serve: rows that count from outside the record (stored
  // where they count from), or a field inside a described stage record, whose fields hold one
  // another (the whole view held again).
  [[gnu::noinline]] void storeHeldWhole(const Field& f, int channel, float* value, int32_t* intValue, bool on) {
    const size_t at = rowsAt();
    if (at >= sizeof(State)) {
      qelStoreParam(paramRecord(), *f.row, channel, *value, *intValue, on);
      return;
    }
    storeViewEdits();
    const unsigned char* stored = reinterpret_cast<const unsigned char*>(&m_stored) + at;
    const unsigned char* view = reinterpret_cast<const unsigned char*>(&m_state) + at;
    qelStoreParam(reinterpret_cast<unsigned char*>(&m_stored) + at, *f.row, channel, *value, *intValue, on);
    holdView();
    const int32_t place = f.row->offset[channel];
    if (place >= 0 && std::memcmp(view + place, stored + place, 4) != 0) {
      uint32_t held;
      std::memcpy(&held, view + place, 4);
      heldArgument(*f.row, held, value, intValue);
    }
  }
  // A get's field whose view word differs from the stored one: the edit written into the view
  // reaches the stored record (the whole record's where a stage record holds the field).
  [[gnu::noinline]] void storeFieldEdit(const Field& f, int channel) {
    const size_t at = rowsAt();
    if (preparedParams().recordHolds(f, channel, at)) {
      storeViewEdits();
      return;
    }
    qelPreparedParams::storeFieldEdit(reinterpret_cast<const unsigned char*>(&m_state) + at,
                                      reinterpret_cast<unsigned char*>(&m_stored) + at, sizeof(State) - at, f, channel);
  }
  // Every word the model or an editor wrote into the view (where it differs from what the
  // hold makes of the stored bytes) goes to the stored record.
  void storeViewEdits() {
    if (settle()) return;
    const auto held = std::make_unique<State>(m_stored);
    preparedParams().hold(held.get(), sizeof(State), rowsAt());
    auto* stored = reinterpret_cast<unsigned char*>(&m_stored);
    const auto* view = reinterpret_cast<const unsigned char*>(&m_state);
    const auto* last = reinterpret_cast<const unsigned char*>(held.get());
    for (size_t k = 0; k + 4 <= sizeof(State); k += 4)
      if (std::memcmp(view + k, last + k, 4) != 0) std::memcpy(stored + k, view + k, 4);
    for (size_t k = sizeof(State) & ~size_t{3}; k < sizeof(State); ++k)
      if (view[k] != last[k]) stored[k] = view[k];
  }
  // Where one of the two records was written as a whole outside the frame, it is the record:
  // the view a model's constructor wrote its defaults into, or the stored record state()
  // handed out. The other is made from it. True when one was.
  bool settle() {
    if (m_wholeRecord == WholeRecord::kNone) [[likely]]
      return false;
    if (m_wholeRecord == WholeRecord::kView) std::memcpy(static_cast<void*>(&m_stored), &m_state, sizeof(State));
    m_wholeRecord = WholeRecord::kNone;
    holdView();
    return true;
  }
  // The view: the stored record, every described field and record held.
  void holdView() {
    std::memcpy(static_cast<void*>(&m_state), &m_stored, sizeof(State));
    preparedParams().hold(&m_state, sizeof(State), rowsAt());
  }
  // The argument a set hands the row's action where the hold moved what it stored: the value
  // of the held word.
  static void heldArgument(const qelParamRow& row, uint32_t held, float* value, int32_t* intValue) {
    if (row.store == qelParamStore::kByModel || row.isSwitch) return;
    bool unused = false;
    qelParamValue(held, row, value, intValue, &unused);
  }
  // A row's action with the value its field holds in the view.
  void reapplyRow(const qelParamRow& row) {
    float value = 0.0f;
    int32_t intValue = 0;
    bool on = false;
    if (row.store == qelParamStore::kByModel)
      paramRead(row, &value, &intValue, &on);
    else
      qelReadParam(paramRecord(), row, paramChannel(), &value, &intValue, &on);
    paramStored(row, value, intValue, on);
  }

  [[no_unique_address]] qelFrameGuard<qelFrameGuardsRecord<Traits>, 1> m_guardAfterState;
  State m_stored{};  // the record as stored
  // Which record was last written as a whole outside the frame: the view (nothing was stored
  // yet, the model's constructor writes it), the stored record (state() handed it out), or none.
  enum class WholeRecord : uint8_t { kNone, kView, kStored };
  WholeRecord m_wholeRecord = WholeRecord::kView;
  static constexpr size_t kRowsAtUnknown = ~size_t{0};
  size_t m_rowsAt = kRowsAtUnknown;  // where paramRecord() lies in the view, once asked
  std::span<const qelParamRow> m_rowsInstead;  // none: the model's own
  mutable const qelPreparedParams* m_prepared = nullptr;  // the rows' set, for m_preparedFor
  mutable std::span<const qelParamRow> m_preparedFor;
  mutable std::unique_ptr<const qelPreparedParams> m_ownPrepared;  // for rows no registration prepared
};
