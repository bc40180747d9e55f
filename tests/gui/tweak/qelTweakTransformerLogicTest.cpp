// The output transformer editor's logic: repairs, clamping and the matching read-out.

#include "dsp/transformer/qelTransformerSettings.h"
#include "gui/tweak/editors/qelTweakTransformerLogic.h"
#include "qelTweakLogicTestKit.h"

namespace {

using L = qelTweakTransformerLogic;

// The record starts with the integer matching 3 and no usable coefficient, so a test that changes
// nothing sees the coefficient derived by set.
struct TransformerEditor {
  TransformerEditor() : view(L::kSliders), logic(view) {}
  qelScriptedInput keys;
  qelTweakTestView view;
  L logic;
  qelTransformerSettings record{3, 10.0f, 12000.0f, 0.05f, -1.0f, 0.0003f};
};

}  // namespace

TEST(TweakTransformerLogic, UnsetCoefficientTakesTheOldMatching) {
  // A coefficient of 0 or below counts as unset and is derived from the integer n as ln(n / 3) / 6
  // + 0.5. So 3 gives 0.5, 10 gives about 0.70, and 61 gives about 1.002, which is limited to 1.
  // For n of 0 or below the logarithm has no usable value and 0.5 is taken. A coefficient already
  // set, like 0.3, wins over n.
  const struct {
    int32_t n;
    float stored;
    float after;
    const char* cls;
  } rows[] = {{3, -1.0f, 0.5f, "Matched"},
              {0, -1.0f, 0.5f, "Matched"},
              {-4, 0.0f, 0.5f, "Matched"},
              {10, -1.0f, static_cast<float>(std::log(10 / 3.0) / 6.0 + 0.5), "Solid"},
              {1, -1.0f, static_cast<float>(std::log(1 / 3.0) / 6.0 + 0.5), "Crunch"},
              {61, -1.0f, 1.0f, "Transparent"},
              {3, 0.3f, 0.3f, "Crunch"}};
  for (const auto& row : rows) {
    TransformerEditor e;
    e.record.iMatching = row.n;
    e.record.fMatching = row.stored;
    e.logic.set(&e.record);
    EXPECT_EQ(e.record.fMatching, row.after) << row.n;
    // The class name is part of the format string itself, so the format must be rebuilt whenever
    // the class changes.
    EXPECT_EQ(e.view.formats[L::kMatching], std::string("(") + row.cls + ") %0.2f") << row.n;
  }
  TransformerEditor e;
  e.logic.set(&e.record);
  EXPECT_EQ(qelReadout(e.view.formats[L::kMatching], e.view.value(L::kMatching)), "(Matched) 0.50");
}

TEST(TweakTransformerLogic, LeakageRepairAndClamping) {
  TransformerEditor e;
  // A leakage of 0 is replaced by 0.0003, while the two frequencies are moved to the nearest
  // slider limit: 2 goes up to 5 and 90000 down to 30000.
  e.record.fFluxLeakage = 0.0f;
  e.record.fPrimaryHighpassHz = 2.0f;
  e.record.fSecondaryLowpassHz = 90000.0f;
  e.logic.set(&e.record);
  EXPECT_EQ(e.record.fFluxLeakage, 0.0003f);
  EXPECT_EQ(e.record.fPrimaryHighpassHz, 5.0f);
  EXPECT_EQ(e.record.fSecondaryLowpassHz, 30000.0f);
  // A leakage that is already set must survive, so a second editor starts with 0.02.
  TransformerEditor kept;
  kept.record.fFluxLeakage = 0.02f;
  kept.logic.set(&kept.record);
  EXPECT_EQ(kept.record.fFluxLeakage, 0.02f);
  EXPECT_EQ(kept.record.iMatching, 3) << "the old integer is never written";
}

TEST(TweakTransformerLogic, MatchingClassFollowsTheSlider) {
  const struct {
    float c;
    const char* cls;
  } rows[] = {{0.01f, "Dropout"},  {0.2f, "Breakup"},     {0.3f, "Crunch"}, {0.4f, "Undermatched"},
              {0.5f, "Matched"},   {0.6f, "Overmatched"}, {0.8f, "Solid"},  {0.9f, "Transparent"},
              {0.85f, "Transparent"}, {0.71f, "Solid"},
              // The float nearest 0.7 lies below the double 0.7 it is compared with.
              {0.7f, "Overmatched"}};
  // One editor serves all rows, so each step also shows that the previous class name is replaced
  // and not added to.
  TransformerEditor e;
  e.logic.set(&e.record);
  for (const auto& row : rows) {
    e.view.setSliderValue(L::kMatching, row.c);
    // This call both stores the slider value and picks the class. The stored value is compared
    // exactly, because the float must pass through unrounded.
    e.logic.updateMatchingLabel();
    EXPECT_EQ(e.record.fMatching, row.c) << "bound";
    EXPECT_EQ(e.view.formats[L::kMatching], std::string("(") + row.cls + ") %0.2f") << row.c;
  }
}

TEST(TweakTransformerLogic, NonFiniteFieldsAreLoggedAndStored) {
  TransformerEditor e;
  // The repair comes before the clamp: NaN first becomes 0.5, which is then above this slider's
  // maximum and is cut to 0.25. In the other order 0.5 would remain.
  e.record.fDirectContribution = kNaN;
  qelTestLogRecorder log;
  e.logic.set(&e.record);
  EXPECT_EQ(e.record.fDirectContribution, 0.25f) << "0.5 clamped to the slider's maximum";
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was NAN"), 1);
}

// The editors' read-outs, composed ones included, are drawn through the safe formatter.
TEST(TweakReadouts, FormatsOfTheEditorsThroughTheSafeFormatter) {
  // The formatter fills in the value and the unit at most once each. In the last row the first %s
  // takes the unit and %d the value 3, while %n and the second %s come out as plain text; in
  // printf, %n would write through a pointer. A format without a place for the number, like
  // "Edge", is shown as it is.
  const struct {
    const char* format;
    float value;
    const char* unit;
    const char* shown;
  } rows[] = {{"%.02f %s", 1.0f, "dB", "1.00 dB"},
              {"(Matched) %0.2f", 0.5f, "", "(Matched) 0.50"},
              {"Edge", 50.0f, "", "Edge"},
              {"%.2f\"", 12.0f, "", "12.00\""},
              {"%.2f uF", 15.0f, "", "15.00 uF"},
              {"%.03f Volt", 0.01f, "", "0.010 Volt"},
              {"%s %n %s %d", 3.0f, "x", "x %n %s 3"}};
  for (const auto& row : rows)
    EXPECT_EQ(qelSafeFormat(wxString::FromUTF8(row.format), row.value, wxString::FromUTF8(row.unit)).ToStdString(),
              row.shown)
        << row.format;
}
