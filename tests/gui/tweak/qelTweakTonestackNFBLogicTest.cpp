// The tone-stack and negative feedback editors' logic.

#include "dsp/tonestack/qelTonestackSettings.h"
#include "framework/qelTonestackTypes.h"
#include "gui/tweak/editors/qelTweakNFBLogic.h"
#include "gui/tweak/editors/qelTweakTonestackLogic.h"
#include "qelTweakLogicTestKit.h"

#include <vector>

namespace {

// The view is declared before the logic that takes it, and its list is filled to the full number
// of types before any test calls set.
struct TonestackEditor {
  TonestackEditor() : logic(view) {
    view.setEntries(qelTweakTonestackLogic::kChoice, getTonestackTypeCount());
    record.iType = 1;
  }
  qelTweakTestView view;
  qelTweakTonestackLogic logic;
  qelTonestackSettings record{};
};

// The edited value is a bare float that the logic reaches by address, so it must live as long as
// the logic uses it. A test sets ctrl on keys to act as if the key were held.
struct NFBEditor {
  NFBEditor() : view(std::vector<qelTweakSliderForm>{qelTweakNFBLogic::kSlider}), logic(view) {}
  qelScriptedInput keys;
  qelTweakTestView view;
  qelTweakNFBLogic logic;
  float coefficient = 1.0f;
};

}  // namespace

TEST(TweakTonestackLogic, ShowsTheTypeIdAndStoresTheIdNeverThePosition) {
  using L = qelTweakTonestackLogic;
  // Ids and rows do not differ by a fixed amount: id 1 is in row 2, id 22 in row 21 and id 9 in
  // row 0. Id 21 has no row and shows no selection.
  const struct {
    int32_t stored;
    int32_t shown;
  } rows[] = {{1, 2}, {22, 21}, {9, 0}, {21, -1}};
  for (const auto& row : rows) {
    TonestackEditor e;
    e.record.iType = row.stored;
    e.logic.set(&e.record);
    EXPECT_EQ(e.view.selection(L::kChoice), row.shown) << row.stored;
  }
  TonestackEditor e;
  e.logic.set(&e.record);
  // Two choices are made before Done, and just the last one counts: row 0 is stored as id 9, not
  // as 0.
  e.view.select(L::kChoice, 7);
  e.view.select(L::kChoice, 0);
  EXPECT_EQ(e.record.iType, 1) << "choosing alone writes nothing";
  e.logic.onDone();
  EXPECT_EQ(e.record.iType, 9) << "\"No tonestack\", the last choice";
  EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{0});
}

TEST(TweakTonestackLogic, CloseBoxStoresAndCloses) {
  using L = qelTweakTonestackLogic;
  TonestackEditor e;
  e.logic.set(&e.record);
  e.view.select(L::kChoice, 21);
  // Closing the window keeps the choice just as Done does; only the modal result differs. Row 21
  // becomes id 22.
  e.logic.onClose();
  EXPECT_EQ(e.record.iType, 22);
  EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{L::kCancelCode}) << "the modal loop ends";
}

TEST(TweakNFBLogic, SetShowsMagnitudeAndSignWithoutWriting) {
  using L = qelTweakNFBLogic;
  // The slider holds the magnitude and the check box the sign, so -2.5 is shown as 2.5 with the
  // box checked. A finite value past the limit, such as 12, is shown as 10 without a log record,
  // while NaN, infinity and a denormal are replaced and logged once each.
  const struct {
    const char* name;
    float stored;
    float shown;
    bool inverted;
    float done;  // what "Done" writes
    int records;
  } rows[] = {{"inverted", -2.5f, 2.5f, true, -2.5f, 0},   {"above", 12.0f, 10.0f, false, 10.0f, 0},
              {"NaN", kNaN, 0.5f, false, 0.5f, 1},         {"infinity", -kInf, 0.5f, false, 0.5f, 1},
              {"denormal", -kDenormal, 0.0f, false, 0.0f, 1}, {"minus zero", -0.0f, 0.0f, false, 0.0f, 0}};
  for (const auto& row : rows) {
    NFBEditor e;
    e.coefficient = row.stored;
    qelTestLogRecorder log;
    e.logic.set(&e.coefficient, nullptr);
    EXPECT_EQ(e.view.value(L::kCoefficient), row.shown) << row.name;
    EXPECT_EQ(e.view.isChecked(L::kInverted), row.inverted) << row.name;
    // Comparing sign bits tells -0.0 from 0.0, which == treats as equal. The sign of a NaN has no
    // meaning here, so that row is left out.
    if (!std::isnan(row.stored)) {
      EXPECT_EQ(std::signbit(e.coefficient), std::signbit(row.stored)) << row.name;
    }
    EXPECT_EQ(qelCheckRecords(log), row.records) << row.name;
    e.logic.onDone();
    EXPECT_EQ(e.coefficient, row.done) << row.name;
    EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{1});
  }
  NFBEditor e;
  e.coefficient = -2.5f;
  e.logic.set(&e.coefficient, nullptr);
  EXPECT_EQ(e.coefficient, -2.5f) << "unchanged until the first event";
}

TEST(TweakNFBLogic, EveryEventWritesTheSignedValue) {
  using L = qelTweakNFBLogic;
  NFBEditor e;
  e.logic.set(&e.coefficient, nullptr);
  e.view.setSliderValue(L::kCoefficient, 3.0f);
  e.logic.writeCoefficient();
  EXPECT_EQ(e.coefficient, 3.0f);
  e.view.check(L::kInverted, true);
  e.logic.writeCoefficient();
  EXPECT_EQ(e.coefficient, -3.0f);
  e.view.setSliderValue(L::kCoefficient, 0.0f);
  e.logic.writeCoefficient();
  // The box is still checked, and negating 0 would give -0.0. An equality test would accept that,
  // hence the look at the sign bit.
  EXPECT_FALSE(std::signbit(e.coefficient)) << "0 cannot be stored inverted";
  e.view.setSliderValue(L::kCoefficient, 4.7f);
  e.keys.ctrl = true;
  e.logic.writeCoefficient();
  // 4.7 becomes 4, not 5, and the sign is kept: the fraction is dropped towards zero, where
  // rounding -4.7 down would give -5.
  EXPECT_EQ(e.coefficient, -4.0f) << "whole numbers while Ctrl is held";
}

TEST(TweakNFBLogic, LogShapedTravel) {
  NFBEditor e;
  const qelControlValue& v = e.view.slider(qelTweakNFBLogic::kCoefficient);
  // A position along the track is first unshaped to a normalised value and then scaled to the
  // range. Half the travel reaches only about 0.76 of 10, which leaves most of the track for fine
  // steps among small values.
  EXPECT_NEAR(v.fromNormalized(v.unshapePosition(0.25f)), 0.17f, 0.005f);
  EXPECT_NEAR(v.fromNormalized(v.unshapePosition(0.5f)), 0.76f, 0.005f);
  EXPECT_NEAR(v.fromNormalized(v.unshapePosition(0.75f)), 2.82f, 0.005f);
}
