// A defaults writer takes every knob's start from its row: handed rows whose starts lie
// elsewhere, the record it writes follows them. A field the writer also writes by hand
// beside its row keeps the hand value and fails here, even while the two values agree
// (then KnobDescription.* and ModuleReset.* cannot tell).

#include "engine/qelParamCodes.h"
#include "modules/equaliser/eq8.h"
#include "modules/equaliser/fx_01.h"
#include "modules/equaliser/fx_gr8.h"
#include "modules/pedals/ped_screamer.h"
#include "modules/qelModuleParamTables.h"
#include "modules/qelParamTable.h"
#include "modules/utility/utl_multi_tuner.h"
#include "modules/utility/utl_tuner.h"
#include "modules/vsthost/vsthost.h"
#include "support/qelTestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

// A start other than the row's inside its range: a switch turned over, a knob at the far
// end of its range from its start.
qelParamRow movedStart(const qelParamRow& row) {
  if (row.isSwitch) return row.startsOn(row.look.fDefault == 0.0f);
  const qelParamDescription d = qelDescribeParam(row);
  return row.startsAt(row.look.fDefault != d.fMax ? d.fMax : d.fMin);
}

// The rows the record keeps, with a start, that the writer is expected to take.
bool writerTakes(const qelParamRow& row) {
  return !std::isnan(row.look.fDefault) && row.store != qelParamStore::kByModel;
}

// The model answering the rows it is handed instead of its own once moveStarts() has run.
template <typename M>
class MovedStarts : public M {
 public:
  using M::M;
  // Moves the start of every row the writer takes; returns how many.
  size_t moveStarts() {
    std::vector<qelParamRow> rows(M::paramRows().begin(), M::paramRows().end());
    size_t moved = 0;
    for (qelParamRow& row : rows)
      if (writerTakes(row)) {
        row = movedStart(row);
        ++moved;
      }
    m_rows = std::move(rows);
    return moved;
  }
  std::span<const qelParamRow> rows() const { return paramRows(); }

 protected:
  std::span<const qelParamRow> paramRows() const override {
    return m_rows.empty() ? M::paramRows() : std::span<const qelParamRow>(m_rows);
  }

 private:
  std::vector<qelParamRow> m_rows;
};

template <typename M>
void expectTheWriterFollowsItsRows(const std::string& type) {
  qelTestEngine engine;
  MovedStarts<M> m(engine);
  ASSERT_GT(m.moveStarts(), 0u) << type;
  ASSERT_EQ(m.OnSetPreset(nullptr, 0), 1);
  for (const qelParamRow& row : m.rows()) {
    if (!writerTakes(row)) continue;
    float value = -12345.0f;
    int32_t intValue = -12345;
    bool on = !(row.look.fDefault != 0.0f);
    m.OnGetValue(row.code, &value, &intValue, &on);
    if (row.isSwitch)
      EXPECT_EQ(on, row.look.fDefault != 0.0f) << type << " code " << row.code << " written by hand";
    else if (row.store == qelParamStore::kInt)
      EXPECT_EQ(static_cast<float>(intValue), row.look.fDefault) << type << " code " << row.code << " written by hand";
    else
      EXPECT_FLOAT_EQ(value, row.look.fDefault) << type << " code " << row.code << " written by hand";
  }
}

template <typename T, int P>
void expectEveryNamedWriterFollowsItsRows() {
  expectTheWriterFollowsItsRows<vsthost<T, P>>("vsthost");
  expectTheWriterFollowsItsRows<utl_tuner<T, P>>("utl_tuner");
  expectTheWriterFollowsItsRows<utl_multi_tuner<T, P>>("utl_multi_tuner");
  expectTheWriterFollowsItsRows<fx_gr8<T, P>>("fx_gr8");
  expectTheWriterFollowsItsRows<fx_01<T, P>>("fx_01");
  expectTheWriterFollowsItsRows<eq8<T, P>>("eq8");
  expectTheWriterFollowsItsRows<ped_screamer<T, P>>("ped_screamer");
}

TEST(RowDefaultsWriter, EveryKnobStartsWhereItsRowSays) {
  expectEveryNamedWriterFollowsItsRows<float, 0>();
  expectEveryNamedWriterFollowsItsRows<double, 1>();
}

}  // namespace
