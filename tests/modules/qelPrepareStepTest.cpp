// The prepare step of every shipped type sets nothing: a record stored far beyond every
// control plays held, yet after the prepare every knob's field gives back the bytes it was
// given, and no change to the chain is marked (a prepare follows every program load and device
// change; the chain file is written only when something changed).

#include "framework/qelChainChanges.h"
#include "modules/qelModuleParamTables.h"
#include "modules/qelParamTable.h"
#include "qelEveryTypeTest.h"
#include "qelStoredRecordKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

// The type's default record with every float slot set to v.
std::vector<uint8_t> everyFloatAt(const MODULE_CORE_INFO& type, float v) {
  std::vector<uint8_t> record = qelDefaultRecord(type);
  for (size_t at = 0; at + 4 <= record.size(); at += 4)
    if (qelSlotHoldsAFloat(record, at)) record = qelRecordWith(record, at, v);
  return record;
}

template <typename T, int P>
void expectPrepareSetsNothing(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record, const char* what) {
  qelSuiteRunner<T, P> r(type, kQelStoredRate);
  r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size()));
  const uint64_t changes = qelChainChanges::count();
  r.module->prepare();
  EXPECT_EQ(qelChainChanges::count(), changes) << type.sname << " " << what << ": the prepare marked a chain change";
  // Every field a row keeps gives back its stored bytes. (The model's own steps may write
  // the fields no row describes: a supply's dry factor into its tube records, a repair.)
  const std::vector<uint8_t> after = r.module->OnGetPreset();
  ASSERT_EQ(after.size(), record.size());
  for (const qelParamRow& row : qelParamTableOf(type.sname)) {
    if (row.store == qelParamStore::kByModel) continue;
    for (const int32_t at : row.offset) {
      if (at < 0 || static_cast<size_t>(at) + 4 > record.size()) continue;
      EXPECT_EQ(std::memcmp(record.data() + at, after.data() + at, 4), 0)
          << type.sname << " " << what << ": code " << row.code << " at offset " << at << " stored "
          << qelFloatIn(record, at) << ", after the prepare " << qelFloatIn(after, at);
    }
  }
  r.module->unprepare();
}

class PrepareStep : public qelEveryTypeTest {};

TEST_P(PrepareStep, KeepsTheStoredRecordAndMarksNoChange) {
  const MODULE_CORE_INFO& type = GetParam();
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
  };
  const Case cases[] = {
      {"as its defaults", qelDefaultRecord(type)},
      {"with every float far above", everyFloatAt(type, 1e9f)},
      {"with every float far below", everyFloatAt(type, -1e9f)},
  };
  for (const Case& c : cases) {
    expectPrepareSetsNothing<float, 0>(type, c.record, c.what);
    expectPrepareSetsNothing<double, 1>(type, c.record, c.what);
  }
}

// A knob set to its default stores that knob alone: the actions a set runs (a drive that
// lowers the volume, a channel's knobs applied again) reach the other fields' held values
// without storing them, so every other knob's field keeps what was stored beyond its range.
template <typename T, int P>
void expectASetStoresItsKnobAlone(const MODULE_CORE_INFO& type, const std::vector<uint8_t>& record) {
  qelSuiteRunner<T, P> r(type, kQelStoredRate);
  r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size()));
  r.module->prepare();
  const std::span<const qelParamRow> rows = qelParamTableOf(type.sname);
  for (const qelParamRow& set : rows) {
    if (set.isSwitch || set.store != qelParamStore::kPlain || std::isnan(set.look.fDefault)) continue;
    r.module->OnSetPreset(record.data(), static_cast<int32_t>(record.size()));
    r.module->setFloat(set.code, set.look.fDefault);
    const std::vector<uint8_t> after = r.module->OnGetPreset();
    for (const qelParamRow& other : rows) {
      if (other.isSwitch || other.store == qelParamStore::kByModel) continue;
      for (const int32_t at : other.offset) {
        if (at < 0 || static_cast<size_t>(at) + 4 > record.size() || at == set.offset[0] || at == set.offset[1]) continue;
        EXPECT_EQ(std::memcmp(record.data() + at, after.data() + at, 4), 0)
            << type.sname << " (" << qelEngineName(P) << "): setting code " << set.code << " rewrote code " << other.code
            << " at offset " << at << ": stored " << qelFloatIn(record, at) << ", now " << qelFloatIn(after, at);
      }
    }
  }
  r.module->unprepare();
}

class KnobSet : public qelEveryTypeTest {};

TEST_P(KnobSet, StoresItsKnobAlone) {
  const MODULE_CORE_INFO& type = GetParam();
  for (const float v : {1e9f, -1e9f}) {
    const std::vector<uint8_t> record = everyFloatAt(type, v);
    expectASetStoresItsKnobAlone<float, 0>(type, record);
    expectASetStoresItsKnobAlone<double, 1>(type, record);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, PrepareStep, ::testing::ValuesIn(qelShippedModuleTypes()), qelSuiteTypeLabel);
INSTANTIATE_TEST_SUITE_P(EveryType, KnobSet, ::testing::ValuesIn(qelShippedModuleTypes()), qelSuiteTypeLabel);

}  // namespace
