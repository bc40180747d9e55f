// A tube record inside a module's record is set by the tube editor alone: whatever a
// damaged or foreign bank holds in it, a value the tube stage repairs by its own rule plays
// as that rule gives it, and the record keeps the bytes it was given through a prepare.

#include "dsp/tube/qelTubeStageParams.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelModulePresetHeader.h"
#include "modules/power/power_01State.h"
#include "modules/qelHeldRecords.h"
#include "modules/qelModuleParamTables.h"
#include "modules/utility/qelTubeModuleState.h"
#include "qelEveryTypeTest.h"
#include "qelStoredRecordKit.h"
#include "support/qelTweakPageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using Field = float qelTubeStageParams::*;

// A value the stage's setup repairs, and what it plays as: the stage's bias-shift corner,
// or the tube type's own resistance (type 1 a triode, type 8 a pentode in push-pull).
struct RepairCase {
  const char* what;
  const char* type;
  size_t record;  // the tube record's offset in the module's record
  Field field;
  float stored;
  float playsAs;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.type << ": " << c.what << " stored " << c.stored; }

constexpr size_t kSingle = offsetof(qelTubeModuleState, tubeParams);
constexpr size_t kPentode = offsetof(power_01State, outputStage);
constexpr Field kShift = &qelTubeStageParams::fBiasShiftHz;

const RepairCase kRepairs[] = {
    // The bias shift's corner: finite and at most 0.02 Hz is the stage's 25 Hz.
    {"bias shift, zero", "utl_tube", kSingle, kShift, 0.0f, 25.0f},
    {"bias shift, zero below", "utl_tube", kSingle, kShift, -0.0f, 25.0f},
    {"bias shift, a denormal", "utl_tube", kSingle, kShift, 1.0e-40f, 25.0f},
    {"bias shift, below zero", "utl_tube", kSingle, kShift, -3.0f, 25.0f},
    {"bias shift, 0.02", "utl_tube", kSingle, kShift, 0.02f, 25.0f},
    {"bias shift, far below zero", "power_01", kPentode, kShift, -1.0e30f, 25.0f},
    // Above 0.02 Hz the stage takes it as stored: the editor's range holds it.
    {"bias shift, just above the stage's repair", "utl_tube", kSingle, kShift, 0.021f, 1.0f},
    {"bias shift, 0.5", "utl_tube", kSingle, kShift, 0.5f, 1.0f},
    {"bias shift, beyond", "utl_tube", kSingle, kShift, 1000.0f, 200.0f},
    // A plate load of 0 or less, a cathode or grid resistor below 0: the type's own.
    {"triode plate load, zero", "utl_tube", kSingle, &qelTubeStageParams::fRp, 0.0f, 100.0f},
    {"triode plate load, below zero", "utl_tube", kSingle, &qelTubeStageParams::fRp, -100.0f, 100.0f},
    {"cathode resistor, below zero", "utl_tube", kSingle, &qelTubeStageParams::fRk, -3.0f, 1.0f},
    {"grid resistor, below zero", "utl_tube", kSingle, &qelTubeStageParams::fRg, -5.0f, 68.0f},
    {"pentode impedance, zero", "power_01", kPentode, &qelTubeStageParams::fRp, 0.0f, 1.0f},
    {"pentode impedance, below zero", "power_01", kPentode, &qelTubeStageParams::fRp, -1.0f, 1.0f},
};

size_t fieldAt(Field f) {
  static const qelTubeStageParams probe{};
  return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(probe.*f)) -
                             reinterpret_cast<const unsigned char*>(&probe));
}

constexpr int32_t kFrames = 4096;

template <typename T, int P>
void expectPlaysAs(const MODULE_CORE_INFO& type, const RepairCase& c) {
  const std::vector<uint8_t> record = qelDefaultRecord(type);
  const size_t at = c.record + fieldAt(c.field);
  const qelSuiteSignal<T> stored = qelPlayRecord<T, P>(type, qelRecordWith(record, at, c.stored), kFrames);
  const qelSuiteSignal<T> repaired = qelPlayRecord<T, P>(type, qelRecordWith(record, at, c.playsAs), kFrames);
  EXPECT_TRUE(stored == repaired) << qelEngineName(P) << ": does not play as " << c.playsAs;
}

class StoredTubeRecord : public qelEveryTypeTest {};

TEST_F(StoredTubeRecord, AValueTheStageRepairsPlaysAsItsRepair) {
  for (const RepairCase& c : kRepairs) {
    SCOPED_TRACE(::testing::PrintToString(c));
    const MODULE_CORE_INFO* type = qelSuiteTypeNamed(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    expectPlaysAs<float, 0>(*type, c);
    expectPlaysAs<double, 1>(*type, c);
  }
}

// The places of a type's tube records in its record, found through its tube pages: a mark
// written through each page (as the editor writes) into a word the stage never reads shows
// where the record stores it.
std::vector<size_t> tubeRecordsOf(const MODULE_CORE_INFO& type) {
  qelSuiteRunner<float, 0> r(type, kQelStoredRate);
  qelTweakPageRecorder pages;
  r.module->addTweakPages(&pages);
  std::vector<float> marks;
  for (const qelRecordedTweakPage& p : pages.pages)
    if (p.kind == TWEAK_PAGE_TUBE && p.object != nullptr) {
      marks.push_back(4096.0f + static_cast<float>(marks.size()));
      static_cast<qelTubeStageParams*>(p.object)->fReserved120 = marks.back();
    }
  const std::vector<uint8_t> record = r.module->OnGetPreset();
  std::vector<size_t> places;
  for (const float mark : marks)
    for (size_t at = offsetof(qelTubeStageParams, fReserved120); at + 4 <= record.size(); at += 4)
      if (qelFloatIn(record, at) == mark) places.push_back(at - offsetof(qelTubeStageParams, fReserved120));
  EXPECT_EQ(places.size(), marks.size()) << type.sname << ": a tube page's record lies outside the module's record";
  return places;
}

struct Stored {
  Field field;
  float value;
};

// Every field the guard holds, beyond the editor's range; then the values the stage repairs.
const Stored kBeyond[] = {
    {&qelTubeStageParams::fClipLimit, 0.5f},     {&qelTubeStageParams::fClipSoftness, 2.0f},
    {&qelTubeStageParams::fDynBiasAmount, 5.0f}, {kShift, 0.5f},
    {&qelTubeStageParams::fTrebleBoost, -1.0f},  {&qelTubeStageParams::fHeadroomDb, 40.0f},
    {&qelTubeStageParams::fAttenuationDb, 6.0f}, {&qelTubeStageParams::fCouplingHz, 0.25f},
    {&qelTubeStageParams::fBiasClass, 1.5f},     {&qelTubeStageParams::fBiasVolt, 80.0f},
    {&qelTubeStageParams::fBiasAdjust, -11.0f},  {&qelTubeStageParams::fRk, 1.0e30f},
    {&qelTubeStageParams::fCk, 1.0e6f},          {&qelTubeStageParams::fRp, 1.0e10f},
    {&qelTubeStageParams::fRg, 5000.0f},         {&qelTubeStageParams::fSupplyVolt, 0.0f},
};
const Stored kRepaired[] = {
    {kShift, 0.0f},
    {&qelTubeStageParams::fRk, -3.0f},
    {&qelTubeStageParams::fRp, -100.0f},
    {&qelTubeStageParams::fRg, -68.0f},
};

// The record with every tube record holding the values.
std::vector<uint8_t> recordHolding(std::vector<uint8_t> record, const std::vector<size_t>& tubes,
                                   std::span<const Stored> values) {
  for (const size_t tube : tubes)
    for (const Stored& s : values) record = qelRecordWith(record, tube + fieldAt(s.field), s.value);
  return record;
}

// The module's record as a program store takes it after the record was loaded and prepared.
template <typename T, int P>
std::vector<uint8_t> storedAfterPrepare(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record) {
  qelSuiteRunner<T, P> r(type, kQelStoredRate);
  EXPECT_EQ(r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size())), 1);
  r.module->prepare();
  const std::vector<uint8_t> preset = r.module->getPreset(QEL_MODULE_PRESET_V10);
  return std::vector<uint8_t>(preset.begin() + sizeof(qelModulePresetHeader10), preset.end());
}

// What the prepare sets in the record (a supply's dry factor) is stored as before; every
// other word keeps what it held.
template <typename T, int P>
void expectKeptAsStored(const MODULE_CORE_INFO& type, const std::vector<size_t>& tubes, std::span<const Stored> values) {
  const std::vector<uint8_t> plain = storedAfterPrepare<T, P>(type, qelDefaultRecord(type));
  const std::vector<uint8_t> out = storedAfterPrepare<T, P>(type, recordHolding(qelDefaultRecord(type), tubes, values));
  const std::vector<uint8_t> expected = recordHolding(plain, tubes, values);
  ASSERT_EQ(out.size(), expected.size());
  for (size_t at = 0; at + 4 <= out.size(); at += 4)
    EXPECT_EQ(qelWordIn(out, at), qelWordIn(expected, at))
        << qelEngineName(P) << ": record offset " << at << " stored " << qelFloatIn(expected, at) << ", reads back "
        << qelFloatIn(out, at);
}

// Every type that holds a tube record, found through its tube pages (the types known to hold
// one among them), gives back its records' bytes, each field beyond the editor's range as it
// was stored, in both engines.
TEST_F(StoredTubeRecord, TheRecordKeepsWhatItWasGivenThroughAPrepare) {
  std::vector<std::string> found;
  for (const MODULE_CORE_INFO& type : qelShippedModuleTypes()) {
    const std::vector<size_t> tubes = tubeRecordsOf(type);
    if (tubes.empty()) continue;
    found.push_back(type.sname);
    SCOPED_TRACE(type.sname);
    // Each is described, so the prepared set holds it (qelHeldRecords.h).
    const std::span<const qelHeldRecord> described = qelHeldRecordsOf(type.sname);
    for (const size_t tube : tubes)
      EXPECT_TRUE(std::any_of(described.begin(), described.end(),
                              [tube](const qelHeldRecord& r) {
                                if (r.kind != qelHeldRecordKind::kTube) return false;
                                for (int32_t k = 0; k < r.count; ++k)
                                  if (static_cast<size_t>(r.at(k)) == tube) return true;
                                return false;
                              }))
          << "the tube record at " << tube << " has a tube page and no description";
    for (const std::span<const Stored> values : {std::span<const Stored>(kBeyond), std::span<const Stored>(kRepaired)}) {
      expectKeptAsStored<float, 0>(type, tubes, values);
      expectKeptAsStored<double, 1>(type, tubes, values);
    }
  }
  for (const char* name : {"utl_tube", "power_01", "compressor_tube", "amp_brennixLorimer", "power_brennixDuskan"})
    EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name << ": no tube record found";
}

}  // namespace
