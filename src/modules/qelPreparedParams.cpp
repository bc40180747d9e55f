/*
 * Turns a table of parameter rows into ranges, places and a code index once, then uses them to
 * clamp the words of a model's record view. The constructor works in a fixed order: rows give
 * entries and places, the described records add theirs, and only then are the fields filled from
 * the finished places. Afterwards a set is only read; hold changes the view it is given, not the
 * set. Sets prepared at registration live in one process-wide list behind a mutex, found by the
 * table's address, its length and the owner's name.
 */
#include "modules/qelPreparedParams.h"

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/tube/qelTubeStageParams.h"
#include "framework/qelNumeric.h"
#include "modules/qelModuleParamTables.h"
#include "modules/stages/qelTubeRecordHold.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace {

// Dividing or multiplying by a negative divisor swaps a range's ends; sorting them keeps lo the
// smaller.
qelControlRange ordered(float a, float b) { return {std::min(a, b), std::max(a, b)}; }

qelControlRange widened(qelControlRange a, qelControlRange b) { return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)}; }

// The range r of a row's value as the record keeps it (the forms of qelStoreParam).
bool storedForm(const qelParamRow& row, qelControlRange r, qelControlRange* kept) {
  if (row.isSwitch) return false;
  switch (row.store) {
    case qelParamStore::kPlain:
      *kept = row.divisor == 1.0f ? r : ordered(r.lo / row.divisor, r.hi / row.divisor);
      break;
    case qelParamStore::kScaled: *kept = ordered(row.divisor * r.lo, row.divisor * r.hi); break;
    // The complement turns the range round, so the ends change places: 20..100 is kept as 0..80.
    case qelParamStore::kHundredMinus: *kept = {100.0f - r.hi, 100.0f - r.lo}; break;
    case qelParamStore::kReciprocal: {
      // Multiplies by the reciprocal as qelStoreParam does, instead of dividing, so the range's
      // ends round the same way as a stored value.
      const float f = 1.0f / row.divisor;
      *kept = ordered(r.lo * f, r.hi * f);
      break;
    }
    // Int words, kZeroWhenOn and the model's own forms have no float range; kept stays unset, so
    // callers must test the result.
    default: return false;
  }
  if (!std::isnan(row.look.fStoredFloor)) kept->lo = std::max(kept->lo, row.look.fStoredFloor);
  return true;
}

// The null test must come first: a string_view cannot be built from a null pointer.
bool isDb(const qelParamDescription& d) { return d.szUnit != nullptr && std::string_view(d.szUnit) == "dB"; }

}  // namespace

size_t qelHeldRecordSize(qelHeldRecordKind kind) {
  return kind == qelHeldRecordKind::kTube ? sizeof(qelTubeStageParams) : sizeof(qelFilterSettings);
}

// Keeps pointers into rows and a span of records, not copies, so both must outlive the set.
qelPreparedParams::qelPreparedParams(std::span<const qelParamRow> rows, const char* owner,
                                     std::span<const qelHeldRecord> records)
    : m_rows(rows), m_owner(owner != nullptr ? owner : ""), m_records(records) {
  m_entries.reserve(rows.size());
  m_fields.reserve(rows.size());
  for (const qelParamRow& row : rows) {
    Entry e{{0.0f, 0.0f}, {0.0f, 0.0f}, false, false};
    // Added for undescribed rows too, so that m_fields and m_entries share one index, which
    // entryOf relies on.
    m_fields.push_back(Field{&row});
    const qelParamDescription d = qelDescribeParam(row);
    e.described = d.described;
    if (e.described) {
      e.range = {d.fMin, d.fMax};
      e.storedKnown = storedForm(row, e.range, &e.stored);
    }
    m_entries.push_back(e);
    // Switch words and int words (modes, choices) are the model's to read safely.
    if (!e.described || row.isSwitch || row.store == qelParamStore::kByModel ||
        row.store == qelParamStore::kZeroWhenOn || row.store == qelParamStore::kInt)
      continue;
    // The editor's range widens only the hold, while e.range and e.stored stay the knob's. A knob
    // of 0..10 with an editor range of -5..8 is held to -5..10.
    qelControlRange held = e.range;
    if (!std::isnan(row.look.fEditorMin) && !std::isnan(row.look.fEditorMax))
      held = widened(held, {row.look.fEditorMin, row.look.fEditorMax});
    qelControlRange kept;
    if (!storedForm(row, held, &kept)) continue;
    // Only an undivided plain dB value is still in dB in the record, so only there can a word be
    // held as a level.
    const bool level = isDb(d) && row.store == qelParamStore::kPlain && row.divisor == 1.0f;
    // A row with one place names it twice; addPlace merges the repeat.
    for (int32_t place : {row.offset[0], row.offset[1]}) addPlace(place, level ? Kind::kLevel : Kind::kFloat, kept);
  }
  for (const qelHeldRecord& r : records) addRecord(r);
  // A separate pass, since a later row may still widen a place or change its kind.
  for (size_t i = 0; i < m_fields.size(); ++i) {
    Field& f = m_fields[i];
    for (int ch = 0; ch < 2; ++ch) {
      const int32_t at = f.row->offset[ch];
      // The place's hold, whichever row of it made it one: a field is held as the view holds it.
      for (const Place& p : m_places)
        if (p.offset == at) {
          f.kind[ch] = p.kind;
          f.held[ch] = p.range;
        }
      f.inRecord[ch] = at >= 0 && recordCovers(static_cast<size_t>(at));
    }
    // The first row of a code answers it, as a search of the rows finds it.
    for (int32_t c : {f.row->code, f.row->secondCode}) {
      if (c == kQelNoSecondCode) continue;
      // Keeps m_codes sorted for the binary search in field, and a code already present keeps its
      // earlier row.
      const auto at = std::lower_bound(m_codes.begin(), m_codes.end(), c, [](const Code& a, int32_t b) { return a.code < b; });
      if (at == m_codes.end() || at->code != c) m_codes.insert(at, {c, static_cast<int32_t>(i)});
    }
  }
  // Codes within a few thousand of one another (every table's) are found by one look-up.
  if (!m_codes.empty() && static_cast<int64_t>(m_codes.back().code) - m_codes.front().code < kDenseCodes) {
    m_firstCode = m_codes.front().code;
    // One slot per code from first to last, gaps holding -1: codes 100 and 103 give four slots.
    // When the codes lie too far apart the table stays empty and field searches m_codes.
    m_byCode.assign(static_cast<size_t>(m_codes.back().code - m_firstCode + 1), -1);
    for (const Code& c : m_codes) m_byCode[static_cast<size_t>(c.code - m_firstCode)] = c.entry;
  }
}

bool qelPreparedParams::recordCovers(size_t at) const {
  for (const Place& p : m_recordPlaces) {
    const size_t from = static_cast<size_t>(p.offset);
    const size_t to = from + (p.kind == Kind::kTube ? sizeof(qelTubeStageParams) : 4);
    // Overlap of two byte ranges, the word taking four bytes: for a place starting at 12, a word
    // at 8 ends just before it and is not covered, one at 10 is.
    if (at + 4 > from && at < to) return true;
  }
  return false;
}

void qelPreparedParams::addRecord(const qelHeldRecord& r) {
  for (int32_t k = 0; k < r.count; ++k) {
    const int32_t at = r.at(k);
    if (at < 0) continue;
    switch (r.kind) {
      case qelHeldRecordKind::kTube: m_recordPlaces.push_back({at, Kind::kTube, {0.0f, 0.0f}}); break;
      // A full filter record adds frequency, gain and Q, then falls through for its level;
      // kFilterLevel adds the level alone.
      case qelHeldRecordKind::kFilter:
        m_recordPlaces.push_back(
            {at + static_cast<int32_t>(offsetof(qelFilterSettings, frequency)), Kind::kFloat, kQelFilterEditorFrequencyRange});
        m_recordPlaces.push_back({at + static_cast<int32_t>(offsetof(qelFilterSettings, gain)), Kind::kFloat, kQelFilterEditorGainRange});
        m_recordPlaces.push_back({at + static_cast<int32_t>(offsetof(qelFilterSettings, Q)), Kind::kFloat, kQelFilterEditorQRange});
        [[fallthrough]];
      case qelHeldRecordKind::kFilterLevel:
        m_recordPlaces.push_back({at + static_cast<int32_t>(offsetof(qelFilterSettings, level)), Kind::kLevel, kQelFilterEditorGainRange});
        break;
    }
  }
}

void qelPreparedParams::addPlace(int32_t offset, Kind kind, qelControlRange range) {
  if (offset < 0) return;
  for (Place& p : m_places) {
    if (p.offset != offset) continue;
    // Two forms of one place: the wider range; the silence kept only where every form is a level.
    p.range = widened(p.range, range);
    // Once any form is a plain float the place stays one, whatever order the rows come in.
    if (kind != Kind::kLevel) p.kind = kind;
    return;
  }
  m_places.push_back({offset, kind, range});
}

const qelPreparedParams::Entry& qelPreparedParams::entryOf(int32_t code) const {
  if (const Field* f = field(code)) {
    const Entry& e = m_entries[static_cast<size_t>(f - m_fields.data())];
    // Called for its exception, which gives a described code and an undescribed one the same error
    // path as the range look-up.
    if (!e.described) (void)qelControlRangeOf(m_rows, code, m_owner.c_str());  // throws, naming the code
    return e;
  }
  (void)qelRowOf(m_rows, code, m_owner.c_str());  // throws: no row
  throw std::out_of_range(m_owner + ": parameter code " + std::to_string(code) + " has no row");
}

qelControlRange qelPreparedParams::storedRangeOf(int32_t code) const {
  const Entry& e = entryOf(code);
  if (!e.storedKnown)
    throw std::out_of_range(m_owner + ": parameter code " + std::to_string(code) +
                            " is not kept as a plain or scaled value: no stored range to hold it to");
  return e.stored;
}

void qelPreparedParams::holdPlace(unsigned char* bytes, size_t size, size_t at, const Place& p) {
  if (p.kind == Kind::kTube) {
    // A record that would run past the view is skipped whole, never held in part.
    if (at + sizeof(qelTubeStageParams) > size) return;
    qelTubeStageParams r;
    std::memcpy(&r, bytes + at, sizeof r);
    if (qelHoldTubeRecord(r)) std::memcpy(bytes + at, &r, sizeof r);
    return;
  }
  if (at + 4 > size) return;
  float v;
  std::memcpy(&v, bytes + at, 4);
  const float held = p.kind == Kind::kLevel ? qelHeldLevel(v, p.range) : qelHeldControl(v, p.range);
  // Compares bits, not values, so a NaN is judged by its pattern and the view is written only when
  // the hold changed something.
  if (std::memcmp(&held, &v, 4) != 0) std::memcpy(bytes + at, &held, 4);
}

void qelPreparedParams::hold(void* view, size_t size, size_t rowsAt) const {
  auto* bytes = static_cast<unsigned char*>(view);
  for (const Place& p : m_places) holdPlace(bytes, size, rowsAt + static_cast<size_t>(p.offset), p);
  // Records come last, so where a row and a record share a word the record's range decides.
  for (const Place& p : m_recordPlaces) holdPlace(bytes, size, static_cast<size_t>(p.offset), p);
}

namespace {

struct Sets {
  std::mutex lock;
  // Held by pointer so that a set keeps its address when the vector grows; qelRegisteredParamsOf
  // hands that address out beyond the lock.
  std::vector<std::unique_ptr<qelPreparedParams>> all;
};

// Built on first call, so it is ready even for a registration that runs during static
// initialisation.
Sets& sets() {
  static Sets s;
  return s;
}

// Compares the table's address and length, not its rows, so equal copies of a table are different
// sets. The caller must hold the lock.
const qelPreparedParams* findSet(const Sets& s, std::span<const qelParamRow> rows, const char* owner) {
  for (const auto& set : s.all)
    if (set->rows().data() == rows.data() && set->rows().size() == rows.size() && set->owner() == owner) return set.get();
  return nullptr;
}

}  // namespace

const qelPreparedParams* qelRegisteredParamsOf(std::span<const qelParamRow> rows, const char* owner) {
  Sets& s = sets();
  std::lock_guard<std::mutex> held(s.lock);
  return findSet(s, rows, owner != nullptr ? owner : "");
}

// Search and insertion share one lock, so two threads preparing the same table cannot both add it.
void qelPrepareParams(std::span<const qelParamRow> rows, const char* owner, std::span<const qelHeldRecord> records) {
  Sets& s = sets();
  std::lock_guard<std::mutex> held(s.lock);
  if (findSet(s, rows, owner != nullptr ? owner : "") == nullptr)
    s.all.push_back(std::make_unique<qelPreparedParams>(rows, owner, records));
}
