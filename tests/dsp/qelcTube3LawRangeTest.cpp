// A tube record whose type or law constants would not give a finite law: the stage acts
// with the type table's nearest end and the constants' ranges' ends, keeps every usable
// value as it is, and leaves the caller's record alone.

#include "qelcTube3TestSupport.h"
#include "support/qelTestLogRecorder.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

template <typename E>
class TubeLawRange : public ::testing::Test {};
TYPED_TEST_SUITE(TubeLawRange, TubePrecisions);

TYPED_TEST(TubeLawRange, DamagedTypeAndConstantsActAsTheirRangesEnds) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    int type;  // the record's type before the edit
    std::function<void(qelTubeStageParams&)> edit;
    int actingType;
    float qelTubeStageParams::*field;  // the field checked, 0 for none
    float acting;
  };
  const Row rows[] = {
      {"type far above the table", 1, [](auto& p) { p.iTubeType = 97197790; }, 17, nullptr, 0},
      {"type below zero", 1, [](auto& p) { p.iTubeType = -3; }, 0, nullptr, 0},
      {"tiny mu", 1, [](auto& p) { p.fMu = 1e-30f; }, 1, &qelTubeStageParams::fMu, 2.0f},
      {"huge mu", 1, [](auto& p) { p.fMu = 3e38f; }, 1, &qelTubeStageParams::fMu, 150.0f},
      {"huge exponent", 15, [](auto& p) { p.fEx = 1e6f; }, 15, &qelTubeStageParams::fEx, 3.0f},
      {"tiny kp", 1, [](auto& p) { p.fKp = 1e-30f; }, 1, &qelTubeStageParams::fKp, 20.0f},
      {"kvb far below zero", 1, [](auto& p) { p.fKvb = -1e30f; }, 1, &qelTubeStageParams::fKvb, 10.0f},
      {"unknown type, tiny mu and kp", 1,
       [](auto& p) {
         p.iTubeType = 97197790;
         p.fMu = 1e-30f;
         p.fKp = 1e-30f;
       },
       17, &qelTubeStageParams::fMu, 2.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelTubeStageParams p;
    qelTubeDefaultParams(row.type, p);
    row.edit(p);
    const qelTubeStageParams before = p;
    qelcTube3<T, P> t;
    qelTestLogRecorder log;
    t.setup(44100, &p);
    EXPECT_FALSE(log.rows().empty()) << "a repair is logged";
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << "the caller's record is not rewritten";
    EXPECT_EQ(t.m_params.iTubeType, row.actingType);
    if (row.field != nullptr) {
      EXPECT_EQ(t.m_params.*row.field, row.acting);
    }
    EXPECT_TRUE(std::isfinite(static_cast<double>(t.m_fGain)));
    EXPECT_GT(std::fabs(static_cast<double>(t.getStageGain())), 1e-6);
    // A run of a loud sine stays finite, bounded and not silent.
    double peak = 0, energy = 0;
    for (int n = 0; n < 44100; ++n) {
      T x = static_cast<T>(2.0 * std::sin(n * 0.05));
      const double y = static_cast<double>(t.process(x, T(1), 0));
      ASSERT_TRUE(std::isfinite(y)) << n;
      peak = std::fmax(peak, std::fabs(y));
      if (n >= 22050) energy += y * y;
    }
    EXPECT_LT(peak, 1e4);
    EXPECT_GT(energy, 1e-6);
  }
}

// A triode whose constants' ranges' ends would set it to work beyond its table: a circuit
// number no circuit has gives no quiescent current, and the cathode resistor biases the grid
// by the 1000 marking that (80 kilohm: 8e7 V). There the row is only its end's slope
// continued and the cathode's feedback through it grew to infinity within a few samples
// (with a supply of 500 V; at 1e10 V the table's span already refused the retry). The
// retry is not taken: the stored constants stay, and the output stays finite.
TYPED_TEST(TubeLawRange, ConstantsEndsThatBiasBeyondTheTableAreNotTaken) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    std::function<void(qelTubeStageParams&)> edit;
  };
  const Row rows[] = {
      {"constants far beyond, unknown circuit", [](auto&) {}},
      {"every other value far beyond too",
       [](auto& p) {
         p.fRpInternal = 1e10f;
         p.fCgk = 1e10f;
         p.fCgp = 1e10f;
         p.fRg = 1000.0f;
         p.fRp = 500.0f;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelTubeStageParams p;
    qelTubeDefaultParams(1, p);
    for (float qelTubeStageParams::*f : {&qelTubeStageParams::fMu, &qelTubeStageParams::fEx,
                                         &qelTubeStageParams::fKg1, &qelTubeStageParams::fKp,
                                         &qelTubeStageParams::fKvb})
      p.*f = 1e10f;
    p.iCircuit = 1343554297;  // the bits of 1e10
    p.fSupplyVolt = 500.0f;
    p.fRk = 80.0f;
    row.edit(p);
    qelcTube3<T, P> t;
    qelTestLogRecorder log;
    t.setup(44100, &p);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "ranges' ends"), 0);
    EXPECT_EQ(t.m_params.fMu, 1e10f);
    for (int n = 0; n < 4410; ++n) {
      T x = n == 100 ? T(50) : static_cast<T>(2.0 * std::sin(n * 0.05));
      ASSERT_TRUE(std::isfinite(static_cast<double>(t.process(x, T(1), 0)))) << n;
    }
  }
}

// Values outside the editor's ranges whose law stays finite are used as they are; every
// type's default record sets up with its own values and no log line.
TYPED_TEST(TubeLawRange, UsableValuesStayAsTheyAre) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (int type = 0; type < QEL_TUBE_TYPE_COUNT; ++type) {
    SCOPED_TRACE(type);
    qelTubeStageParams p;
    qelTubeDefaultParams(type, p);
    qelcTube3<T, P> t;
    qelTestLogRecorder log;
    t.setup(44100, &p);
    EXPECT_TRUE(log.rows().empty());
    EXPECT_EQ(std::memcmp(&t.m_params, &p, offsetof(qelTubeStageParams, fBiasShiftHz)), 0);
  }
  auto t = makeStage<T, P>(1, [](qelTubeStageParams& p) {
    p.fMu = 180.0f;
    p.fKp = 15.0f;
  });
  EXPECT_EQ(t->m_params.fMu, 180.0f);
  EXPECT_EQ(t->m_params.fKp, 15.0f);
}

}  // namespace
