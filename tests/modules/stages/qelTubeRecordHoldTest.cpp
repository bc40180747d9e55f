// The tube record's hold repairs only what no editor can set and the stage cannot sound
// finite: every value an editor or a tube type's defaults give stays as it is, a value far
// beyond any circuit is put at the end of the range the stage can take, and a value that is
// no number takes the one rule of every hold (read as 0.5, then held).

#include "dsp/tube/qelTubeStageParams.h"
#include "dsp/tube/qelTubeTypes.h"
#include "modules/stages/qelTubeRecordHold.h"
#include "modules/qelEveryTypeTest.h"
#include "modules/qelModuleParamTables.h"
#include "modules/qelModuleSuiteKit.h"
#include "modules/qelPreparedParams.h"
#include "modules/qelStoredRecordKit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

namespace {

struct GuardCase {
  const char* what;
  float qelTubeStageParams::*field;
  float stored;
  float kept;
  int type = 1;  // the record's tube type: a triode unless told
};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const GuardCase kCases[] = {
    // Every field the tube editor has a slider for, as far as the slider reaches: its ends
    // are kept, a value beyond them is put at the nearer end.
    {"Ck, the editor's low end", &qelTubeStageParams::fCk, 0.001f, 0.001f},
    {"Ck, the editor's high end", &qelTubeStageParams::fCk, 50.0f, 50.0f},
    {"Ck, a farad", &qelTubeStageParams::fCk, 1.0e6f, 50.0f},
    {"Ck, far beyond", &qelTubeStageParams::fCk, 1.0e30f, 50.0f},
    {"Ck, below zero", &qelTubeStageParams::fCk, -1.0e9f, 0.001f},
    {"Rk, the editor's high end", &qelTubeStageParams::fRk, 80.0f, 80.0f},
    {"Rk, none (an output stage)", &qelTubeStageParams::fRk, 0.0f, 0.0f},
    {"Rk, just beyond", &qelTubeStageParams::fRk, 80.5f, 80.0f},
    {"Rk, far beyond", &qelTubeStageParams::fRk, 1.0e30f, 80.0f},
    // Below zero the stage's setup takes the tube type's own: left to it.
    {"Rk, below zero", &qelTubeStageParams::fRk, -3.0f, -3.0f},
    // The clip limit and the bias adjust: a limit of -3 or a bias adjust of -11 turned a
    // triode's samples to NaN.
    {"clip limit, the editor's low end", &qelTubeStageParams::fClipLimit, 1.0f, 1.0f},
    {"clip limit, the editor's high end", &qelTubeStageParams::fClipLimit, 5.0f, 5.0f},
    {"clip limit, -3", &qelTubeStageParams::fClipLimit, -3.0f, 1.0f},
    {"clip limit, far beyond", &qelTubeStageParams::fClipLimit, 1.0e9f, 5.0f},
    {"bias adjust, the editor's low end", &qelTubeStageParams::fBiasAdjust, -5.0f, -5.0f},
    {"bias adjust, -11", &qelTubeStageParams::fBiasAdjust, -11.0f, -5.0f},
    {"bias adjust, far beyond", &qelTubeStageParams::fBiasAdjust, 1.0e30f, 5.0f},
    {"clip softness, the editor's low end", &qelTubeStageParams::fClipSoftness, 0.0f, 0.0f},
    {"clip softness, the editor's high end", &qelTubeStageParams::fClipSoftness, 1.0f, 1.0f},
    {"clip softness, below", &qelTubeStageParams::fClipSoftness, -0.5f, 0.0f},
    {"clip softness, beyond", &qelTubeStageParams::fClipSoftness, 1.0e9f, 1.0f},
    {"dynamic bias amount, the editor's high end", &qelTubeStageParams::fDynBiasAmount, 3.0f, 3.0f},
    {"dynamic bias amount, beyond", &qelTubeStageParams::fDynBiasAmount, 3.5f, 3.0f},
    {"dynamic bias amount, below", &qelTubeStageParams::fDynBiasAmount, -1.0e30f, 0.0f},
    {"bias shift, the editor's low end", &qelTubeStageParams::fBiasShiftHz, 1.0f, 1.0f},
    {"bias shift, the editor's high end", &qelTubeStageParams::fBiasShiftHz, 200.0f, 200.0f},
    // At most 0.02 Hz the stage's own corner, 25 Hz, takes its place; above, the stage takes
    // it as stored and the editor's range holds it.
    {"bias shift, zero", &qelTubeStageParams::fBiasShiftHz, 0.0f, 25.0f},
    {"bias shift, below zero", &qelTubeStageParams::fBiasShiftHz, -3.0f, 25.0f},
    {"bias shift, 0.02", &qelTubeStageParams::fBiasShiftHz, 0.02f, 25.0f},
    {"bias shift, just above 0.02", &qelTubeStageParams::fBiasShiftHz, 0.021f, 1.0f},
    {"bias shift, NaN (0.5, below the editor's range)", &qelTubeStageParams::fBiasShiftHz, kNaN, 1.0f},
    {"bias shift, beyond", &qelTubeStageParams::fBiasShiftHz, 1.0e9f, 200.0f},
    {"treble boost, the editor's high end", &qelTubeStageParams::fTrebleBoost, 2.0f, 2.0f},
    {"treble boost, beyond", &qelTubeStageParams::fTrebleBoost, 2.5f, 2.0f},
    {"treble boost, below", &qelTubeStageParams::fTrebleBoost, -2.0f, 0.0f},
    {"headroom, the editor's low end", &qelTubeStageParams::fHeadroomDb, -16.0f, -16.0f},
    {"headroom, the editor's high end", &qelTubeStageParams::fHeadroomDb, 16.0f, 16.0f},
    {"headroom, below", &qelTubeStageParams::fHeadroomDb, -100.0f, -16.0f},
    {"headroom, beyond", &qelTubeStageParams::fHeadroomDb, 1.0e30f, 16.0f},
    {"attenuation, the editor's low end", &qelTubeStageParams::fAttenuationDb, -48.0f, -48.0f},
    {"attenuation, the editor's high end", &qelTubeStageParams::fAttenuationDb, 0.0f, 0.0f},
    {"attenuation, below", &qelTubeStageParams::fAttenuationDb, -1.0e9f, -48.0f},
    {"attenuation, a gain", &qelTubeStageParams::fAttenuationDb, 6.0f, 0.0f},
    {"coupling, the editor's low end", &qelTubeStageParams::fCouplingHz, 1.0f, 1.0f},
    {"coupling, the editor's high end", &qelTubeStageParams::fCouplingHz, 750.0f, 750.0f},
    {"coupling, below zero", &qelTubeStageParams::fCouplingHz, -20.0f, 1.0f},
    {"coupling, beyond", &qelTubeStageParams::fCouplingHz, 20000.0f, 750.0f},
    {"bias class, the editor's high end", &qelTubeStageParams::fBiasClass, 1.0f, 1.0f},
    {"bias class, beyond", &qelTubeStageParams::fBiasClass, 1.0e30f, 1.0f},
    {"bias class, below", &qelTubeStageParams::fBiasClass, -0.25f, 0.0f},
    {"bias volt, the editor's low end", &qelTubeStageParams::fBiasVolt, -50.0f, -50.0f},
    {"bias volt, the editor's high end", &qelTubeStageParams::fBiasVolt, 50.0f, 50.0f},
    {"bias volt, below", &qelTubeStageParams::fBiasVolt, -1.0e9f, -50.0f},
    {"bias volt, beyond", &qelTubeStageParams::fBiasVolt, 51.0f, 50.0f},
    // A grid resistor of 0 is none, which stored defaults rely on; any other value is held.
    {"Rg, none", &qelTubeStageParams::fRg, 0.0f, 0.0f},
    {"Rg, the editor's low end", &qelTubeStageParams::fRg, 1.0f, 1.0f},
    {"Rg, the editor's high end", &qelTubeStageParams::fRg, 1000.0f, 1000.0f},
    {"Rg, below the low end", &qelTubeStageParams::fRg, 0.5f, 1.0f},
    {"Rg, beyond", &qelTubeStageParams::fRg, 5000.0f, 1000.0f},
    {"Rg, below zero (the stage takes the type's own)", &qelTubeStageParams::fRg, -68.0f, -68.0f},
    {"Rg, NaN (0.5, below the editor's range)", &qelTubeStageParams::fRg, kNaN, 1.0f},
    // The supply: 0 V or less takes the type's own, 250 V.
    {"VPP, the editor's low end", &qelTubeStageParams::fSupplyVolt, 50.0f, 50.0f},
    {"VPP, the editor's high end", &qelTubeStageParams::fSupplyVolt, 500.0f, 500.0f},
    {"VPP, below the low end", &qelTubeStageParams::fSupplyVolt, 10.0f, 50.0f},
    {"VPP, beyond", &qelTubeStageParams::fSupplyVolt, 900.0f, 500.0f},
    {"VPP, far beyond", &qelTubeStageParams::fSupplyVolt, 1.0e10f, 500.0f},
    {"VPP, zero", &qelTubeStageParams::fSupplyVolt, 0.0f, 250.0f},
    {"VPP, below zero", &qelTubeStageParams::fSupplyVolt, -300.0f, 250.0f},
    // The plate load by the tube's kind: a triode's resistor, a pentode's transformer.
    {"triode Rp, the editor's low end", &qelTubeStageParams::fRp, 20.0f, 20.0f},
    {"triode Rp, the editor's high end", &qelTubeStageParams::fRp, 500.0f, 500.0f},
    {"triode Rp, a pentode's impedance", &qelTubeStageParams::fRp, 4.0f, 20.0f},
    {"triode Rp, beyond", &qelTubeStageParams::fRp, 1.0e10f, 500.0f},
    // 0 or less the stage's setup takes the tube type's own: left to it.
    {"triode Rp, zero", &qelTubeStageParams::fRp, 0.0f, 0.0f},
    {"triode Rp, below zero", &qelTubeStageParams::fRp, -100.0f, -100.0f},
    {"pentode Z, the editor's low end", &qelTubeStageParams::fRp, 0.5f, 0.5f, 3},
    {"pentode Z, the editor's high end", &qelTubeStageParams::fRp, 10.0f, 10.0f, 3},
    {"pentode Z, below the low end", &qelTubeStageParams::fRp, 0.1f, 0.5f, 15},
    {"pentode Z, a triode's load", &qelTubeStageParams::fRp, 100.0f, 10.0f, 15},
    {"pentode Z, below zero", &qelTubeStageParams::fRp, -1.0f, -1.0f, 3},
    // A type outside the table acts as its nearest end, both triodes.
    {"type far above, a pentode's impedance", &qelTubeStageParams::fRp, 4.0f, 20.0f, 97197790},
    {"type below zero, beyond a triode's load", &qelTubeStageParams::fRp, 600.0f, 500.0f, -3},
    // No number reads as 0.5, as the stage reads it, then is held: a clip limit of 0.5 would
    // turn the triode's table inside out.
    {"Ck, NaN (0.5, inside the range)", &qelTubeStageParams::fCk, kNaN, 0.5f},
    {"Rp, NaN", &qelTubeStageParams::fRp, kNaN, 20.0f},
    {"VPP, NaN", &qelTubeStageParams::fSupplyVolt, kNaN, 50.0f},
    {"clip limit, NaN", &qelTubeStageParams::fClipLimit, kNaN, 1.0f},
    {"clip limit, infinite", &qelTubeStageParams::fClipLimit, kInf, 1.0f},
    {"headroom, below infinitely", &qelTubeStageParams::fHeadroomDb, -kInf, 0.5f},
    // A denormal reads as 0, as the stage reads it.
    {"clip softness, a denormal", &qelTubeStageParams::fClipSoftness, 1.0e-40f, 0.0f},
};

qelTubeStageParams typeDefaults(int type) {
  qelTubeStageParams r;
  std::memset(&r, 0, sizeof r);
  qelTubeDefaultParams(type, r);
  return r;
}

}  // namespace

TEST(TubeRecordGuard, HoldsTheCathodePartsToWhatTheStageCanTake) {
  for (const GuardCase& c : kCases) {
    qelTubeStageParams r = typeDefaults(c.type);
    r.*c.field = c.stored;
    const bool repaired = qelHoldTubeRecord(r);
    EXPECT_EQ(r.*c.field, c.kept) << c.what;
    EXPECT_EQ(repaired, std::memcmp(&c.kept, &c.stored, sizeof c.kept) != 0) << c.what;
  }
}

// The record as the rows' prepared set holds it (qelHeldRecords.h): in the record's place,
// the words before and after it untouched, a place running past the view left alone.
TEST(TubeRecordGuard, ThePreparedSetHoldsADescribedTubeRecordInItsPlace) {
  struct View {
    float before;
    qelTubeStageParams tube;
    float after;
  };
  const qelHeldRecord described[] = {qelTubeRecordAt(offsetof(View, tube))};
  const qelPreparedParams set({}, "tube_record_test", described);
  View v{};
  v.tube = typeDefaults(1);
  v.before = v.after = 1.0e30f;
  v.tube.fClipLimit = -3.0f;
  v.tube.fBiasShiftHz = 0.0f;
  v.tube.fRk = -3.0f;
  set.hold(&v, sizeof v, 0);
  EXPECT_EQ(v.tube.fClipLimit, 1.0f);
  EXPECT_EQ(v.tube.fBiasShiftHz, 25.0f);
  EXPECT_EQ(v.tube.fRk, -3.0f);
  EXPECT_EQ(v.before, 1.0e30f);
  EXPECT_EQ(v.after, 1.0e30f);
  v.tube.fClipLimit = -3.0f;
  set.hold(&v, sizeof v - sizeof v.after - 4, 0);
  EXPECT_EQ(v.tube.fClipLimit, -3.0f) << "a record running past the view is held";
}

TEST(TubeRecordGuard, LeavesEveryTubeTypesDefaultsAsTheyAre) {
  for (int type = 0; type < QEL_TUBE_TYPE_COUNT; ++type) {
    qelTubeStageParams r = typeDefaults(type);
    const qelTubeStageParams before = r;
    EXPECT_FALSE(qelHoldTubeRecord(r)) << "tube type " << type;
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << "tube type " << type;
  }
}

// Every shipped type's default record: the hold of its described records (its tube and
// filter records, qelHeldRecords.h) changes no byte, so every default lies inside the ranges
// they are held to.
TEST(TubeRecordGuard, RepairsNoRegisteredTypesDefaultRecord) {
  for (const MODULE_CORE_INFO& type : qelShippedModuleTypes()) {
    const std::span<const qelHeldRecord> records = qelHeldRecordsOf(type.sname);
    if (records.empty()) continue;
    const std::vector<uint8_t> stored = qelDefaultRecord(type);
    std::vector<uint8_t> view = stored;
    qelPreparedParams({}, type.sname.c_str(), records).hold(view.data(), view.size(), 0);
    for (size_t at = 0; at + 4 <= view.size(); at += 4)
      EXPECT_EQ(qelWordIn(view, at), qelWordIn(stored, at))
          << type.sname << ": record offset " << at << " stored " << qelFloatIn(stored, at) << ", held "
          << qelFloatIn(view, at);
  }
}
