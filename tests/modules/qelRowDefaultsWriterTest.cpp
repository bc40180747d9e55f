// A defaults writer takes every knob's start from its row: handed rows whose starts lie
// elsewhere, the record it writes follows them. A field the writer also writes by hand
// beside its row keeps the hand value and fails here, even while the two values agree
// (then KnobDescription.* and ModuleReset.* cannot tell). Every registered type is run,
// the lines that share one record (Tarn, Duskan, Lorimer) with the rows their model hands
// the line's writer.

#include "engine/qelParamCodes.h"
#include "framework/qelAppPaths.h"
#include "modules/ambience/fx_02.h"
#include "modules/ambience/fx_volume.h"
#include "modules/ambience/reverb_2.h"
#include "modules/cabinet/convolver.h"
#include "modules/cabinet/reverb_3.h"
#include "modules/delay/delay.h"
#include "modules/delay/stereo_delay.h"
#include "modules/duskan/amp_brennixDuskan.h"
#include "modules/duskan/power_brennixDuskan.h"
#include "modules/duskan/pre_brennixDuskan.h"
#include "modules/dynamics/compressor2.h"
#include "modules/dynamics/compressor_tube.h"
#include "modules/dynamics/fx_noisegate.h"
#include "modules/dynamics/qelcSimpleDynamics.h"
#include "modules/equaliser/eq8.h"
#include "modules/equaliser/fx_01.h"
#include "modules/equaliser/fx_gr8.h"
#include "modules/fenmore/amp_brennixFenmore.h"
#include "modules/kesh/amp_brennixKesh.h"
#include "modules/kesh/pre_brennixKesh.h"
#include "modules/lorimer/amp_brennixLorimer.h"
#include "modules/lorimer/power_brennixLorimer.h"
#include "modules/lorimer/pre_brennixLorimer.h"
#include "modules/modulation/chorus.h"
#include "modules/modulation/flanger.h"
#include "modules/modulation/fx_03.h"
#include "modules/modulation/wah.h"
#include "modules/oberlin/amp_brennixOberlin.h"
#include "modules/pedals/ped_guvnor.h"
#include "modules/pedals/ped_screamer.h"
#include "modules/power/power_01.h"
#include "modules/qelModuleParamTables.h"
#include "modules/qelParamTable.h"
#include "modules/tarn/amp_brennixTarn.h"
#include "modules/tarn/power_brennixTarn.h"
#include "modules/tarn/pre_brennixTarn.h"
#include "modules/utility/utl_fanalyzer.h"
#include "modules/utility/utl_levels.h"
#include "modules/utility/utl_multi_tuner.h"
#include "modules/utility/utl_stereo_levels.h"
#include "modules/utility/utl_tonestack.h"
#include "modules/utility/utl_tube.h"
#include "modules/utility/utl_tuner.h"
#include "modules/vsthost/vsthost.h"
#include "qelModuleSuiteKit.h"
#include "support/qelTestEngine.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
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

// The model answering the rows it is handed instead of its own once moveStart() has run.
template <typename M>
class MovedStarts : public M {
 public:
  using M::M;
  // Moves the start of row i of the model's own rows.
  void moveStart(size_t i) {
    const std::span<const qelParamRow> own = M::paramRows();
    m_rows = std::vector<qelParamRow>(own.begin(), own.end());
    m_rows[i] = movedStart(own[i]);
  }
  std::span<const qelParamRow> rows() const { return paramRows(); }

 protected:
  std::span<const qelParamRow> paramRows() const override {
    return m_rows.empty() ? M::paramRows() : std::span<const qelParamRow>(m_rows);
  }

 private:
  std::vector<qelParamRow> m_rows;
};

// The types run, by name.
std::set<std::string>& typesRun() {
  static std::set<std::string> names;
  return names;
}

// One start is moved at a time, so the others stay where they select the place the row
// describes (a default channel switch, the wah's default mode).
template <typename M>
void expectTheWriterFollowsItsRows() {
  qelTestEngine engine;
  const std::string type = MovedStarts<M>(engine).getTypeName();
  typesRun().insert(type);
  const std::span<const qelParamRow> own = MovedStarts<M>(engine).rows();
  size_t moved = 0;
  for (size_t i = 0; i < own.size(); ++i) {
    if (!writerTakes(own[i], own)) continue;
    ++moved;
    MovedStarts<M> m(engine);
    m.moveStart(i);
    ASSERT_EQ(m.OnSetPreset(nullptr, 0), 1);
    const qelParamRow& row = m.rows()[i];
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
  EXPECT_TRUE(own.empty() || moved > 0) << type << ": a table without a start the writer takes";
}

template <typename T, int P>
void expectEveryWriterFollowsItsRows() {
  expectTheWriterFollowsItsRows<convolver<T, P>>();
  expectTheWriterFollowsItsRows<reverb_3<T, P>>();
  expectTheWriterFollowsItsRows<qelDuskanAmplifier<T, P>>();
  expectTheWriterFollowsItsRows<power_brennixDuskan<T, P>>();
  expectTheWriterFollowsItsRows<pre_brennixDuskan<T, P>>();
  expectTheWriterFollowsItsRows<amp_brennixLorimer<T, P>>();
  expectTheWriterFollowsItsRows<power_brennixLorimer<T, P>>();
  expectTheWriterFollowsItsRows<pre_brennixLorimer<T, P>>();
  expectTheWriterFollowsItsRows<amp_brennixOberlin<T, P>>();
  expectTheWriterFollowsItsRows<qelKeshAmplifier<T, P>>();
  expectTheWriterFollowsItsRows<pre_brennixKesh<T, P>>();
  expectTheWriterFollowsItsRows<amp_brennixTarn<T, P>>();
  expectTheWriterFollowsItsRows<pre_brennixTarn<T, P>>();
  expectTheWriterFollowsItsRows<power_brennixTarn<T, P>>();
  expectTheWriterFollowsItsRows<amp_brennixFenmore<T, P>>();
  expectTheWriterFollowsItsRows<power_01<T, P>>();
  expectTheWriterFollowsItsRows<ped_screamer<T, P>>();
  expectTheWriterFollowsItsRows<ped_guvnor<T, P>>();
  expectTheWriterFollowsItsRows<compressor_simple<T, P>>();
  expectTheWriterFollowsItsRows<limiter<T, P>>();
  expectTheWriterFollowsItsRows<fx_noisegate<T, P>>();
  expectTheWriterFollowsItsRows<chorus<T, P>>();
  expectTheWriterFollowsItsRows<flanger<T, P>>();
  expectTheWriterFollowsItsRows<fx_03<T, P>>();
  expectTheWriterFollowsItsRows<wah<T, P>>();
  expectTheWriterFollowsItsRows<delay2<T, P>>();
  expectTheWriterFollowsItsRows<utl_levels<T, P>>();
  expectTheWriterFollowsItsRows<utl_stereo_levels<T, P>>();
  expectTheWriterFollowsItsRows<fx_01<T, P>>();
  expectTheWriterFollowsItsRows<eq8<T, P>>();
  expectTheWriterFollowsItsRows<fx_gr8<T, P>>();
  expectTheWriterFollowsItsRows<compressor2<T, P>>();
  expectTheWriterFollowsItsRows<compressor_tube<T, P>>();
  expectTheWriterFollowsItsRows<stereo_delay<T, P>>();
  expectTheWriterFollowsItsRows<fx_volume<T, P>>();
  expectTheWriterFollowsItsRows<fx_02<T, P>>();
  expectTheWriterFollowsItsRows<reverb_2<T, P>>();
  expectTheWriterFollowsItsRows<utl_tube<T, P>>();
  expectTheWriterFollowsItsRows<vsthost<T, P>>();
  expectTheWriterFollowsItsRows<utl_tonestack<T, P>>();
  expectTheWriterFollowsItsRows<utl_fanalyzer<T, P>>();
  expectTheWriterFollowsItsRows<utl_tuner<T, P>>();
  expectTheWriterFollowsItsRows<utl_multi_tuner<T, P>>();
}

TEST(RowDefaultsWriter, EveryKnobStartsWhereItsRowSays) {
  qelSetInstallationDir(QEL_SOURCE_DIR);
  qelSetDataDir("data");
  qelTestMessagePresenter boxes;  // a module that reports a missing file must not block the run
  expectEveryWriterFollowsItsRows<float, 0>();
  expectEveryWriterFollowsItsRows<double, 1>();
  qelResetAppPaths();
  // Every registered type was run (the suite's own reference module is no product type).
  for (const MODULE_CORE_INFO& type : qelSuiteModuleTypes())
    if (type.sname != qelSuiteFakeTraits::kTypeName) {
      EXPECT_EQ(typesRun().count(type.sname), 1u) << type.sname << " is registered but its writer is not run here";
    }
}

}  // namespace
