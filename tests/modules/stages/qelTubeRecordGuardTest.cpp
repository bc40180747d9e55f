// The tube record's guard repairs only what no editor can set and the stage cannot sound
// finite: every value an editor or a tube type's defaults give stays as it is, a value far
// beyond any circuit is put at the end of the range the stage can take.

#include "dsp/tube/qelTubeStageParams.h"
#include "dsp/tube/qelTubeTypes.h"
#include "modules/stages/qelTubeRecordGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct GuardCase {
  const char* what;
  float qelTubeStageParams::*field;
  float stored;
  float kept;
};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const GuardCase kCases[] = {
    {"Ck, the editor's low end", &qelTubeStageParams::fCk, 0.001f, 0.001f},
    {"Ck, the editor's high end", &qelTubeStageParams::fCk, 50.0f, 50.0f},
    {"Ck, a farad", &qelTubeStageParams::fCk, 1.0e6f, 1.0e6f},
    {"Ck, far beyond", &qelTubeStageParams::fCk, 1.0e30f, 1.0e6f},
    {"Ck, below zero", &qelTubeStageParams::fCk, -1.0e9f, 0.0f},
    {"Rk, the editor's high end", &qelTubeStageParams::fRk, 80.0f, 80.0f},
    {"Rk, none (an output stage)", &qelTubeStageParams::fRk, 0.0f, 0.0f},
    {"Rk, far beyond", &qelTubeStageParams::fRk, 1.0e30f, 1.0e6f},
    {"Rk, below zero", &qelTubeStageParams::fRk, -3.0f, 0.0f},
    // The clip limit and the bias adjust as far as the tube editor's sliders reach: a
    // limit of -3 or a bias adjust of -11 turned a triode's samples to NaN.
    {"clip limit, the editor's low end", &qelTubeStageParams::fClipLimit, 1.0f, 1.0f},
    {"clip limit, the editor's high end", &qelTubeStageParams::fClipLimit, 5.0f, 5.0f},
    {"clip limit, -3", &qelTubeStageParams::fClipLimit, -3.0f, 1.0f},
    {"clip limit, far beyond", &qelTubeStageParams::fClipLimit, 1.0e9f, 5.0f},
    {"bias adjust, the editor's low end", &qelTubeStageParams::fBiasAdjust, -5.0f, -5.0f},
    {"bias adjust, -11", &qelTubeStageParams::fBiasAdjust, -11.0f, -5.0f},
    {"bias adjust, far beyond", &qelTubeStageParams::fBiasAdjust, 1.0e30f, 5.0f},
    // No number is left to the stage's own safe reading.
    {"Ck, NaN", &qelTubeStageParams::fCk, kNaN, kNaN},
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
    qelTubeStageParams r = typeDefaults(1);
    r.*c.field = c.stored;
    const bool repaired = qelGuardTubeRecord(r);
    if (std::isnan(c.kept)) {
      EXPECT_TRUE(std::isnan(r.*c.field)) << c.what;
    } else {
      EXPECT_EQ(r.*c.field, c.kept) << c.what;
    }
    EXPECT_EQ(repaired, !std::isnan(c.kept) && c.kept != c.stored) << c.what;
  }
}

TEST(TubeRecordGuard, LeavesEveryTubeTypesDefaultsAsTheyAre) {
  for (int type = 0; type < QEL_TUBE_TYPE_COUNT; ++type) {
    qelTubeStageParams r = typeDefaults(type);
    const qelTubeStageParams before = r;
    EXPECT_FALSE(qelGuardTubeRecord(r)) << "tube type " << type;
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << "tube type " << type;
  }
}
