// A defaults writer takes every knob's start from its row: handed rows whose starts lie
// elsewhere, the record it writes follows them. A field the writer also writes by hand
// beside its row keeps the hand value and fails here, even while the two values agree
// (then KnobDescription.* and ModuleReset.* cannot tell). Every registered type is run,
// so a new module's writer is held to its rows by its registration alone; the lines that
// share one record (Tarn, Duskan, Lorimer) with the rows their model hands the line's writer.

#include "qelEveryTypeTest.h"
#include "qelModuleSuiteKit.h"
#include "modules/qelModuleParamTables.h"
#include "modules/qelParamTable.h"
#include "modules/qelcParamRowModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

// A start other than the row's inside its range: a switch turned over, a knob at the far
// end of its range from its start (the middle of the range for a row whose set keeps a
// floor, which the far end could lie under).
qelParamRow movedStart(const qelParamRow& row) {
  if (row.isSwitch) return row.startsOn(row.look.fDefault == 0.0f);
  const qelParamDescription d = qelDescribeParam(row);
  if (!std::isnan(row.look.fStoredFloor)) return row.startsAt(0.5f * (d.fMin + d.fMax));
  return row.startsAt(row.look.fDefault != d.fMax ? d.fMax : d.fMin);
}

// The rows with a start that the writer is expected to take: those the record keeps, and
// a row kept by the model's own rule in one place that is the only row of it (the wah's Amount;
// a second form of another row's field, as the screamer's bass knob over its dB, takes its
// start from that row, and the selector rows without a place of their own are the model's).
bool writerTakes(const qelParamRow& row, std::span<const qelParamRow> rows) {
  if (std::isnan(row.look.fDefault)) return false;
  if (row.store != qelParamStore::kByModel) return true;
  if (row.offset[0] != row.offset[1]) return false;  // a place per channel the model's rule picks
  for (const qelParamRow& other : rows)
    if (&other != &row && other.offset[0] == row.offset[0]) return false;
  return true;
}

// The rows of a module with the start of row i moved.
std::vector<qelParamRow> withMovedStart(std::span<const qelParamRow> own, size_t i) {
  std::vector<qelParamRow> rows(own.begin(), own.end());
  rows[i] = movedStart(own[i]);
  return rows;
}

// One start is moved at a time, so the others stay where they select the place the row
// describes (a default channel switch, the wah's default mode). The module is its type's,
// made by the registered factory, and answers from the moved rows once it is handed them.
template <typename T, int P>
void expectTheWriterFollowsItsRows(const MODULE_CORE_INFO& type) {
  const std::string name = type.sname;
  qelSuiteRunner<T, P> fresh(type, 44100.0f);
  const auto* model = dynamic_cast<const qelcParamRowModel<T, P>*>(fresh.module.get());
  ASSERT_NE(model, nullptr) << name << " is not built on the model frame: its writer cannot be handed rows";
  const std::span<const qelParamRow> own = model->paramRows();
  size_t moved = 0;
  for (size_t i = 0; i < own.size(); ++i) {
    if (!writerTakes(own[i], own)) continue;
    ++moved;
    qelSuiteRunner<T, P> r(type, 44100.0f);
    const std::vector<qelParamRow> rows = withMovedStart(own, i);
    dynamic_cast<qelcParamRowModel<T, P>&>(*r.module).answerFromRows(rows);
    ASSERT_EQ(r.module->OnSetPreset(nullptr, 0), 1);
    const qelParamRow& row = rows[i];
    float value = -12345.0f;
    int32_t intValue = -12345;
    bool on = !(row.look.fDefault != 0.0f);
    r.module->OnGetValue(row.code, &value, &intValue, &on);
    if (row.isSwitch)
      EXPECT_EQ(on, row.look.fDefault != 0.0f) << name << " code " << row.code << " written by hand";
    else if (row.store == qelParamStore::kInt)
      EXPECT_EQ(static_cast<float>(intValue), row.look.fDefault) << name << " code " << row.code << " written by hand";
    else
      EXPECT_FLOAT_EQ(value, row.look.fDefault) << name << " code " << row.code << " written by hand";
  }
  EXPECT_TRUE(own.empty() || moved > 0) << name << ": a table without a start the writer takes";
}

class RowDefaultsWriter : public qelEveryTypeTest {};

TEST_P(RowDefaultsWriter, EveryKnobStartsWhereItsRowSays) {
  expectTheWriterFollowsItsRows<float, 0>(GetParam());
  expectTheWriterFollowsItsRows<double, 1>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllTypes, RowDefaultsWriter, ::testing::ValuesIn(qelSuiteModuleTypes()), qelSuiteTypeLabel);

}  // namespace
