#include "dsp/tube/qelMinMax.h"
#include "dsp/tube/qelTubeRandom.h"
#include "qelcTube3TestSupport.h"
#include "support/qelTestLogRecorder.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

template <typename Pr>
class TubeSetup : public ::testing::Test {};
TYPED_TEST_SUITE(TubeSetup, TubePrecisions);

const int kTriodes[] = {0, 1, 2, 4, 5, 6, 11, 12, 16, 17};
const int kPentodes[] = {3, 7, 8, 9, 10, 13, 14, 15};

template <typename T, int P>
bool rowFinite(const qelcTube3<T, P>& t, int row) {
  for (int i = 0; i < 4096; ++i)
    if (!std::isfinite(static_cast<double>(t.m_lut.m_rows[row].pData[i]))) return false;
  return true;
}

}  // namespace

TYPED_TEST(TubeSetup, PushPullRowsAreZeroAtTheOperatingPoint) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (int type : kPentodes) {
    SCOPED_TRACE(type);
    auto t = makeStage<T, P>(type);
    for (int row = 0; row < 2; ++row)
      EXPECT_NEAR(t->m_lut.lookup(t->m_gridBias[row][0], row), 0, TypeParam::tol * 0.1) << row;
    // The bias target of row 1 stays in the member.
    EXPECT_NEAR(t->m_fPlateCurrent, (0.5 * 0.5 + 0.4f) * t->m_fCurveLimit, 1e-6);
    EXPECT_EQ(t->m_iRow, 2);
  }
}

TYPED_TEST(TubeSetup, TriodeSlopeAtTheOperatingPointIsTheStageGain) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (int type : kTriodes) {
    SCOPED_TRACE(type);
    auto t = makeStage<T, P>(type);
    const qelTubeStageParams& p = t->m_params;
    const double gopen = double(p.fMu) * p.fRp / (double(p.fRp) + p.fRpInternal);
    EXPECT_NEAR(t->m_fGain, gopen, gopen * TypeParam::tol);
    const T x0 = t->m_gridBias[0][0];
    const double slope = (t->m_lut.lookup(x0 + T(0.01f), 0) - t->m_lut.lookup(x0 - T(0.01f), 0)) * 50;
    EXPECT_NEAR(slope, t->m_fGain, t->m_fGain * (P == 0 ? 1e-3 : 1e-6));
    EXPECT_NEAR(t->m_fInvGain * t->m_fGain, 1, 1e-6);
  }
}

TYPED_TEST(TubeSetup, WorkedOperatingPointOfType16) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto t = makeStage<T, P>(16);
  EXPECT_NEAR(t->m_fRow0Bias, 0.95, 0.01);
  EXPECT_NEAR(t->m_gridBias[0][0], t->m_fRow0Bias, 1e-12);  // bias adjust 0
  EXPECT_NEAR(t->m_lut.lookup(t->m_gridBias[0][0], 0), 110, 1.5);
  EXPECT_NEAR(t->m_fCurveLimit, 0.85 * 250, 1e-3);  // the limit of the row built last
  EXPECT_EQ(t->getStageGain(), t->m_fGain);
}

TYPED_TEST(TubeSetup, BiasShiftRepair) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* name;
    float stored;
    bool repaired;
    double designedHz;
  };
  const Row rows[] = {
      {"zero", 0.0f, true, 25}, {"minus zero", -0.0f, true, 25}, {"denormal", 1e-40f, true, 25},
      {"negative", -3.0f, true, 25}, {"at the limit", 0.02f, true, 25}, {"just usable", 0.5f, false, 0.5},
      {"ordinary", 200.0f, false, 200}, {"NaN reads 0.5 Hz", nan, false, 0.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelTubeStageParams p;
    qelTubeDefaultParams(1, p);
    p.fBiasShiftHz = row.stored;
    qelcTube3<T, P> t;
    t.setup(44100, &p);
    if (row.repaired) {
      EXPECT_EQ(p.fBiasShiftHz, 25.0f);
    } else {
      EXPECT_EQ(std::memcmp(&p.fBiasShiftHz, &row.stored, 4), 0);
    }
    EXPECT_EQ(std::memcmp(&t.m_params.fBiasShiftHz, &row.stored, 4), 0);
    EXPECT_NEAR(t.m_residualLowpass.frequency, row.designedHz, 1e-6);
  }
}

TYPED_TEST(TubeSetup, DisabledStageIsAStraightLine) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  for (int type : {1, 15}) {
    SCOPED_TRACE(type);
    auto t = makeStage<T, P>(type, [](qelTubeStageParams& p) { qelSetOn(p.iDisabled, true); });
    for (int row = 0; row < 2; ++row) {
      EXPECT_EQ(t->m_gridBias[row][0], T(0));
      for (double f : {0.0, 0.1, 0.37, 0.5, 0.99}) {
        const T x = static_cast<T>(t->m_fXMin + f * (t->m_fXMax - t->m_fXMin));
        EXPECT_NEAR(t->m_lut.lookup(x, row), x, 1e-3);
      }
    }
    EXPECT_EQ(t->m_fGain, T(1));
    EXPECT_EQ(t->m_fInvGain, T(1));
    EXPECT_EQ(t->m_fOutputLevel, T(1));
    EXPECT_EQ(t->m_fPentodeScale, T(1));
    EXPECT_EQ(t->m_fRow0Bias, T(0));
    EXPECT_EQ(t->m_fRow0Current, T(0));
    EXPECT_EQ(t->m_residualLowpass.outputGain, T(0));
    EXPECT_EQ(t->m_cathodeHighpass.outputGain, T(0));
    EXPECT_EQ(t->m_outputFilter.type, 2);
    EXPECT_EQ(t->m_outputFilter.outputGain, T(1));
    // Signals below the grid-current threshold (which keeps the tube's value) come out inverted
    // and otherwise unchanged.
    if (type != 1) continue;
    for (int n = 0; n < 400; ++n) {
      const T x = static_cast<T>(0.4 * std::sin(n * 0.07));
      ASSERT_NEAR(t->process(x, 1, 0), -x, 1e-5) << n;
    }
  }
}

TYPED_TEST(TubeSetup, CathodeWithoutCapacitor) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    int32_t word;
    bool on;
  };
  for (Row row : {Row{2006, true}, Row{0, false}, Row{1, false}, Row{2005, false}}) {
    SCOPED_TRACE(row.word);
    auto t = makeStage<T, P>(1, [&](qelTubeStageParams& p) { p.iNoCathodeCap = row.word; });
    EXPECT_GT(t->m_fShelfCorner, 0);
    if (row.on) {
      EXPECT_EQ(t->getShelfCorner(), -1.0f);
      EXPECT_EQ(t->getShelfGain(), 0.0f);
      EXPECT_EQ(t->m_fShelfGainDb, T(0));
      EXPECT_EQ(t->m_cathodeLowpass.outputGain, T(0));
      EXPECT_EQ(t->m_cathodeHighpass.outputGain, T(0));
      EXPECT_EQ(t->m_cathodeShelf.type, 2);
      EXPECT_EQ(t->m_cathodeShelf.gainDb, T(0));
    } else {
      EXPECT_EQ(t->getShelfCorner(), static_cast<float>(t->m_fShelfCorner));
      EXPECT_LT(t->getShelfGain(), 0.0f);
      EXPECT_EQ(t->m_cathodeShelf.type, 8);
      EXPECT_EQ(t->m_cathodeHighpass.outputGain, t->m_fInvGain);
    }
  }
}

TYPED_TEST(TubeSetup, MillerCorner) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  {
    SCOPED_TRACE("above half the rate: the input low passes are flat");
    auto t = makeStage<T, P>(1, [](qelTubeStageParams& p) { p.fCgp = 1e-14f; p.fCgk = 1e-14f; }, 44100);
    EXPECT_GT(t->m_fInputCorner, 22050);
    EXPECT_EQ(t->m_inputLowpass.type, 2);
    EXPECT_EQ(t->m_inputLowpass2x.type, 2);
    EXPECT_EQ(t->getInputCorner(), static_cast<float>(t->m_fInputCorner));
  }
  {
    SCOPED_TRACE("above 35000 Hz: designed at 35000, reported as computed");
    auto t = makeStage<T, P>(1, [](qelTubeStageParams& p) { p.fCgp = 1e-14f; p.fCgk = 1e-14f; }, 96000);
    EXPECT_GT(t->m_fInputCorner, 35000);
    EXPECT_EQ(t->m_inputLowpass.type, 4);
    EXPECT_EQ(t->m_inputLowpass.frequency, T(35000));
  }
  {
    SCOPED_TRACE("ordinary corner");
    auto t = makeStage<T, P>(1);
    const double c = 2.3e-12 + 2.4e-12 * (t->m_fGain + 1);
    EXPECT_NEAR(t->m_fInputCorner, 1 / (68000 * 6.283185 * c), 1e-3 * t->m_fInputCorner);
    EXPECT_EQ(t->m_inputLowpass.frequency, t->m_fInputCorner);
  }
}

TYPED_TEST(TubeSetup, TableRangeStartsBelowCutOff) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  {
    SCOPED_TRACE("curve already 0 at 0 V");
    auto t = makeStage<T, P>(15, [](qelTubeStageParams& p) { p.fSupplyVolt = 0; });
    EXPECT_EQ(t->m_fXMin, T(-1));
  }
  {
    SCOPED_TRACE("curve positive down to -199 V");
    auto t = makeStage<T, P>(7);
    EXPECT_EQ(t->m_fXMin, T(-201));
  }
  {
    SCOPED_TRACE("triode: one volt below the first whole voltage without current");
    auto t = makeStage<T, P>(1);
    t->m_iRow = 0;  // the search ran on row 0's plate voltage
    t->computeLoadLine();
    t->computePlateVoltage();
    const int first = static_cast<int>(t->m_fXMin) + 1;
    EXPECT_LT(first, 0);
    EXPECT_FALSE(t->transfer(static_cast<T>(first)) > 0);
    for (int n = first + 1; n <= 0; ++n) EXPECT_GT(t->transfer(static_cast<T>(n)), 0) << n;
  }
}

TYPED_TEST(TubeSetup, KneeAboveTheCurveLimit) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  {
    SCOPED_TRACE("softness 0: flat from the first entry above the limit");
    auto t = makeStage<T, P>(1);
    const T* z = t->m_lut.m_rows[0].pData;
    int c = 0;
    while (c < 4096 && !(z[c] > T(250))) ++c;
    ASSERT_LT(c, 4095);
    for (int i = c; i < 4096; ++i) ASSERT_EQ(z[i], z[c]) << i;
  }
  {
    SCOPED_TRACE("softness 1: increments shrink by sqrt(0.99)");
    auto t = makeStage<T, P>(1, [](qelTubeStageParams& p) { p.fClipSoftness = 1; });
    const T* z = t->m_lut.m_rows[0].pData;
    int c = 0;
    while (c < 4096 && !(z[c] > T(250))) ++c;
    ASSERT_LT(c, 4000);
    for (int i = c + 1; i < c + 6; ++i)
      EXPECT_NEAR((z[i + 1] - z[i]) / (z[i] - z[i - 1]), std::sqrt(0.99), P == 0 ? 1e-3 : 1e-6) << i;
  }
  {
    SCOPED_TRACE("every entry above the limit: the knee starts at entry 0 without reading before the row");
    auto t = makeStage<T, P>(1, [](qelTubeStageParams& p) { p.fClipLimit = -1; });
    for (int row = 0; row < 2; ++row) {
      EXPECT_TRUE(rowFinite(*t, row));
      const T* z = t->m_lut.m_rows[row].pData;
      EXPECT_EQ(z[4095], z[0]);
    }
  }
}

TYPED_TEST(TubeSetup, UnusableResistancesFallBackToTypeDefaults) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    int type;
    std::function<void(qelTubeStageParams&)> edit;
    float qelTubeStageParams::*field;
  };
  const Row rows[] = {
      {"mu 0", 1, [](auto& p) { p.fMu = 0; }, &qelTubeStageParams::fMu},
      {"negative mu", 15, [](auto& p) { p.fMu = -3; }, &qelTubeStageParams::fMu},
      {"plate load 0", 1, [](auto& p) { p.fRp = 0; }, &qelTubeStageParams::fRp},
      {"internal resistance negative", 15, [](auto& p) { p.fRpInternal = -1; }, &qelTubeStageParams::fRpInternal},
      {"cathode resistor negative", 1, [](auto& p) { p.fRk = -1; }, &qelTubeStageParams::fRk},
      {"grid resistor negative", 1, [](auto& p) { p.fRg = -68; }, &qelTubeStageParams::fRg},
      {"kp 0", 16, [](auto& p) { p.fKp = 0; }, &qelTubeStageParams::fKp},
      {"kg1 0", 8, [](auto& p) { p.fKg1 = 0; }, &qelTubeStageParams::fKg1},
      {"unknown type with zero constants", 40, [](auto&) {}, &qelTubeStageParams::fMu},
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
    const auto logged = log.rows();
    // An unknown type acts as the table's nearest end, 17, and says so in a line of its own.
    ASSERT_EQ(logged.size(), row.type == 40 ? 2u : 1u);
    for (const auto& line : logged) EXPECT_EQ(line.level, QEL_LOG_WARNING);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);  // the caller's record is not rewritten
    qelTubeStageParams d;
    qelTubeDefaultParams(row.type == 40 ? 17 : row.type, d);
    EXPECT_EQ(t.m_params.*row.field, d.*row.field);
    EXPECT_TRUE(std::isfinite(static_cast<double>(t.m_fGain)));
    EXPECT_TRUE(std::isfinite(static_cast<double>(t.m_fXMax)));
    EXPECT_TRUE(std::isfinite(static_cast<double>(t.m_fInputCorner)));
    EXPECT_TRUE(rowFinite(t, 0));
    EXPECT_TRUE(rowFinite(t, 1));
  }
  // Zero is a usable cathode or grid resistance and stays, without a log line.
  qelTestLogRecorder log;
  auto t = makeStage<T, P>(1, [](qelTubeStageParams& p) { p.fRg = 0; });
  EXPECT_EQ(t->m_params.fRg, 0.0f);
  EXPECT_TRUE(log.rows().empty());
}

TYPED_TEST(TubeSetup, HighFrequencyCornerFollowsTheSeededDraw) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelTubeRandomSeed(1234);
  const uint32_t r = qelTubeRandomNext();
  qelTubeRandomSeed(1234);
  auto t = makeStage<T, P>(1);
  EXPECT_EQ(t->m_hfLowpass.frequency, T(15500 + r % 2000));
  EXPECT_EQ(t->m_hfLowpass.type, 4);
  qelTubeRandomSeed(1234);
  qelTubeStageParams p = t->m_params;
  t->setup(44100, &p);
  EXPECT_EQ(t->m_hfLowpass.frequency, T(15500 + r % 2000));
  for (int i = 0; i < 20; ++i) {
    t->setup(44100, &p);
    EXPECT_GE(t->m_hfLowpass.frequency, T(15500));
    EXPECT_LE(t->m_hfLowpass.frequency, T(17499));
  }
}

TYPED_TEST(TubeSetup, SecondSetupRebuildsTheSameTables) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto a = makeStage<T, P>(12);
  qelTubeStageParams p = a->m_params;
  a->setup(44100, &p);
  auto b = makeStage<T, P>(12);
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(std::memcmp(a->m_lut.m_rows[row].pData, b->m_lut.m_rows[row].pData, 4096 * sizeof(T)), 0);
  EXPECT_EQ(a->m_fGain, b->m_fGain);
  EXPECT_EQ(a->m_iRow, 2);
}

TYPED_TEST(TubeSetup, ReadOutsAndStageGain) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    int32_t word;
    bool unity;
  };
  for (Row row : {Row{2006, true}, Row{0, false}, Row{1, false}, Row{2005, false}}) {
    SCOPED_TRACE(row.word);
    auto t = makeStage<T, P>(1, [&](qelTubeStageParams& p) {
      p.iUnityGain = row.word;
      p.fAttenuationDb = -6;
    });
    EXPECT_NEAR(t->m_fOutputLevel, std::exp(-6 / double(8.656f)), 1e-6);
    if (row.unity) {
      EXPECT_EQ(t->getStageGain(), T(1));
      EXPECT_EQ(t->m_outputFilter.outputGain, t->m_fInvGain);
    } else {
      EXPECT_EQ(t->getStageGain(), t->m_fGain * t->m_fOutputLevel);
    }
  }
  qelcTube3<T, P> fresh;
  II_qelcTube& i = fresh;
  for (float v : {i.getMeter1(), i.getMeter2(), i.getMeter3(), i.getMeter4(), i.getMeter5()}) EXPECT_EQ(v, 0.0f);
}

TYPED_TEST(TubeSetup, Voicing) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  qelcTube3<T, P> t;
  {
    SCOPED_TRACE("voicing 5 is flat");
    for (T fs : {T(44100), T(96000), T(192000)}) {
      t.setVoicing(fs, 5);
      for (auto* f : {&t.m_voicingPre, &t.m_voicingPost}) {
        EXPECT_NEAR(f->c0, 1, 1e-6);
        EXPECT_NEAR(f->c1, f->d1, 1e-6);
        EXPECT_NEAR(f->c2, f->d2, 1e-6);
      }
    }
  }
  for (int v : {0, 3, 6, 7, 10}) {
    SCOPED_TRACE(v);
    t.setVoicing(48000, v);
    EXPECT_EQ(t.m_voicingPre.type, t.m_voicingPost.type);
    EXPECT_EQ(t.m_voicingPre.frequency, t.m_voicingPost.frequency);
    EXPECT_EQ(t.m_voicingPre.q, t.m_voicingPost.q);
    EXPECT_EQ(t.m_voicingPre.gainDb, -t.m_voicingPost.gainDb);
    EXPECT_NE(t.m_voicingPre.gainDb, T(0));
  }
  {
    SCOPED_TRACE("copies with cleared history");
    t.m_voicingPre.x1[0] = 3;
    t.m_voicingPost.y2[1] = 4;
    t.setVoicing(48000, 13);
    EXPECT_EQ(t.m_voicingPre.type, 3);
    EXPECT_EQ(t.m_voicingPost.type, 4);
    EXPECT_EQ(t.m_voicingPre.x1[0], T(0));
    EXPECT_EQ(t.m_voicingPost.y2[1], T(0));
    EXPECT_EQ(t.m_voicingPreB.c0, t.m_voicingPre.c0);
    EXPECT_EQ(t.m_voicingPostB.d2, t.m_voicingPost.d2);
    EXPECT_EQ(t.m_voicingPostB.y2[1], T(0));
  }
  {
    SCOPED_TRACE("out of range keeps the settings at the new rate");
    t.setVoicing(48000, 2);
    for (int bad : {16, -1}) {
      t.setVoicing(96000, bad);
      EXPECT_EQ(t.m_voicingPre.frequency, T(4400));
      EXPECT_EQ(t.m_voicingPost.gainDb, T(12));
      EXPECT_EQ(t.m_voicingPre.sampleRate, T(96000));
      EXPECT_EQ(t.m_voicingPostB.sampleRate, T(96000));
    }
  }
  {
    SCOPED_TRACE("a second call changes nothing");
    t.setVoicing(44100, 9);
    const qelcGenfilter<T, P> pre = t.m_voicingPre, post = t.m_voicingPost;
    t.setVoicing(44100, 9);
    EXPECT_EQ(t.m_voicingPre.c0, pre.c0);
    EXPECT_EQ(t.m_voicingPre.d1, pre.d1);
    EXPECT_EQ(t.m_voicingPost.c2, post.c2);
    EXPECT_EQ(t.m_voicingPost.frequency, T(600));
  }
}

TYPED_TEST(TubeSetup, LongTailPairSharesAFixedCathodeShelf) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  auto a = makeStage<T, P>(1, {}, 96000);
  auto b = makeStage<T, P>(1, {}, 96000);
  for (int pass = 0; pass < 2; ++pass) {  // the same corner again still pairs and redesigns
    a->m_cathodeShelf.setFlat(false);
    b->m_cathodeShelf.setFlat(false);
    a->setupLongTailPair(b.get(), 16000);
    EXPECT_EQ(a->m_pPartner, b.get());
    EXPECT_EQ(b->m_pPartner, nullptr);
    EXPECT_EQ(a->m_pairLowpass.frequency, T(16000));
    for (auto* f : {&a->m_cathodeShelf, &b->m_cathodeShelf}) {
      EXPECT_EQ(f->type, 2);
      EXPECT_EQ(f->frequency, T(320));
      EXPECT_EQ(f->gainDb, T(-2));
      EXPECT_EQ(f->slope, T(0.5));
      EXPECT_EQ(f->sampleRate, T(96000));
    }
  }
}

TYPED_TEST(TubeSetup, PlateCurrentLaw) {
  using T = typename TypeParam::T;
  constexpr int P = TypeParam::P;
  struct Row {
    const char* name;
    int type;
    double ep;
    double grid[3];
  };
  const Row rows[] = {{"6DJ8 triode at 250 V", 0, 250, {0, -2, -5}}, {"EL34 pentode at 450 V", 15, 450, {0, -20, -40}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelcTube3<T, P> t;
    qelTubeDefaultParams(row.type, t.m_params);
    t.m_bTriode = t.isTriode();
    t.m_fPlateVoltage = static_cast<T>(row.ep);
    T prev = 0;
    for (int k = 0; k < 3; ++k) {
      const T i = t.transfer(static_cast<T>(row.grid[k]));
      EXPECT_GT(i, 0) << row.grid[k];
      if (k > 0) {
        EXPECT_LT(i, prev) << row.grid[k];
      }
      prev = i;
    }
  }
  {
    SCOPED_TRACE("triode value at 0 V against the law written out");
    qelcTube3<T, P> t;
    qelTubeDefaultParams(1, t.m_params);
    t.m_bTriode = true;
    t.m_fPlateVoltage = 200;
    const double e1 = 200 / 774.41 * std::log(std::exp(774.41 * (1 / 100.0)) + 1);
    EXPECT_NEAR(t.transfer(0), std::pow(e1, 1.325) / 1613.1, 1e-6 * std::pow(e1, 1.325) / 1613.1 * (P == 0 ? 10 : 1));
  }
  {
    SCOPED_TRACE("the law follows the tube type, not the circuit");
    qelcTube3<T, P> t;
    qelTubeDefaultParams(12, t.m_params);
    t.m_params.iCircuit = 2;
    t.m_bTriode = t.isTriode();
    t.m_fPlateVoltage = 300;
    const T triode = t.transfer(-5);
    t.m_params.iTubeType = 13;
    t.m_bTriode = t.isTriode();
    EXPECT_NE(t.transfer(-5), triode);
    EXPECT_FALSE(t.m_bTriode);
  }
  {
    SCOPED_TRACE("pentode screen voltage follows the plate voltage");
    qelcTube3<T, P> t;
    qelTubeDefaultParams(15, t.m_params);
    t.m_bTriode = false;
    t.m_fPlateVoltage = 400;
    const T full = t.transfer(-10);
    t.m_fPlateVoltage = 200;
    EXPECT_LT(t.transfer(-10), full);
    t.m_fPlateVoltage = 0;
    EXPECT_EQ(t.transfer(-10), T(0));
  }
}

TEST(TubeMinMax, NaNInTheFirstOperandYieldsTheSecond) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(qelMaxOf(nan, 2.0), 2.0);
  EXPECT_EQ(qelMinOf(nan, 2.0), 2.0);
  EXPECT_EQ(qelMaxOf(3.0f, 2.0f), 3.0f);
  EXPECT_EQ(qelMinOf(3.0f, 2.0f), 2.0f);
}
