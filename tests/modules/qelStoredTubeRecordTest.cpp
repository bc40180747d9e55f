// A tube record inside a module's record is set by the tube editor alone: whatever a
// damaged or foreign bank holds in it, the record keeps the bytes it was given through a
// prepare.

#include "dsp/tube/qelTubeStageParams.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelModulePresetHeader.h"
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

size_t fieldAt(Field f) {
  static const qelTubeStageParams probe{};
  return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(probe.*f)) -
                             reinterpret_cast<const unsigned char*>(&probe));
}

class StoredTubeRecord : public qelEveryTypeTest {};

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
    {&qelTubeStageParams::fDynBiasAmount, 5.0f}, {&qelTubeStageParams::fBiasShiftHz, 0.5f},
    {&qelTubeStageParams::fTrebleBoost, -1.0f},  {&qelTubeStageParams::fHeadroomDb, 40.0f},
    {&qelTubeStageParams::fAttenuationDb, 6.0f}, {&qelTubeStageParams::fCouplingHz, 0.25f},
    {&qelTubeStageParams::fBiasClass, 1.5f},     {&qelTubeStageParams::fBiasVolt, 80.0f},
    {&qelTubeStageParams::fBiasAdjust, -11.0f},  {&qelTubeStageParams::fRk, 1.0e30f},
    {&qelTubeStageParams::fCk, 1.0e6f},          {&qelTubeStageParams::fRp, 1.0e10f},
    {&qelTubeStageParams::fRg, 5000.0f},         {&qelTubeStageParams::fSupplyVolt, 0.0f},
};
const Stored kRepaired[] = {
    {&qelTubeStageParams::fBiasShiftHz, 0.0f},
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
    for (const std::span<const Stored> values : {std::span<const Stored>(kBeyond), std::span<const Stored>(kRepaired)}) {
      expectKeptAsStored<float, 0>(type, tubes, values);
      expectKeptAsStored<double, 1>(type, tubes, values);
    }
  }
  for (const char* name : {"utl_tube", "power_01", "compressor_tube", "amp_brennixLorimer", "power_brennixDuskan"})
    EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name << ": no tube record found";
}

}  // namespace
