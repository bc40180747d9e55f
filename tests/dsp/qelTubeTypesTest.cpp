/*
 * Checks the default parameter record for each known tube type against an independently written
 * byte image. A table row supplies the constants that vary by type, expectedRecord lays them out
 * with the shared ones, and memcmp compares the result with what the float and double stages
 * produce. The remaining tests cover capacitance rounding, type numbers outside the table, and
 * filling a record through a stage object without changing that object.
 */
#include "dsp/tube/qelTubeTypes.h"
#include "dsp/tube/qelcTube3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// cgk and cgp hold the values before expectedRecord multiplies them by 1e-12, and triode selects
// the circuit-dependent fields there.
struct TypeRow {
  int type;
  const char* name;
  bool triode;
  float mu, ex, kg1, kp, kvb, rpi, cgk, cgp;
};

const TypeRow kTypeRows[] = {
    {0, "6DJ8 Triode", true, 28, 1.3f, 330, 320, 300, 5, 2.3f, 2.4f},
    {1, "12AX7 / ECC83 Triode (Syl)", true, 100, 1.325f, 1613.1f, 774.41f, 322.5f, 62.5f, 2.3f, 2.4f},
    {2, "12AU7 Triode", true, 19.82f, 1.191f, 1044.6f, 89.34f, 514.8f, 7, 2.1f, 2.1f},
    {3, "6550 Pentode", false, 7.9f, 1.35f, 890, 60, 24, 1.5f, 15, 1.5f},
    {4, "7025 Triode", true, 103.44f, 1.1245f, 1515, 903, 99.2f, 62.5f, 2.3f, 2.4f},
    {5, "12AT7 Triode", true, 67.49f, 1.234f, 419.1f, 213.96f, 300, 12, 2.3f, 2.9f},
    {6, "12AU7A Triode", true, 19.3f, 1.247f, 1263.8f, 112.98f, 300, 7, 2.3f, 2.3f},
    {7, "KT88 Pentode", false, 9.11f, 1.067f, 290.9f, 41.51f, 33.5f, 1.2f, 16.5f, 1.9f},
    {8, "EL84 Pentode", false, 19.21f, 1.35f, 570, 50.17f, 46.6f, 3, 6.5f, 1.4f},
    {9, "6L6GB Pentode", false, 8.77f, 1.265f, 1210.3f, 47.5f, 11.6f, 2, 12.5f, 1.6f},
    {10, "6L6GC / 5881 Pentode", false, 9.32f, 1.019f, 518, 48.57f, 24.2f, 2, 11.5f, 1.6f},
    {11, "6J5 / 6C5 Triode", true, 20.9f, 1.108f, 1044.6f, 192.86f, 300, 7, 4.1f, 4.1f},
    {12, "KT66 Triode mode", true, 8.49f, 1.463f, 1585.3f, 69.37f, 540.4f, 2, 8, 9},
    {13, "KT66 Pentode mode", false, 14.9f, 1.35f, 754.4f, 27.32f, 33.5f, 2.2f, 16, 2},
    {14, "6V6GT Pentode", false, 19.53f, 1.336f, 773.6f, 97.11f, 15.4f, 3, 11.5f, 1.6f},
    {15, "EL34 Pentode", false, 11, 1.336f, 773.6f, 97.11f, 15.4f, 1.7f, 11.5f, 1.6f},
    {16, "12AX7 / ECC83 Triode (Sov)", true, 100, 1.4f, 1060, 600, 300, 62.5f, 2.3f, 2.4f},
    {17, "12AX7 / ECC83 Triode (Custom)", true, 90, 1.325f, 1613.1f, 774.41f, 322.5f, 62.5f, 2.3f, 2.4f},
};

// The stored bytes, written field by field at their offsets.
struct Bytes {
  // Starting from zero matters: expectedRecord writes offsets 0 to 151 only, so bytes 152 to 179
  // are expected to be zero in the real record.
  uint8_t b[180] = {};
  void i32(int off, int32_t v) { std::memcpy(b + off, &v, 4); }
  void f32(int off, float v) { std::memcpy(b + off, &v, 4); }
};

Bytes expectedRecord(const TypeRow& r) {
  Bytes e;
  const bool pp = !r.triode;
  // volatile keeps the factor from being folded into a constant, so the product is formed from the
  // loaded single at run time.
  volatile float pico = 1e-12f;  // single-precision product, as stored
  e.i32(0, r.type);
  e.f32(4, r.mu);
  e.f32(8, r.ex);
  e.f32(12, r.kg1);
  e.f32(16, r.kp);
  e.f32(20, r.kvb);
  e.f32(24, 10.0f);
  e.i32(28, 5);
  e.f32(32, 0.0f);
  e.f32(36, 0.85f);
  e.f32(40, 250.0f);
  e.i32(44, 0);
  e.i32(48, 0);
  e.f32(52, 0.0f);
  e.f32(56, 0.5f);
  // Five fields depend on the circuit: offsets 60, 84, 88, 96 and 112. Pentode row 3 gets 2, 1, 0,
  // 1, 2 there, while triode row 0 gets 0, 0, 1, 100, 68.
  e.i32(60, pp ? 2 : 0);
  e.f32(64, 0.99f);
  e.f32(68, 0.02f);
  e.f32(72, 1.0f);
  e.f32(76, 1.0f);
  e.f32(80, 1.0f);
  e.f32(84, pp ? 1.0f : 0.0f);
  e.f32(88, pp ? 0.0f : 1.0f);
  e.f32(92, 1.0f);
  e.f32(96, pp ? 1.0f : 100.0f);
  e.f32(100, r.rpi);
  e.f32(104, r.cgk * pico);
  e.f32(108, r.cgp * pico);
  e.f32(112, pp ? 2.0f : 68.0f);
  e.f32(116, 0.0f);
  e.f32(120, 0.0f);
  e.i32(124, 0);
  e.f32(128, 0.0f);
  e.f32(132, -6.0f);
  e.f32(136, 22.0f);
  e.f32(140, 25.0f);
  e.i32(144, 0);
  e.f32(148, 0.0f);
  return e;
}

}  // namespace

TEST(TubeTypes, DefaultRecordsAreByteExact) {
  for (const TypeRow& r : kTypeRows) {
    SCOPED_TRACE(r.name);
    qelTubeStageParams p;
    // The 0xAB fill exposes any byte the call leaves unwritten, which a record that happened to
    // start at zero would hide.
    std::memset(&p, 0xAB, sizeof p);
    qelcTube3<float, 0>::getDefaultParams(r.type, p);
    const Bytes e = expectedRecord(r);
    EXPECT_EQ(std::memcmp(&p, e.b, 180), 0);
    qelTubeStageParams pd;
    qelcTube3<double, 1>::getDefaultParams(r.type, pd);
    EXPECT_EQ(std::memcmp(&pd, e.b, 180), 0);
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(qelTubeType(r.type), nullptr);
    EXPECT_STREQ(qelTubeType(r.type)->name, r.name);
    EXPECT_EQ(qelIsTriodeType(r.type), r.triode);
  }
}

TEST(TubeTypes, CapacitanceIsTheSingleProductNotTheNearestSingle) {
  qelTubeStageParams p;
  qelTubeDefaultParams(1, p);
  EXPECT_NE(p.fCgp, 2.4e-12f);  // 2.4f * 1e-12f differs in the last bit
}

TEST(TubeTypes, UnknownTypeGetsPentodeCircuitAndZeroConstants) {
  // -1 and 18 sit just outside the table's 0 to 17, so an off-by-one in a range check shows here.
  for (int type : {-1, 18, 1000}) {
    SCOPED_TRACE(type);
    qelTubeStageParams p;
    qelTubeDefaultParams(type, p);
    EXPECT_EQ(p.iTubeType, type);
    EXPECT_EQ(p.iCircuit, 2);
    EXPECT_EQ(p.fRp, 1.0f);
    EXPECT_EQ(p.fMu, 0.0f);
    EXPECT_EQ(p.fCgp, 0.0f);
    EXPECT_FALSE(qelIsTriodeType(type));
    EXPECT_EQ(qelTubeType(type), nullptr);
  }
}

TEST(TubeTypes, ThunkLeavesTheStageAlone) {
  qelcTube3<double, 1> t;
  qelTubeStageParams p;
  t.getDefaultParamsThunk(15, &p);
  EXPECT_EQ(p.iTubeType, 15);
  qelTubeStageParams zero;
  // memset also clears any padding, which the whole-object memcmp below compares along with the
  // fields.
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&t.m_params, &zero, sizeof zero), 0);
  EXPECT_EQ(t.m_fXMin, 1.0);
  EXPECT_EQ(t.m_fXMax, 0.0);
  EXPECT_EQ(t.m_pPartner, nullptr);
  EXPECT_EQ(t.m_lut.m_pRowTable[0], nullptr);
  EXPECT_TRUE(t.isTriode());  // an all-zero record holds type 0
}
