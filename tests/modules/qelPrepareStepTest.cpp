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

#include <cstdint>
#include <cstring>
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

INSTANTIATE_TEST_SUITE_P(EveryType, PrepareStep, ::testing::ValuesIn(qelShippedModuleTypes()), qelSuiteTypeLabel);

}  // namespace
