// The cabinet box, speaker and microphone editors' logic: unit conversions, when they
// write, and lists without a selection.

#include "gui/tweak/editors/qelTweakCabinetBoxLogic.h"
#include "gui/tweak/editors/qelTweakMikingLogic.h"
#include "gui/tweak/editors/qelTweakSpeakersLogic.h"
#include "modules/stages/qelCabinetBoxSettings.h"
#include "modules/stages/qelMikingSettings.h"
#include "modules/stages/qelSpeakerSettings.h"
#include "qelTweakLogicTestKit.h"

#include <cstring>
#include <vector>

namespace {

// A size in the record is inches x 2.56 / 100, so 12 inches are stored as 0.3072. Expected values
// go through the same formula to match after rounding to float.
float stored(double inches) { return static_cast<float>(inches * 2.56 / 100.0); }

// The logic is built on a reference to the view, so the view has to be declared before it. The
// record is given as height, width, depth.
struct CabinetEditor {
  CabinetEditor() : view(qelTweakCabinetBoxLogic::kSliders), logic(view) {}
  qelScriptedInput keys;
  qelTweakTestView view;
  qelTweakCabinetBoxLogic logic;
  qelCabinetBoxSettings record{stored(12), stored(20), stored(10)};
};

struct SpeakersEditor {
  SpeakersEditor() : logic(view) {
    view.setEntries(qelTweakSpeakersLogic::kType, qelTweakSpeakersLogic::kTypeEntries);
    view.setEntries(qelTweakSpeakersLogic::kCount, qelTweakSpeakersLogic::kCountEntries);
    // Fills the whole record with a known pattern, so that a write to any field other than the
    // count shows up in a byte comparison.
    std::memset(&record, 0x44, sizeof record);
  }
  qelTweakTestView view;
  qelTweakSpeakersLogic logic;
  qelSpeakerSettings record;
  int32_t type = 4;
};

struct MikingEditor {
  MikingEditor() : view(qelTweakMikingLogic::kSliders), logic(view) {
    // One entry more than there are models: entry 0 is "None", and model n sits at entry n + 1.
    view.setEntries(qelTweakMikingLogic::kModel, qelTweakMikingLogic::kModels + 1);
  }
  qelScriptedInput keys;
  qelTweakTestView view;
  qelTweakMikingLogic logic;
  qelMikingSettings record{1.0f, 0.5f, 0.7f, 1, 8};
};

}  // namespace

TEST(TweakCabinetBoxLogic, RoundTripInInches) {
  using L = qelTweakCabinetBoxLogic;
  CabinetEditor e;
  qelTestLogRecorder log;
  e.logic.setStruct(&e.record);
  EXPECT_FLOAT_EQ(e.view.value(L::kHeight), 12.0f);
  EXPECT_FLOAT_EQ(e.view.value(L::kWidth), 20.0f);
  EXPECT_FLOAT_EQ(e.view.value(L::kDepth), 10.0f);
  EXPECT_TRUE(log.hasMessage("Cabinet before editing: D 10.0 x H 12.0 x W 20.0", QEL_LOG_VERBOSE));
  // Done converts the sliders back, writes the record and ends the dialog with result 0.
  e.logic.onDone();
  EXPECT_FLOAT_EQ(e.record.height, stored(12));
  EXPECT_FLOAT_EQ(e.record.width, stored(20));
  EXPECT_FLOAT_EQ(e.record.depth, stored(10));
  EXPECT_TRUE(log.hasMessage("Cabinet after editing: D 10.0 x H 12.0 x W 20.0", QEL_LOG_VERBOSE));
  EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{0});
}

TEST(TweakCabinetBoxLogic, OutOfRangeAndUnreadableSizes) {
  using L = qelTweakCabinetBoxLogic;
  CabinetEditor wide;
  wide.record.width = 2.0f;
  qelTestLogRecorder log;
  wide.logic.setStruct(&wide.record);
  // 2.0 x 100 / 2.56 = 78.125 inches. The log shows the record's real size, while the slider stops
  // at its upper end, 40.
  EXPECT_TRUE(log.hasMessage("Cabinet before editing: D 10.0 x H 12.0 x W 78.1", QEL_LOG_VERBOSE));
  EXPECT_EQ(wide.view.value(L::kWidth), 40.0f);
  EXPECT_EQ(wide.record.width, 2.0f) << "opening writes nothing";
  wide.logic.onDone();
  EXPECT_EQ(wide.record.width, stored(40));

  CabinetEditor zeros;
  // Zero lies below every range, so Done stores the lower ends: 8 inches for height and width, 4
  // for depth.
  zeros.record = {0.0f, 0.0f, 0.0f};
  zeros.logic.setStruct(&zeros.record);
  zeros.logic.onDone();
  EXPECT_EQ(zeros.record.height, stored(8));
  EXPECT_EQ(zeros.record.width, stored(8));
  EXPECT_EQ(zeros.record.depth, stored(4));

  CabinetEditor nan;
  nan.record.depth = kNaN;
  nan.logic.setStruct(&nan.record);
  nan.logic.onDone();
  // The NaN is replaced by 0.5 in the record's unit, before the conversion: that is about 19.5
  // inches and in range. Half an inch would have come back as the minimum of 4.
  EXPECT_FLOAT_EQ(nan.record.depth, 0.5f);
}

TEST(TweakCabinetBoxLogic, ClosingOtherwiseLeavesTheRecord) {
  using L = qelTweakCabinetBoxLogic;
  CabinetEditor e;
  const qelCabinetBoxSettings before = e.record;
  e.logic.setStruct(&e.record);
  // Slider moves reach the logic's own copy at once. onClose drops that copy and, unlike Done,
  // gives no modal result.
  e.view.setSliderValue(L::kWidth, 33.0f);
  e.view.setSliderValue(L::kDepth, 5.0f);
  EXPECT_EQ(e.logic.widthInches(), 33.0f) << "the slider writes the editor's own copy";
  e.logic.onClose();
  EXPECT_EQ(std::memcmp(&before, &e.record, sizeof before), 0);
  EXPECT_TRUE(e.view.modalResults.empty());
}

TEST(TweakCabinetBoxLogic, CtrlWritesWholeInches) {
  using L = qelTweakCabinetBoxLogic;
  CabinetEditor e;
  e.logic.setStruct(&e.record);
  e.view.setSliderValue(L::kWidth, 20.7f);
  // Ctrl is pressed after the slider has moved, so it is looked at when the value is written. The
  // fraction is cut off, not rounded: 20.7 becomes 20.
  e.keys.ctrl = true;
  e.logic.onDone();
  EXPECT_EQ(e.record.width, stored(20));
}

TEST(TweakSpeakersLogic, ListsAndWritingOnClose) {
  using L = qelTweakSpeakersLogic;
  SpeakersEditor e;
  e.record.count = 2;
  const qelSpeakerSettings before = e.record;
  e.logic.set(&e.record, &e.type);
  // The list position is not the count: 2 speakers sit at position 1, and position 2 stands for 4.
  EXPECT_EQ(e.view.selection(L::kCount), 1);
  EXPECT_STREQ(L::kCountNames[e.view.selection(L::kCount)], "2 speakers");
  EXPECT_STREQ(L::kTypeNames[e.view.selection(L::kType)], "Heavenly Green 12\"");
  // This editor writes on closing too, so an unchanged selection must give back exactly what was
  // read.
  e.logic.onClose();
  EXPECT_EQ(std::memcmp(&before, &e.record, sizeof before), 0) << "2 written back, the module's words untouched";
  EXPECT_EQ(e.type, 4);
  e.view.select(L::kCount, 2);
  e.view.select(L::kType, 7);
  e.logic.onDone();
  EXPECT_EQ(e.record.count, 4);
  EXPECT_EQ(e.type, 7);
  // The record's first 12 bytes lie ahead of the count and still hold the fill pattern.
  EXPECT_EQ(std::memcmp(&before, &e.record, 12), 0);
  EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{0});
}

TEST(TweakSpeakersLogic, ValuesTheListsCannotShowAreKept) {
  using L = qelTweakSpeakersLogic;
  // Neither 9 nor -1 is a position in the type list, and 3 is not among the speaker counts
  // offered. Such values show as no selection (-1), and closing must then not write -1 or a guess
  // over them.
  for (int32_t type : {9, -1}) {
    SpeakersEditor e;
    e.record.count = 3;
    e.type = type;
    e.logic.set(&e.record, &e.type);
    EXPECT_EQ(e.view.selection(L::kCount), -1);
    EXPECT_EQ(e.view.selection(L::kType), -1);
    e.logic.onClose();
    EXPECT_EQ(e.record.count, 3);
    EXPECT_EQ(e.type, type) << "no selection leaves the type as it was";
    // Once the user does choose a type, closing writes it, even though the stored one could not be
    // shown.
    e.view.select(L::kType, 0);
    e.logic.onClose();
    EXPECT_EQ(e.type, 0);
  }
}

TEST(TweakMikingLogic, OpensAndWritesBackTheSameValues) {
  using L = qelTweakMikingLogic;
  MikingEditor e;
  e.logic.set(&e.record);
  // Entry 0 is "None", so the selection is one ahead of the model's index: model 8 is entry 9.
  EXPECT_STREQ(L::kModelNames[e.view.selection(L::kModel) - 1], "UX87 Cardioid");
  // The slider's unit is a fifth of the record's, so 1.0 shows as 5. The position is shown in
  // percent, and the angle is passed through in radians.
  EXPECT_FLOAT_EQ(e.view.value(L::kDistance), 5.0f);
  EXPECT_FLOAT_EQ(e.view.value(L::kPosition), 50.0f);
  EXPECT_FLOAT_EQ(e.view.value(L::kAngle), 0.7f);
  EXPECT_EQ(qelReadout("%.02f radians", e.view.value(L::kAngle)), "0.70 radians");
  EXPECT_EQ(qelReadout("Edge", e.view.value(L::kPosition)), "Edge");
  const qelMikingSettings opened = e.record;
  EXPECT_EQ(opened.distance, 1.0f) << "opening writes nothing";
  e.logic.onApply();
  EXPECT_FLOAT_EQ(e.record.distance, 1.0f);
  EXPECT_FLOAT_EQ(e.record.position, 0.5f);
  EXPECT_FLOAT_EQ(e.record.angle, 0.7f);
  EXPECT_EQ(e.record.on, 1);
  EXPECT_EQ(e.record.model, 8);
  EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{0});
}

TEST(TweakMikingLogic, ModelChoices) {
  using L = qelTweakMikingLogic;
  // Each row gives the stored on/model pair, the entry chosen and the pair expected after closing.
  // "None" clears only the on flag, so model 5 is still there when the microphone is switched on
  // again. A model outside the list, such as 25, survives if nothing is chosen; choosing entry 4
  // replaces -3 with model 3.
  const struct {
    const char* name;
    int32_t on, model;
    int32_t chosen;  // -2: keep what set selected
    int32_t onAfter, modelAfter;
  } rows[] = {{"off keeps the model", 0, 5, -2, 0, 5},
              {"None", 1, 5, 0, 0, 5},
              {"SX57", 0, 5, 1, 1, 0},
              {"model outside the list", 1, 25, -2, 1, 25},
              {"model outside the list, then chosen", 1, -3, 4, 1, 3}};
  for (const auto& row : rows) {
    MikingEditor e;
    e.record.on = row.on;
    e.record.model = row.model;
    e.logic.set(&e.record);
    if (row.chosen != -2) e.view.select(L::kModel, row.chosen);
    e.logic.onClose();
    EXPECT_EQ(e.record.on, row.onAfter) << row.name;
    EXPECT_EQ(e.record.model, row.modelAfter) << row.name;
  }
}

TEST(TweakMikingLogic, SlidersClampAndSanitise) {
  using L = qelTweakMikingLogic;
  MikingEditor e;
  e.record.distance = kInf;
  e.record.angle = 7.0f;
  qelTestLogRecorder log;
  e.logic.set(&e.record);
  // Only the infinite distance is logged; an angle that is merely too large is clamped without a
  // message.
  EXPECT_EQ(qelCheckRecords(log), 1);
  // The infinity becomes 0.5 in the record's unit, which is 2.5 on the slider.
  EXPECT_FLOAT_EQ(e.view.value(L::kDistance), 2.5f);
  EXPECT_FLOAT_EQ(e.view.value(L::kAngle), 6.28f);
  e.logic.onClose();
  EXPECT_FLOAT_EQ(e.record.angle, 6.28f);
  MikingEditor zero;
  zero.record.distance = 0.0f;
  zero.logic.set(&zero.record);
  zero.logic.onClose();
  // The slider's lower end is 0.05, and times 20 / 100 that stores 0.01, so a distance of zero
  // does not come back as zero.
  EXPECT_FLOAT_EQ(zero.record.distance, static_cast<float>(0.05 * 20 / 100));
}
