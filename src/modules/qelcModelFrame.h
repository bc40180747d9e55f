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
// The record as it was stored and the record processing reads are two: the frame keeps the
// stored bytes (what a get and a preset out give back, byte for byte) and, in m_state, a
// held view of them, in which every field a row describes is held to the range its control
// can set (qelPreparedParams.h), so a damaged or hand-made record sounds as its controls'
// ends, whichever code of the model reads the field. The view is held again whenever the
// record changes: a set, a preset copied in, the defaults, the prepare step (which follows
// a Tweak edit). A model reads and writes m_state as before: what it writes there outside
// the prepare step (its defaults, a value kept by its own rule, an editor's edit) reaches
// the stored record at the next set, get, preset out or prepare, by the words that changed;
// what its prepare step writes (re-applying its record through its setters) reaches it only
// in the words the hold left as stored, so a value stored beyond its range stays stored.
// The stage records the traits describe (kHeldRecords: filter and tube records,
// qelHeldRecords.h) are held in the same view with the rows, and likewise never reach it.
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
    const Entry entry(*this);
    syncStored();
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
    syncStored();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&m_stored);
    return std::vector<uint8_t>(bytes, bytes + sizeof(State));
  }

  // The view held again first (a Tweak edit made while unprepared reaches the stored
  // record), then the model's prepare step, whose own sets and repairs stay in the view.
  void enterPrepare() override {
    ++m_entries;
    syncStored();
    holdView();
  }
  void leavePrepare() override {
    --m_entries;
    syncStored(false);
  }

  void process(Block block, int32_t frames, int32_t channels) override {
    if (block == nullptr || frames <= 0 || channels <= 0) return;
    processBlock(block, frames, channels > 2 ? 2 : channels);
  }

  int32_t OnSetValue(int32_t code, float value, int32_t intValue, bool on) override {
    const bool outermost = m_entries == 0;
    const Entry entry(*this);
    if (outermost) syncStored();
    const qelParamRow* row = qelFindParam(paramRows(), code);
    int32_t answered = 1;
    if (row == nullptr) {
      answered = setOtherValue(code, value, intValue, on);
    } else {
      void* stored = outermost ? storedParamRecord() : nullptr;
      if (stored == nullptr) {
        qelStoreParam(paramRecord(), *row, paramChannel(), value, intValue, on);
      } else {
        qelStoreParam(stored, *row, paramChannel(), value, intValue, on);
        holdView();
      }
      if (row->action != kQelNoAction) {
        heldArgument(*row, stored, &value, &intValue);
        paramStored(*row, value, intValue, on);
      }
    }
    if (outermost) {
      syncStored();
      holdView();
    }
    return answered;
  }

  int32_t OnGetValue(int32_t code, float* value, int32_t* intValue, bool* on) override {
    const qelParamRow* row = qelFindParam(paramRows(), code);
    if (row == nullptr) return getOtherValue(code, value, intValue, on);
    if (row->store == qelParamStore::kByModel) {
      paramRead(*row, value, intValue, on);
    } else {
      syncStored();
      void* stored = storedParamRecord();
      qelReadParam(stored != nullptr ? stored : paramRecord(), *row, paramChannel(), value, intValue, on);
    }
    return 1;
  }

  // The record as stored (what a get and a preset out give back); a write into it reaches
  // processing at the next set, preset or prepare. Processing reads the held view, m_state.
  State& state() {
    syncStored();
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
  qelHeldRows heldRows() const { return qelHeldRows(preparedParams()); }
  // The rows' prepared set (prepared at registration; a table of the instance's own or a
  // test's rows on its first use).
  const qelPreparedParams& preparedParams() const {
    const std::span<const qelParamRow> rows = paramRows();
    if (m_prepared != nullptr && m_preparedFor.data() == rows.data() && m_preparedFor.size() == rows.size())
      return *m_prepared;
    m_prepared = qelRegisteredParamsOf(rows, Traits::kTypeName);
    if (m_prepared == nullptr) {
      m_ownPrepared = std::make_unique<const qelPreparedParams>(rows, Traits::kTypeName, traitsHeldRecords());
      m_prepared = m_ownPrepared.get();
    }
    m_preparedFor = rows;
    return *m_prepared;
  }
  // Codes outside the table; 0: not answered.
  virtual int32_t setOtherValue(int32_t /*code*/, float /*value*/, int32_t /*intValue*/, bool /*on*/) { return 0; }
  virtual int32_t getOtherValue(int32_t /*code*/, float* /*value*/, int32_t* /*intValue*/, bool* /*on*/) { return 0; }

 private:
  [[no_unique_address]] qelFrameGuard<qelFrameGuardsRecord<Traits>, 0> m_guardBeforeState;

 protected:
  State m_state{};

 private:
  // Counts the frame's entries a model's own sets may come within (a set, a preset, the
  // prepare step): a set inside one re-applies the record and goes to the view.
  struct Entry {
    explicit Entry(qelcModelFrame& f) : frame(f) { ++frame.m_entries; }
    ~Entry() { --frame.m_entries; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    qelcModelFrame& frame;
  };

  // The stored record at the place paramRecord() has in the view; null where the model's
  // rows count from elsewhere.
  void* storedParamRecord() {
    const auto* view = reinterpret_cast<const unsigned char*>(&m_state);
    const auto* at = static_cast<const unsigned char*>(paramRecord());
    if (at < view || at >= view + sizeof(State)) return nullptr;
    return reinterpret_cast<unsigned char*>(&m_stored) + (at - view);
  }
  // Every word the model (or an editor) wrote into the view since it was last held goes to
  // the stored record; with heldToo false only where the hold had left the stored word as
  // it was (the prepare step re-applies the held record: a stored value beyond its range
  // stays as stored, one within it takes what the re-applying set writes, as it always did).
  void syncStored(bool heldToo = true) {
    auto* stored = reinterpret_cast<unsigned char*>(&m_stored);
    const auto* view = reinterpret_cast<const unsigned char*>(&m_state);
    auto* last = reinterpret_cast<unsigned char*>(&m_lastHeld);
    for (size_t k = 0; k + 4 <= sizeof(State); k += 4)
      if (std::memcmp(view + k, last + k, 4) != 0 && (heldToo || std::memcmp(stored + k, last + k, 4) == 0))
        std::memcpy(stored + k, view + k, 4);
    for (size_t k = sizeof(State) & ~size_t{3}; k < sizeof(State); ++k)
      if (view[k] != last[k] && (heldToo || stored[k] == last[k])) stored[k] = view[k];
    std::memcpy(last, view, sizeof(State));
  }
  // The view: the stored record, every described field and record held.
  void holdView() {
    std::memcpy(static_cast<void*>(&m_state), &m_stored, sizeof(State));
    const auto* view = reinterpret_cast<const unsigned char*>(&m_state);
    const auto* at = static_cast<const unsigned char*>(paramRecord());
    // Rows that count from elsewhere hold nothing here (as before); the records still are.
    const size_t rowsAt = at >= view && at < view + sizeof(State) ? static_cast<size_t>(at - view) : sizeof(State);
    preparedParams().hold(&m_state, sizeof(State), rowsAt);
    std::memcpy(static_cast<void*>(&m_lastHeld), &m_state, sizeof(State));
  }
  // The argument a set hands the row's action: as it came, unless the hold moved what it
  // stored (then the held value, read back from the view).
  void heldArgument(const qelParamRow& row, const void* stored, float* value, int32_t* intValue) {
    if (stored == nullptr || row.store == qelParamStore::kByModel || row.isSwitch) return;
    const int32_t at = row.offset[paramChannel()];
    const auto* held = static_cast<const unsigned char*>(paramRecord()) + at;
    if (std::memcmp(held, static_cast<const unsigned char*>(stored) + at, 4) == 0) return;
    bool unused = false;
    qelReadParam(paramRecord(), row, paramChannel(), value, intValue, &unused);
  }

  [[no_unique_address]] qelFrameGuard<qelFrameGuardsRecord<Traits>, 1> m_guardAfterState;
  State m_stored{};    // the record as stored
  State m_lastHeld{};  // the view as it was last held
  int32_t m_entries = 0;
  std::span<const qelParamRow> m_rowsInstead;  // none: the model's own
  mutable const qelPreparedParams* m_prepared = nullptr;  // the rows' set, for m_preparedFor
  mutable std::span<const qelParamRow> m_preparedFor;
  mutable std::unique_ptr<const qelPreparedParams> m_ownPrepared;  // for rows no registration prepared
};
