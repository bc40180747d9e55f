#pragma once

// A model's parameter codes as data: each row names the code, whether it is a switch
// word or a float, where it lives in the model's record (one place, or one per channel
// for knobs the channel switch shares), the divisor the stored value carries and what
// the model recomputes after a change. OnSetValue and OnGetValue look the code up and
// read or write the field; the model then runs the row's action. Most codes keep the
// value itself (a switch as a switch word); a few older records keep another form of
// it, which the row's store names. A field has one row per form: where two codes reach
// it in one form, the row names the second (.alsoAnswers), which sets, reads, holds and
// is described through the row, so the field has one default.

#include "framework/qelNumeric.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

// How a value is kept in the record.
enum class qelParamStore : int32_t {
  kPlain,         // the value / divisor, a switch as QEL_SWITCH_ON / QEL_SWITCH_OFF
  kZeroWhenOn,    // a switch as 0 when on, 1 when off (a choice whose first entry it selects)
  kHundredMinus,  // 100 minus the value (a percentage kept as its complement)
  kScaled,        // the value times the row's divisor field, read back divided by it
  kReciprocal,    // the value times 1 / the row's divisor, read back times the divisor
  kInt,           // an int word, set and read through the int argument
  kByModel,       // kept by the model's own rule (its action stores, its getter reads)
};

inline constexpr float kQelUndescribed = std::numeric_limits<float>::quiet_NaN();

// A row that answers its own code only.
inline constexpr int32_t kQelNoSecondCode = std::numeric_limits<int32_t>::min();

// What a knob is beyond where it lives. A stock code takes its range, unit and format
// from the stock parameter table; a module gives them here only for a code the table
// leaves free, or, with the reason, where its own range differs from the table's.
struct qelParamLook {
  float fDefault = kQelUndescribed;  // what the module's defaults give it (a switch: 1 on, 0 off)
  float fMin = kQelUndescribed;      // the module's range, where it is its own
  float fMax = kQelUndescribed;
  const char* szUnit = nullptr;      // a free code's unit: "dB", "Hz", "ms", "%" or ""
  const char* szFormat = nullptr;    // a free code's value format, as a value tip shows it: "%.1f"
  const char* szWhy = nullptr;       // why a stock code's range is the module's own
  float fStoredFloor = kQelUndescribed;  // the least value a set stores, in the record's form
  float fEditorMin = kQelUndescribed;    // a Tweak editor's range for the field, where it reaches further
  float fEditorMax = kQelUndescribed;
};

// The action of a row whose value the model reads from its record where processing needs
// it (a level applied at every block): nothing runs after a set.
inline constexpr int32_t kQelNoAction = -1;

struct qelParamRow {
  int32_t code;
  bool isSwitch;        // switch word (bool argument) or float
  int32_t offset[2];    // byte offset in the record: [0] clean / only place, [1] the other channel's
  float divisor;        // stored value = value / divisor (1 for most; a scaled row's factor)
  int32_t action;       // the model's own action number, or kQelNoAction
  qelParamStore store = qelParamStore::kPlain;
  qelParamLook look = {};
  int32_t secondCode = kQelNoSecondCode;  // another code answered by this row (.alsoAnswers)

  // True for the row's code and its second code.
  constexpr bool answers(int32_t c) const { return c == code || (secondCode != kQelNoSecondCode && c == secondCode); }
  // A second code of the same field in the same form (a stock code beside the module's
  // own, an older code of the knob): it answers through this row, with its range, default
  // and action, so every record, mapping and host that names it meets the same field.
  constexpr qelParamRow alsoAnswers(int32_t second) const {
    qelParamRow r = *this;
    r.secondCode = second;
    return r;
  }
  // The value the module's defaults give the knob.
  constexpr qelParamRow startsAt(float value) const {
    qelParamRow r = *this;
    r.look.fDefault = value;
    return r;
  }
  constexpr qelParamRow startsOn(bool on) const { return startsAt(on ? 1.0f : 0.0f); }
  // A code the stock table leaves free: its range, unit and format.
  constexpr qelParamRow ranges(float lo, float hi, const char* unit, const char* format) const {
    qelParamRow r = *this;
    r.look.fMin = lo;
    r.look.fMax = hi;
    r.look.szUnit = unit;
    r.look.szFormat = format;
    return r;
  }
  // A set never stores less than floor (in the record's form): a value that would store
  // at most floor stores floor. A stored value below it is held there too (qelHeldRows).
  constexpr qelParamRow storesAtLeast(float floor) const {
    qelParamRow r = *this;
    r.look.fStoredFloor = floor;
    return r;
  }
  // A field a Tweak editor also sets, over lo..hi: the stored value is held to the wider of
  // the knob's range and the editor's (qelPreparedParams), so an edit sounds as it was made.
  constexpr qelParamRow editorSets(float lo, float hi) const {
    qelParamRow r = *this;
    r.look.fEditorMin = lo;
    r.look.fEditorMax = hi;
    return r;
  }
  // A stock code whose range the module keeps otherwise, and why.
  constexpr qelParamRow ownRange(float lo, float hi, const char* why) const {
    qelParamRow r = *this;
    r.look.fMin = lo;
    r.look.fMax = hi;
    r.look.szWhy = why;
    return r;
  }
};

// A record offset (from offsetof) as a row keeps it.
constexpr int32_t qelParamAt(size_t offset) { return static_cast<int32_t>(offset); }

// A float knob with one place in the record for both channels.
constexpr qelParamRow qelFloatRow(int32_t code, size_t offset, int32_t action,
                                  qelParamStore store = qelParamStore::kPlain, float divisor = 1.0f) {
  return {code, false, {qelParamAt(offset), qelParamAt(offset)}, divisor, action, store};
}

// A switch word with one place in the record for both channels.
constexpr qelParamRow qelSwitchRow(int32_t code, size_t offset, int32_t action,
                                   qelParamStore store = qelParamStore::kPlain) {
  return {code, true, {qelParamAt(offset), qelParamAt(offset)}, 1.0f, action, store};
}

// The row that answers a code (as its code or its second code), or null.
inline const qelParamRow* qelFindParam(std::span<const qelParamRow> rows, int32_t code) {
  for (const qelParamRow& r : rows)
    if (r.answers(code)) return &r;
  return nullptr;
}
template <size_t N>
const qelParamRow* qelFindParam(const qelParamRow (&rows)[N], int32_t code) {
  return qelFindParam(std::span<const qelParamRow>(rows), code);
}

// A knob's value as a plain float row keeps it: over the divisor.
[[gnu::always_inline]] inline float qelPlainStored(float value, const qelParamRow& row) {
  return row.divisor == 1.0f ? value : value / row.divisor;
}

// Stores a setter's argument into the record; channel selects the offset. Inlined wherever it
// is called: every set of a knob stores through it.
[[gnu::always_inline]] inline void qelStoreParam(void* record, const qelParamRow& row, int channel, float value, bool on) {
  auto* at = static_cast<unsigned char*>(record) + row.offset[channel];
  float stored;
  if (row.store == qelParamStore::kPlain && !row.isSwitch) [[likely]] {  // most knobs
    stored = qelPlainStored(value, row);
  } else if (row.store == qelParamStore::kByModel || row.store == qelParamStore::kInt) {
    return;
  } else if (row.isSwitch) {
    const int32_t word = row.store == qelParamStore::kZeroWhenOn ? (on ? 0 : 1) : on ? QEL_SWITCH_ON : QEL_SWITCH_OFF;
    std::memcpy(at, &word, 4);
    return;
  } else {
    stored = row.store == qelParamStore::kHundredMinus ? 100.0f - value
             : row.store == qelParamStore::kScaled     ? row.divisor * value
             : row.store == qelParamStore::kReciprocal ? value * (1.0f / row.divisor)
                                                       : qelPlainStored(value, row);
  }
  const float kept = stored <= row.look.fStoredFloor ? row.look.fStoredFloor : stored;
  std::memcpy(at, &kept, 4);
}

// A knob kept as a plain float as a get gives it: made safe, times the divisor.
[[gnu::always_inline]] inline float qelPlainValue(float stored, const qelParamRow& row) {
  const float v = qelSafeFloat(stored);
  return row.divisor == 1.0f ? v : v * row.divisor;
}

// A word of the record as a get gives it back, by its row's form: a switch as a bool, an int
// row's word as the int (where intValue is given), a float made safe and in the knob's form
// (a row kept by the model's own rule gives nothing).
[[gnu::always_inline]] inline void qelParamValue(uint32_t word, const qelParamRow& row, float* value, int32_t* intValue,
                                                 bool* on) {
  if (row.store == qelParamStore::kByModel) return;
  if (row.store == qelParamStore::kInt) {
    if (intValue != nullptr) std::memcpy(intValue, &word, 4);
    return;
  }
  if (row.isSwitch) {
    int32_t w;
    std::memcpy(&w, &word, 4);
    *on = row.store == qelParamStore::kZeroWhenOn ? w == 0 : qelIsOn(w);
    return;
  }
  float stored;
  std::memcpy(&stored, &word, 4);
  *value = row.store == qelParamStore::kHundredMinus ? 100.0f - qelSafeFloat(stored)
           : row.store == qelParamStore::kScaled     ? qelSafeFloat(stored) / row.divisor
                                                     : qelPlainValue(stored, row);
}

// Reads a parameter back (qelParamValue; an int row gives nothing here). Inlined wherever it
// is called: every get of a knob reads through it.
[[gnu::always_inline]] inline void qelReadParam(const void* record, const qelParamRow& row, int channel, float* value,
                                                int32_t* intValue, bool* on) {
  const auto* at = static_cast<const unsigned char*>(record) + row.offset[channel];
  if (row.store == qelParamStore::kPlain && !row.isSwitch) [[likely]] {  // most knobs
    float stored;
    std::memcpy(&stored, at, 4);
    *value = qelPlainValue(stored, row);
    return;
  }
  if (row.store == qelParamStore::kByModel) return;
  uint32_t word;
  std::memcpy(&word, at, 4);
  qelParamValue(word, row, value, intValue, on);
}
[[gnu::always_inline]] inline void qelReadParam(const void* record, const qelParamRow& row, int channel, float* value,
                                                bool* on) {
  qelReadParam(record, row, channel, value, nullptr, on);
}

// The same for tables with int rows: an int row takes and gives the int argument.
[[gnu::always_inline]] inline void qelStoreParam(void* record, const qelParamRow& row, int channel, float value,
                                                 int32_t intValue, bool on) {
  if (row.store == qelParamStore::kInt) [[unlikely]]
    std::memcpy(static_cast<unsigned char*>(record) + row.offset[channel], &intValue, 4);
  else
    qelStoreParam(record, row, channel, value, on);
}

// Writes the default each row describes (.startsAt) into the record as a set of it would
// store it; channel selects the place of a row kept once per channel. With switches, only
// the switch rows; without, only the others (a model writes its switches first when they
// select the channel). A row without a default, or kept by the model's own rule, is left
// to the model's writer.
inline void qelWriteParamDefaults(void* record, std::span<const qelParamRow> rows, int channel, bool switches) {
  for (const qelParamRow& row : rows) {
    const float d = row.look.fDefault;
    if (row.isSwitch != switches || std::isnan(d) || row.store == qelParamStore::kByModel) continue;
    qelStoreParam(record, row, channel, d, static_cast<int32_t>(d), d != 0.0f);
  }
}

// Every default of a table whose rows keep one place each: the switches, then the others.
inline void qelWriteRowDefaults(void* record, std::span<const qelParamRow> rows) {
  qelWriteParamDefaults(record, rows, 0, true);
  qelWriteParamDefaults(record, rows, 0, false);
}

// True when one of rows keeps its value in row's first place.
inline bool qelKeepsPlace(std::span<const qelParamRow> rows, const qelParamRow& row) {
  for (const qelParamRow& r : rows)
    if (r.offset[0] == row.offset[0]) return true;
  return false;
}

// The knobs' defaults in a record the models of a line share: each of the line's rows (which
// name every knob the record keeps) that the model's rows leave out and keep() admits, then
// the model's own rows, so a model's knob starts where its own row says and the record's
// other knobs where the line's rows say.
template <typename Keep>
void qelWriteLineRowDefaults(void* record, std::span<const qelParamRow> line, std::span<const qelParamRow> model,
                             Keep keep) {
  for (const qelParamRow& row : line)
    if (!qelKeepsPlace(model, row) && keep(row)) qelWriteRowDefaults(record, {&row, 1});
  qelWriteRowDefaults(record, model);
}
