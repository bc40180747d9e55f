// The power-supply editor's logic: repairs, bindings, enabling and templates.

#include "gui/tweak/editors/qelTweakPowerSupplyLogic.h"
#include "framework/qelNumeric.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "qelTweakLogicTestKit.h"

#include <cstring>

namespace {

using L = qelTweakPowerSupplyLogic;

// An editor over a record that needs no repair. The record is filled with a byte pattern before
// the template is written, so every byte is defined for the byte-wise comparisons and a field the
// template leaves alone keeps a recognisable value.
struct PowerSupplyEditor {
  PowerSupplyEditor() : view(L::kSliders), logic(view) {
    view.setEntries(L::kTemplate, QEL_POWER_SUPPLY_TEMPLATES);
    std::memset(&record, 0x5a, sizeof record);
    setPowerSupplyTemplate(4, &record);
    // Switched on so that choosing a template, which must store 0 here, makes a visible change.
    record.startCharged = QEL_SWITCH_ON;
  }
  qelScriptedInput keys;
  qelTweakTestView view;
  L logic;
  qelPowerSupplySettings record;
};

}  // namespace

TEST(TweakPowerSupplyLogic, TemplateFourDefaultsAreLeftAsTheyAre) {
  PowerSupplyEditor e;
  // Opening a valid record must not rewrite it, not even with rounded slider values, so the whole
  // record is compared and not just the fields with sliders.
  const qelPowerSupplySettings before = e.record;
  e.logic.set(&e.record);
  EXPECT_EQ(std::memcmp(&before, &e.record, sizeof before), 0);
  EXPECT_EQ(e.view.selection(L::kTemplate), 4);
  for (int32_t id : {L::kDrain, L::kChargeSpeed, L::kFilterTap, L::kInfluence}) EXPECT_TRUE(e.view.isEnabled(id)) << id;
  EXPECT_FLOAT_EQ(e.view.value(L::kFilterTap), 15.0f);
}

// Values below 1 are not clamped to 1 but replaced by the default: 0.5 becomes 15, while exactly 1
// is kept. Above the range the value is clamped, so 45 becomes 30. Only NaN and infinity leave a
// log record; ordinary repairs are silent.
TEST(TweakPowerSupplyLogic, CapacitorRepair) {
  const struct {
    const char* name;
    float stored;
    float after;
    int records;
  } rows[] = {{"half", 0.5f, 15.0f, 0},  {"zero", 0.0f, 15.0f, 0},   {"negative", -3.0f, 15.0f, 0},
              {"NaN", kNaN, 15.0f, 1},   {"infinity", kInf, 15.0f, 1}, {"exactly one", 1.0f, 1.0f, 0},
              {"above the range", 45.0f, 30.0f, 0}};
  for (const auto& row : rows) {
    PowerSupplyEditor e;
    e.record.capacitor = row.stored;
    qelTestLogRecorder log;
    e.logic.set(&e.record);
    EXPECT_EQ(e.record.capacitor, row.after) << row.name;
    EXPECT_EQ(e.view.value(L::kFilterTap), row.after) << row.name;
    EXPECT_EQ(qelCheckRecords(log), row.records) << row.name;
  }
}

// Without the marker the stored influence is not believed, even when it is in range: 0.9 is
// replaced by 0.25 and the marker is set, so the next opening will keep the value.
TEST(TweakPowerSupplyLogic, MissingInfluenceMarkerIsRepaired) {
  PowerSupplyEditor e;
  e.record.influenceValid = 0;
  e.record.influence = 0.9f;
  e.logic.set(&e.record);
  EXPECT_EQ(e.record.influenceValid, 2006);
  EXPECT_EQ(e.record.influence, 0.25f);
  EXPECT_EQ(e.view.value(L::kInfluence), 0.25f);
}

// Disabled sliders still clamp what they show, and the clamped numbers go back into the record.
// Opening this template can therefore change it before the user does anything.
TEST(TweakPowerSupplyLogic, IdealTemplateIsClampedAndDisabled) {
  PowerSupplyEditor e;
  setPowerSupplyTemplate(0, &e.record);
  e.logic.set(&e.record);
  EXPECT_EQ(e.record.chargeSpeed, 0.0008f);
  EXPECT_EQ(e.record.drainFactor, 0.005f);
  for (int32_t id : {L::kDrain, L::kChargeSpeed, L::kFilterTap, L::kInfluence}) EXPECT_FALSE(e.view.isEnabled(id)) << id;
}

// Each row damages one field and gives the other a normal value, which must come through
// unchanged. A NaN drain becomes 0.5 whereas a denormal one becomes 0.005, so the two cases are
// repaired in different ways, each with a single log record.
TEST(TweakPowerSupplyLogic, UnreadableSliderFieldsAreLoggedAndStoredClamped) {
  const struct {
    const char* name;
    float drain;
    float charge;
    float drainAfter;
    float chargeAfter;
    const char* message;
  } rows[] = {{"NaN drain", kNaN, 0.0002f, 0.5f, 0.0002f, "Number was NAN"},
              {"NaN charge speed", 0.02f, kNaN, 0.02f, 0.0008f, "Number was NAN"},
              {"denormal drain", kDenormal, 0.0002f, 0.005f, 0.0002f, "Number was denormal"}};
  for (const auto& row : rows) {
    PowerSupplyEditor e;
    e.record.drainFactor = row.drain;
    e.record.chargeSpeed = row.charge;
    qelTestLogRecorder log;
    e.logic.set(&e.record);
    EXPECT_EQ(e.record.drainFactor, row.drainAfter) << row.name;
    EXPECT_EQ(e.record.chargeSpeed, row.chargeAfter) << row.name;
    EXPECT_EQ(qelCheckRecords(log), 1) << row.name;
    EXPECT_EQ(log.count(QEL_LOG_BUG, row.message), 1) << row.name;
  }
}

TEST(TweakPowerSupplyLogic, TemplateOutsideTheListSelectsNothingAndEnables) {
  PowerSupplyEditor e;
  // An index without an entry selects nothing and is treated like an ordinary template: the
  // sliders stay enabled, since only entry 0 turns them off.
  e.record.templateIndex = 9;
  e.logic.set(&e.record);
  EXPECT_EQ(e.view.selection(L::kTemplate), -1);
  EXPECT_TRUE(e.view.isEnabled(L::kDrain));
}

TEST(TweakPowerSupplyLogic, ChoosingATemplate) {
  // Entries 0 and 5 end with the same charge speed and drain, so the enabled state has to follow
  // the chosen entry and cannot be derived from the values.
  const struct {
    int32_t entry;
    float charge;
    float drain;
    bool enabled;
  } rows[] = {{0, 0.0008f, 0.005f, false}, {1, 0.0002f, 0.025f, true}, {2, 0.0002f, 0.01f, true},
              {3, 0.0008f, 0.04f, true},   {4, 0.0008f, 0.02f, true},   {5, 0.0008f, 0.005f, true}};
  for (const auto& row : rows) {
    PowerSupplyEditor e;
    e.logic.set(&e.record);
    // Edits made before a template is chosen are replaced.
    e.view.setSliderValue(L::kInfluence, 1.0f);
    e.view.setSliderValue(L::kFilterTap, 22.0f);
    e.view.select(L::kTemplate, row.entry);
    e.logic.onTemplateSelected();
    EXPECT_EQ(e.record.templateIndex, row.entry);
    EXPECT_EQ(e.record.startCharged, 0);
    EXPECT_EQ(e.record.chargeSpeed, row.charge) << row.entry;
    EXPECT_EQ(e.record.drainFactor, row.drain) << row.entry;
    EXPECT_EQ(e.record.capacitor, 15.0f);
    EXPECT_EQ(e.record.influenceValid, 2006);
    // A chosen template stores an influence of 0.1, unlike the 0.25 used when the marker is
    // missing; the two defaults must not be merged.
    EXPECT_EQ(e.record.influence, 0.1f);
    EXPECT_EQ(e.view.isEnabled(L::kChargeSpeed), row.enabled) << row.entry;
  }
}

TEST(TweakPowerSupplyLogic, SlidersWriteTheRecordAndApplyOnlyCloses) {
  PowerSupplyEditor e;
  e.logic.set(&e.record);
  // The value 5 lies beyond the slider's end and is stored as 1. No handler is called here:
  // setting the slider already writes the record.
  e.view.setSliderValue(L::kInfluence, 5.0f);
  EXPECT_EQ(e.record.influence, 1.0f) << "a drag to the right end stores 1 at once";
  // Copied after the drag, so the comparison covers only what the apply button does: it ends the
  // dialog with 1 and leaves the record alone.
  const qelPowerSupplySettings before = e.record;
  e.logic.onApply();
  EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{1});
  EXPECT_EQ(std::memcmp(&before, &e.record, sizeof before), 0);
}
