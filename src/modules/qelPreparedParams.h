#pragma once

// A model's parameter rows resolved once (each row's range, the range of its field in the
// record's form, its hold), so that a set, the prepare step and every hold of processing
// read them without searching the rows or the stock table again. The frame holds a view
// of its record through them (hold): every field a row describes is held to the range its
// control can set, in the form the record keeps it, so a stored value outside that range
// enters processing as the range's end whichever code reads it. A level in dB keeps the
// silence value; a switch word, an int word (a mode, a choice) and a field the model keeps
// by its own rule are the model's. Two rows of one place in two forms hold the
// place to the wider of their ranges; a row whose field a Tweak editor sets beyond the
// knob's range (.editorSets) is held to the editor's range where that reaches further. The
// stage records the model's description names (qelHeldRecords.h: filter records, a filter's
// level, tube records) are held in the same view, after the rows, each through the same one
// hold of a stored value (qelHeldControl).
//
// The sets of the registered tables are prepared at registration (qelPrepareParams); a model
// answering from other rows (a test's) prepares its own set from them on its first use.

#include "modules/qelHeldControl.h"
#include "modules/qelHeldRecords.h"
#include "modules/qelParamTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

class qelPreparedParams {
 public:
  // records: the stage records inside the model's record (none for most models).
  qelPreparedParams(std::span<const qelParamRow> rows, const char* owner, std::span<const qelHeldRecord> records = {});

  std::span<const qelParamRow> rows() const { return m_rows; }
  std::span<const qelHeldRecord> records() const { return m_records; }
  const std::string& owner() const { return m_owner; }
  // The range a control of code can set (the row's own, else the stock table's); throws
  // (std::out_of_range, naming the owner and the code) for a code without a row or range.
  qelControlRange rangeOf(int32_t code) const { return entryOf(code).range; }
  // The same range in the form the record keeps it (qelHeldRows::storedRangeOf).
  qelControlRange storedRangeOf(int32_t code) const;
  // Holds, in the model's record view of size bytes, every field the rows describe (their
  // offsets counting from rowsAt bytes into it), then every record the description names;
  // a place or record beyond size is left alone.
  void hold(void* view, size_t size, size_t rowsAt) const;
  // What a set and a get need of one row, found once: its row, and for each of its two places
  // (offset[0], offset[1]) how the view holds the word there and whether a stage record covers it.
  enum class Kind : uint8_t { kNone, kFloat, kLevel, kTube };
  struct Field {
    const qelParamRow* row;
    Kind kind[2] = {Kind::kNone, Kind::kNone};  // kNone: the view keeps the word as stored
    qelControlRange held[2] = {};               // the range a kFloat or kLevel place is held to
    bool inRecord[2] = {false, false};  // the place lies in a described record (rows from the view's start)
  };
  // The field of the row that answers code (as its code or its second code), or null; by an
  // index of the codes, not a search of the rows.
  const Field* field(int32_t code) const;
  // The row that answers code, or null.
  const qelParamRow* find(int32_t code) const {
    const Field* f = field(code);
    return f != nullptr ? f->row : nullptr;
  }
  // One field of a set: the word of f's place for channel copied from the stored rows to the
  // view's, held as the view holds it (view and stored point where the rows count from, size
  // bytes before each record ends). True when the hold moved the stored word; *held is then
  // the held word.
  static bool holdField(unsigned char* view, const unsigned char* stored, size_t size, const Field& f, int channel,
                        uint32_t* held);
  // One field of a get: where the view's word of f's place differs from what the hold makes of
  // the stored word (an editor or the model wrote it), the stored record takes the view's.
  static void storeFieldEdit(const unsigned char* view, unsigned char* stored, size_t size, const Field& f, int channel);
  // True when a stage record the description names covers the word of f's place for channel,
  // the rows counting from rowsAt bytes into the view: such a field is held with its record,
  // not alone.
  bool recordHolds(const Field& f, int channel, size_t rowsAt) const;
  // The number of row places held (for the tests).
  size_t placeCount() const { return m_places.size(); }

 private:
  struct Entry {
    qelControlRange range;
    qelControlRange stored;  // in the record's form
    bool described;          // a range is known
    bool storedKnown;        // the record's form has a range (a plain, scaled or complement float)
  };
  struct Code {
    int32_t code;
    int32_t entry;
  };
  struct Place {
    int32_t offset;
    Kind kind;
    qelControlRange range;
  };
  const Entry& entryOf(int32_t code) const;
  void addPlace(int32_t offset, Kind kind, qelControlRange range);
  void addRecord(const qelHeldRecord& record);
  static void holdPlace(unsigned char* bytes, size_t size, size_t at, const Place& p);
  // The word of f's place for channel in stored as the view holds it.
  static uint32_t heldWord(const unsigned char* stored, const Field& f, int channel);
  bool recordCovers(size_t at) const;

  std::span<const qelParamRow> m_rows;
  std::string m_owner;
  std::vector<Entry> m_entries;  // one per row, in the rows' order
  std::vector<Field> m_fields;   // one per row, in the rows' order
  std::vector<Code> m_codes;     // every code a row answers, in increasing order
  static constexpr int64_t kDenseCodes = 4096;
  int32_t m_firstCode = 0;
  std::vector<int32_t> m_byCode;  // the entry of code m_firstCode + k, or -1; empty for codes far apart
  std::vector<Place> m_places;   // the rows', from the rows' start
  std::span<const qelHeldRecord> m_records;
  std::vector<Place> m_recordPlaces;  // the records', from the view's start, in their order
};

// The look-ups a set and a get make, inline: they run at every knob turn.
inline const qelPreparedParams::Field* qelPreparedParams::field(int32_t code) const {
  if (!m_byCode.empty()) [[likely]] {
    const auto k = static_cast<uint32_t>(code) - static_cast<uint32_t>(m_firstCode);
    if (k >= m_byCode.size()) return nullptr;
    const int32_t at = m_byCode[k];
    return at >= 0 ? &m_fields[static_cast<size_t>(at)] : nullptr;
  }
  const auto at = std::lower_bound(m_codes.begin(), m_codes.end(), code, [](const Code& a, int32_t b) { return a.code < b; });
  return at != m_codes.end() && at->code == code ? &m_fields[static_cast<size_t>(at->entry)] : nullptr;
}

inline bool qelPreparedParams::recordHolds(const Field& f, int channel, size_t rowsAt) const {
  if (rowsAt == 0) [[likely]]
    return f.inRecord[channel];
  return !m_recordPlaces.empty() && recordCovers(rowsAt + static_cast<size_t>(f.row->offset[channel]));
}

inline uint32_t qelPreparedParams::heldWord(const unsigned char* stored, const Field& f, int channel) {
  uint32_t word;
  std::memcpy(&word, stored + f.row->offset[channel], 4);
  // A row's place is a float or a level (a tube record is held as a record, never here).
  const Kind kind = f.kind[channel];
  if (kind == Kind::kNone) return word;
  float v;
  std::memcpy(&v, &word, 4);
  const float held = kind == Kind::kLevel ? qelHeldLevel(v, f.held[channel]) : qelHeldControl(v, f.held[channel]);
  std::memcpy(&word, &held, 4);
  return word;
}

inline bool qelPreparedParams::holdField(unsigned char* view, const unsigned char* stored, size_t size, const Field& f,
                                         int channel, uint32_t* held) {
  const int32_t at = f.row->offset[channel];
  if (at < 0 || static_cast<size_t>(at) + 4 > size) return false;
  *held = heldWord(stored, f, channel);
  std::memcpy(view + at, held, 4);
  return std::memcmp(held, stored + at, 4) != 0;
}

inline void qelPreparedParams::storeFieldEdit(const unsigned char* view, unsigned char* stored, size_t size, const Field& f,
                                              int channel) {
  const int32_t at = f.row->offset[channel];
  if (at < 0 || static_cast<size_t>(at) + 4 > size) return;
  if (std::memcmp(view + at, stored + at, 4) == 0) return;  // as stored: nothing was written
  const uint32_t word = heldWord(stored, f, channel);
  if (std::memcmp(&word, view + at, 4) != 0) std::memcpy(stored + at, view + at, 4);
}

// The prepared set of a registered table (rows and owner as registered), or null. Thread-safe.
const qelPreparedParams* qelRegisteredParamsOf(std::span<const qelParamRow> rows, const char* owner);
// Prepares the set of a table its registration hands over, with the model's records (rows and
// records are constants that outlive the process); a later call for the same table and owner
// keeps the first set.
void qelPrepareParams(std::span<const qelParamRow> rows, const char* owner,
                      std::span<const qelHeldRecord> records = {});
