// A filter record inside a module's record is set by the Tweak filter editor alone: whatever
// a damaged or foreign bank holds in it, the filter sounds as the editor's range ends, the
// level's silence stays silence, and the record keeps the bytes it was given. The records
// are those each type's description names (qelHeldRecords.h); every record a Tweak filter
// page edits is among them.

#include "dsp/filter/qelFilterSettings.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelNumeric.h"
#include "modules/ambience/qelFx02State.h"
#include "modules/ambience/qelReverb2State.h"
#include "modules/ambience/qelTankHead.h"
#include "modules/kesh/qelKeshParams.h"
#include "modules/qelHeldControl.h"
#include "modules/qelHeldRecords.h"
#include "modules/qelModuleParamTables.h"
#include "modules/qelPreparedParams.h"
#include "modules/stages/qelSignalIOSettings.h"
#include "qelEveryTypeTest.h"
#include "qelStoredRecordKit.h"
#include "support/qelTweakPageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct HeldCase {
  qelFilterSettings stored;
  qelFilterSettings held;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
  *os << "stored {" << c.stored.frequency << ", " << c.stored.gain << ", " << c.stored.Q << ", " << c.stored.level
      << "}";
}

// A filter record as the rows' prepared set holds it where a description names it.
qelFilterSettings heldAs(qelHeldRecordKind kind, const qelFilterSettings& stored) {
  const qelHeldRecord described[] = {qelHeldRecordsAt(kind, 0)};
  qelFilterSettings view = stored;
  qelPreparedParams({}, "filter_record_test", described).hold(&view, sizeof view, 0);
  return view;
}

TEST(HeldFilterRecord, EachFieldTakesTheEditorsRangeEnd) {
  const HeldCase cases[] = {
      {{440.0f, 6.0f, 0.7f, -3.0f, 1}, {440.0f, 6.0f, 0.7f, -3.0f, 1}},
      {{1.0f, -32.0f, 0.1f, 32.0f, 2}, {1.0f, -32.0f, 0.1f, 32.0f, 2}},
      {{0.25f, -40.0f, 0.01f, -40.0f, 3}, {1.0f, -32.0f, 0.1f, -32.0f, 3}},
      {{30000.0f, 40.0f, 50.0f, 40.0f, 4}, {20000.0f, 32.0f, 10.0f, 32.0f, 4}},
      {{-1e30f, -1e30f, -1e30f, -1e30f, 5}, {1.0f, -32.0f, 0.1f, -32.0f, 5}},
      {{1e30f, 1e30f, 1e30f, 1e30f, 6}, {20000.0f, 32.0f, 10.0f, 32.0f, 6}},
      // A number that is none reads as the safe 0.5 (qelSafeFloat), then held.
      {{kNaN, kNaN, kNaN, kNaN, 7}, {1.0f, 0.5f, 0.5f, 0.5f, 7}},
      // The silence value is a level no slider gives and stays silence.
      {{1000.0f, 0.0f, 1.0f, QEL_DB_SILENCE, 1}, {1000.0f, 0.0f, 1.0f, QEL_DB_SILENCE, 1}},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c));
    const qelFilterSettings h = heldAs(qelHeldRecordKind::kFilter, c.stored);
    EXPECT_EQ(h.frequency, c.held.frequency);
    EXPECT_EQ(h.gain, c.held.gain);
    EXPECT_EQ(h.Q, c.held.Q);
    EXPECT_EQ(h.level, c.held.level);
    EXPECT_EQ(h.type, c.stored.type);
    // A filter whose other fields are knobs: its level alone, the rest as stored.
    const qelFilterSettings l = heldAs(qelHeldRecordKind::kFilterLevel, c.stored);
    EXPECT_EQ(std::bit_cast<uint32_t>(l.frequency), std::bit_cast<uint32_t>(c.stored.frequency));
    EXPECT_EQ(std::bit_cast<uint32_t>(l.gain), std::bit_cast<uint32_t>(c.stored.gain));
    EXPECT_EQ(std::bit_cast<uint32_t>(l.Q), std::bit_cast<uint32_t>(c.stored.Q));
    EXPECT_EQ(l.level, c.held.level);
    EXPECT_EQ(l.type, c.stored.type);
  }
}

// A run of records is held record by record; a field running past the view is left alone.
TEST(HeldFilterRecord, ARunIsHeldRecordByRecordWithinTheView) {
  qelFilterSettingsSlot slots[3] = {};
  for (qelFilterSettingsSlot& s : slots) s.settings = {1e30f, 1e30f, 1e30f, 1e30f, 4};
  std::memset(slots[1].reserved, 0xff, sizeof slots[1].reserved);
  const qelHeldRecord described[] = {qelFilterRecordAt(0, 3, sizeof(qelFilterSettingsSlot))};
  qelPreparedParams({}, "filter_record_test", described).hold(slots, 2 * sizeof(qelFilterSettingsSlot) + 2, 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(slots[k].settings.frequency, 20000.0f) << k;
    EXPECT_EQ(slots[k].settings.level, 32.0f) << k;
  }
  EXPECT_EQ(slots[2].settings.frequency, 1e30f) << "the record past the view";
  EXPECT_TRUE(std::all_of(std::begin(slots[1].reserved), std::end(slots[1].reserved), [](uint8_t b) { return b == 0xff; }));
}

// What else a type's record needs for its filters to be heard (a switch on, a depth or an
// echo turned up).
struct Word {
  size_t at = 0;  // 0: none
  uint32_t bits = 0;
};
constexpr Word on(size_t at) { return {at, static_cast<uint32_t>(QEL_SWITCH_ON)}; }
constexpr Word value(size_t at, float v) { return {at, std::bit_cast<uint32_t>(v)}; }

struct Heard {
  const char* type;
  Word words[2] = {};
};

constexpr size_t kKeshIO = offsetof(qelKeshParams, signalIO);

const Heard kHeard[] = {
    {"fx_02", {value(offsetof(qelFx02State, echoAmount), 0.0f), value(offsetof(qelFx02State, echoTime), 20.0f)}},
    {"reverb_2", {value(offsetof(qelReverb2State, head) + offsetof(qelTankHead, predelay), 0.0f)}},
    {"amp_brennixKesh",
     {on(kKeshIO + offsetof(qelSignalIOSettings, inputOn)),
      on(kKeshIO + offsetof(qelSignalIOSettings, outputOn) + sizeof(int32_t))}},
};

// A filter record a type's description names, at its place in the type's record.
struct FilterPlace {
  const MODULE_CORE_INFO* type;
  size_t at;
};

void PrintTo(const FilterPlace& p, std::ostream* os) { *os << p.type->sname << " filter record at " << p.at; }

std::vector<FilterPlace> describedFilters(const MODULE_CORE_INFO& type, bool levelsToo) {
  std::vector<FilterPlace> places;
  for (const qelHeldRecord& r : qelHeldRecordsOf(type.sname))
    if (r.kind == qelHeldRecordKind::kFilter || (levelsToo && r.kind == qelHeldRecordKind::kFilterLevel))
      for (int32_t k = 0; k < r.count; ++k) places.push_back({&type, static_cast<size_t>(r.at(k))});
  return places;
}

// One field of a filter record, a stored value beyond the editor's range on either side,
// and the end it is to sound as.
struct Beyond {
  const char* field;
  size_t at;
  float stored;
  float end;
};

constexpr qelControlRange kHz = kQelFilterEditorFrequencyRange;
constexpr qelControlRange kGain = kQelFilterEditorGainRange;
constexpr qelControlRange kQ = kQelFilterEditorQRange;
constexpr size_t kFrequencyAt = offsetof(qelFilterSettings, frequency);
constexpr size_t kGainAt = offsetof(qelFilterSettings, gain);
constexpr size_t kQAt = offsetof(qelFilterSettings, Q);
constexpr size_t kLevelAt = offsetof(qelFilterSettings, level);

const Beyond kBeyond[] = {
    {"frequency", kFrequencyAt, 0.25f, kHz.lo},   {"frequency", kFrequencyAt, -1e9f, kHz.lo},
    {"frequency", kFrequencyAt, 30000.0f, kHz.hi}, {"frequency", kFrequencyAt, 1e30f, kHz.hi},
    {"gain", kGainAt, -1e9f, kGain.lo},           {"gain", kGainAt, 1e30f, kGain.hi},
    {"Q", kQAt, 0.01f, kQ.lo},                    {"Q", kQAt, -1e9f, kQ.lo},
    {"Q", kQAt, 50.0f, kQ.hi},                    {"Q", kQAt, 1e30f, kQ.hi},
    {"level", kLevelAt, -1e9f, kGain.lo},         {"level", kLevelAt, 1e30f, kGain.hi},
};

constexpr int32_t kFrames = 4096;

class StoredFilterRecord : public qelEveryTypeTest {};

// The type's default record with what its filters need to be heard.
std::vector<uint8_t> recordWithFiltersOn(const MODULE_CORE_INFO& type) {
  std::vector<uint8_t> record = qelDefaultRecord(type);
  for (const Heard& h : kHeard)
    if (std::string(h.type) == type.sname)
      for (const Word& w : h.words)
        if (w.at != 0) std::memcpy(record.data() + w.at, &w.bits, sizeof w.bits);
  return record;
}

template <typename T, int P>
void expectSoundsAsTheEnd(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record, const FilterPlace& p,
                          const Beyond& b) {
  const size_t at = p.at + b.at;
  const qelSuiteSignal<T> beyond = qelPlayRecord<T, P>(type, qelRecordWith(record, at, b.stored), kFrames);
  const qelSuiteSignal<T> end = qelPlayRecord<T, P>(type, qelRecordWith(record, at, b.end), kFrames);
  EXPECT_TRUE(beyond == end) << qelEngineName(P) << ": the " << b.field << " stored as " << b.stored
                             << " does not sound as " << b.end;
}

// Every described filter record that runs in the type's record (its corner moved to the
// range's end is heard) sounds as the editor's ends; the types known to run one are among them.
TEST_F(StoredFilterRecord, AFieldBeyondTheEditorsRangeSoundsAsItsEnd) {
  std::vector<std::string> heard;
  for (const MODULE_CORE_INFO& type : qelShippedModuleTypes()) {
    const std::vector<FilterPlace> places = describedFilters(type, false);
    if (places.empty()) continue;
    const std::vector<uint8_t> record = recordWithFiltersOn(type);
    const qelSuiteSignal<float> plain = qelPlayRecord<float, 0>(type, record, kFrames);
    for (const FilterPlace& p : places) {
      SCOPED_TRACE(::testing::PrintToString(p));
      ASSERT_LE(p.at + sizeof(qelFilterSettings), record.size());
      const qelSuiteSignal<float> moved = qelPlayRecord<float, 0>(type, qelRecordWith(record, p.at + kFrequencyAt, kHz.hi), kFrames);
      if (plain == moved) continue;  // no filter runs from this record here
      if (std::find(heard.begin(), heard.end(), type.sname) == heard.end()) heard.push_back(type.sname);
      for (const Beyond& b : kBeyond) {
        expectSoundsAsTheEnd<float, 0>(type, record, p, b);
        expectSoundsAsTheEnd<double, 1>(type, record, p, b);
      }
    }
  }
  for (const char* name : {"delay2", "fx_02", "reverb_2", "power_01", "chorus", "fx_volume", "fx_03",
                           "ped_guvnor", "fx_gr8", "amp_brennixKesh"})
    EXPECT_NE(std::find(heard.begin(), heard.end(), name), heard.end()) << name << ": no described filter record runs";
}

TEST_F(StoredFilterRecord, TheRecordKeepsWhatItWasGiven) {
  for (const MODULE_CORE_INFO& type : qelShippedModuleTypes())
    for (const FilterPlace& p : describedFilters(type, false)) {
      SCOPED_TRACE(::testing::PrintToString(p));
      std::vector<uint8_t> record = recordWithFiltersOn(type);
      for (const Beyond& b : {kBeyond[3], kBeyond[9]}) record = qelRecordWith(record, p.at + b.at, b.stored);
      qelSuiteRunner<float, 0> r(type, kQelStoredRate);
      ASSERT_EQ(r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size())), 1);
      r.module->prepare();
      const std::vector<uint8_t> out = r.module->OnGetPreset();
      EXPECT_EQ(qelFloatIn(out, p.at + kFrequencyAt), 1e30f);
      EXPECT_EQ(qelFloatIn(out, p.at + kQAt), 1e30f);
    }
}

// The places of the filter records a type's Tweak pages edit (a filter page's record, a
// signal page's six), found as the tube pages' are: a mark written through the page into the
// record's type word shows where the record stores it.
std::vector<size_t> filterPagesOf(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<float, 0> r(type, kQelStoredRate);
  qelTweakPageRecorder pages;
  r.module->addTweakPages(&pages);
  std::vector<int32_t> marks;
  auto mark = [&marks](qelFilterSettings& s) {
    marks.push_back(0x5a170000 + static_cast<int32_t>(marks.size()));
    s.type = marks.back();
  };
  for (const qelRecordedTweakPage& p : pages.pages) {
    if (p.object == nullptr) continue;
    if (p.kind == TWEAK_PAGE_FILTER_F) mark(*static_cast<qelFilterSettings*>(p.object));
    if (p.kind == TWEAK_PAGE_SIGNAL_IO) {
      auto* io = static_cast<qelSignalIOSettings*>(p.object);
      for (int k = 0; k < 3; ++k) mark(io->inputSection[k].settings), mark(io->outputSection[k].settings);
    }
  }
  const std::vector<uint8_t> record = r.module->OnGetPreset();
  std::vector<size_t> places;
  for (const int32_t m : marks)
    for (size_t at = offsetof(qelFilterSettings, type); at + 4 <= record.size(); at += 4)
      if (qelWordIn(record, at) == m) places.push_back(at - offsetof(qelFilterSettings, type));
  EXPECT_EQ(places.size(), marks.size()) << type.sname << ": a filter page's record lies outside the module's record";
  return places;
}

// The types known to have filter pages are among those found.
TEST_F(StoredFilterRecord, EveryRecordAFilterPageEditsIsDescribed) {
  std::vector<std::string> found;
  for (const MODULE_CORE_INFO& type : qelShippedModuleTypes()) {
    const std::vector<FilterPlace> described = describedFilters(type, true);
    const std::vector<size_t> pages = filterPagesOf(type);
    if (!pages.empty()) found.push_back(type.sname);
    for (const size_t at : pages)
      EXPECT_TRUE(std::any_of(described.begin(), described.end(), [at](const FilterPlace& p) { return p.at == at; }))
          << type.sname << ": the filter record at " << at << " has a Tweak page and no description";
  }
  for (const char* name : {"delay2", "chorus", "amp_brennixKesh", "power_brennixLorimer"})
    EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name << ": no filter page found";
}

}  // namespace
