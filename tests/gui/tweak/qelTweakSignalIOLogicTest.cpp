// The signal input / output editor's logic: bindings, repairs, enabling, and every edit
// pushed to the stage once, under the module's engine lock.

#include "gui/tweak/editors/qelFilterTypeChoice.h"
#include "gui/tweak/editors/qelTweakSignalIOLogic.h"
#include "modules/stages/II_qelcSignalIO.h"
#include "modules/stages/qelcSignalIO.h"
#include "qelTweakLogicTestKit.h"

#include <cstring>

namespace {

using L = qelTweakSignalIOLogic;

// A stage that records each apply and whether the engine lock was held then.
class RecordingStage : public II_qelcSignalIO {
 public:
  // Without a module the stage only counts and copies, and underLock stays empty. With one, each
  // apply adds an entry read from lockDepth during the call itself, since the lock is free again
  // by the time a test can look.
  explicit RecordingStage(const qelCountingModule* module = nullptr) : m_module(module) {}
  void applySettings(const qelSignalIOSettings& s) override {
    ++applies;
    last = s;
    if (m_module != nullptr) underLock.push_back(m_module->lockDepth > 0);
  }
  int applies = 0;
  qelSignalIOSettings last{};
  std::vector<bool> underLock;

 private:
  const qelCountingModule* m_module;
};

// The members are built in the order they are declared, and logic takes view in its constructor,
// so view must stay above it. The six type lists get their entries here because set can only show
// a type as a row of a filled list.
struct SignalIOEditor {
  SignalIOEditor() : view(L::sliders()), logic(view) {
    for (const L::SlotIds& s : L::kSlotIds) view.setEntries(s.type, QEL_FILTER_TYPE_ENTRIES);
    // Filling the record first gives a known value to bytes that the default routine may not
    // write, so the byte comparison in the first test does not depend on leftover memory.
    std::memset(&record, 0x33, sizeof record);
    qelcSignalIO<float, 0>::setDefaultSignalIOSettings(&record);
  }
  qelScriptedInput keys;
  qelTweakTestView view;
  L logic;
  qelSignalIOSettings record;
  RecordingStage stage;
};

}  // namespace

TEST(TweakSignalIOLogic, DefaultRecordIsShownUnchangedAndAppliedOnce) {
  SignalIOEditor e;
  const qelSignalIOSettings before = e.record;
  e.logic.set(&e.record, &e.stage);
  // Comparing bytes is stricter than comparing fields: even a rewrite of 0.0 as -0.0 would show.
  // Opening the editor on a valid record must not alter it.
  EXPECT_EQ(std::memcmp(&before, &e.record, sizeof before), 0);
  EXPECT_EQ(e.stage.applies, 1);
  // Stored types count from 1 and list rows from 0, so type 2 is shown as row 1. Slots 0 to 2 are
  // the input sections and 3 to 5 the output sections.
  const int32_t types[6] = {2, 1, 3, 2, 1, 3};
  for (int32_t s = 0; s < L::kSlots; ++s) {
    const L::SlotIds& ids = L::kSlotIds[s];
    EXPECT_FALSE(e.view.isChecked(ids.enable)) << s;
    EXPECT_EQ(e.view.selection(ids.type), types[s] - 1) << s;
    for (int32_t id : {ids.type, ids.gain, ids.frequency, ids.q}) EXPECT_FALSE(e.view.isEnabled(id)) << s << " " << id;
  }
  EXPECT_FLOAT_EQ(e.view.value(L::kInputLevel), e.record.inputLevel);
}

TEST(TweakSignalIOLogic, OutOfRangeValuesAreClampedIntoTheRecord) {
  SignalIOEditor e;
  // Each section value here breaks its rule in a different way: 10 is below the frequency minimum
  // of 20, 20 is above the Q maximum of 10, and a NaN fails every ordered comparison, so it is
  // replaced by 0.5 and logged instead of being moved to a limit.
  e.record.inputSection[0].settings.frequency = 10.0f;
  e.record.outputSection[2].settings.Q = 20.0f;
  e.record.outputSection[1].settings.gain = kNaN;
  e.record.inputLevel = 0.001f;
  qelTestLogRecorder log;
  e.logic.set(&e.record, &e.stage);
  EXPECT_EQ(e.record.inputSection[0].settings.frequency, 20.0f);
  EXPECT_EQ(e.record.outputSection[2].settings.Q, 10.0f);
  EXPECT_EQ(e.record.outputSection[1].settings.gain, 0.5f);
  EXPECT_EQ(log.count(QEL_LOG_BUG, "Number was NAN"), 1);
  EXPECT_EQ(e.record.inputLevel, 0.01f);
}

TEST(TweakSignalIOLogic, EnableWritesTheSwitchesAndEnablesTheSlot) {
  SignalIOEditor e;
  // A switch is stored as 2006 for on and 0 for off, not as 1 and 0. Slot 4 belongs to
  // outputOn[1], because the three input slots come first.
  e.record.outputOn[1] = 2006;
  e.logic.set(&e.record, &e.stage);
  const L::SlotIds& out2 = L::kSlotIds[4];
  EXPECT_TRUE(e.view.isChecked(out2.enable));
  EXPECT_TRUE(e.view.isEnabled(out2.gain)) << "Eq uses the band gain";
  e.view.check(out2.enable, false);
  // The set call has already applied once, so the click is measured against this count. Changing
  // the check box in the view does nothing by itself; the record follows when onEnableClick runs.
  const int before = e.stage.applies;
  e.logic.onEnableClick();
  EXPECT_EQ(e.record.outputOn[1], 0);
  for (int32_t id : {out2.type, out2.gain, out2.frequency, out2.q}) EXPECT_FALSE(e.view.isEnabled(id)) << id;
  // The switch itself must stay usable while the slot is off, or the user could not turn the slot
  // on again.
  EXPECT_TRUE(e.view.isEnabled(out2.enable));
  EXPECT_EQ(e.stage.applies, before + 1);
  e.view.check(out2.enable, true);
  e.logic.onEnableClick();
  EXPECT_EQ(e.record.outputOn[1], 2006);
  EXPECT_EQ(e.stage.last.outputOn[1], 2006) << "the stage got the record as edited";
}

TEST(TweakSignalIOLogic, TypeChoiceWritesOnlyItsSlotAndSetsTheGainSlider) {
  SignalIOEditor e;
  // With every input slot on, whether a gain slider is enabled depends on the filter type alone.
  for (int32_t& on : e.record.inputOn) on = 2006;
  e.record.inputSection[2].settings.type = 9;  // no entry; keeps the gain
  e.record.outputSection[0].settings.type = 0;
  e.logic.set(&e.record, &e.stage);
  const L::SlotIds& in1 = L::kSlotIds[0];
  EXPECT_EQ(e.view.selection(L::kSlotIds[2].type), -1);
  EXPECT_TRUE(e.view.isEnabled(L::kSlotIds[2].gain)) << "type 9 uses the band gain";
  // The gain-less entries come first and the gain types last, so the slider is seen going off and
  // coming back on. Entry 3, for example, stores type 4 and disables the gain.
  const struct {
    int32_t entry;
    bool gain;
  } rows[] = {{3, false}, {4, false}, {5, false}, {6, false}, {0, true}, {1, true}, {2, true}};
  for (const auto& row : rows) {
    e.view.select(in1.type, row.entry);
    e.logic.onTypeSelected(in1.type);
    EXPECT_EQ(e.record.inputSection[0].settings.type, row.entry + 1);
    EXPECT_EQ(e.view.isEnabled(in1.gain), row.gain) << row.entry;
  }
  // Type 9 has no row, so its selection is -1. A handler that wrote all slots back from their
  // lists would store -1 + 1 = 0 here and lose the 9.
  EXPECT_EQ(e.record.inputSection[2].settings.type, 9) << "another slot's type without an entry is kept";
  EXPECT_EQ(e.record.outputSection[0].settings.type, 0);
}

TEST(TweakSignalIOLogic, SlidersWriteTheRecordAndEachEventAppliesOnce) {
  SignalIOEditor e;
  e.logic.set(&e.record, &e.stage);
  const L::SlotIds& in2 = L::kSlotIds[1];
  e.view.setSliderValue(in2.frequency, 900.0f);
  e.logic.onFilterSliderScroll();
  EXPECT_EQ(e.record.inputSection[1].settings.frequency, 900.0f);
  // One apply comes from set and one from the scroll event; the input level event below makes it
  // three.
  EXPECT_EQ(e.stage.applies, 2);
  EXPECT_EQ(e.stage.last.inputSection[1].settings.frequency, 900.0f);
  e.view.setSliderValue(L::kInputLevel, 0.0f);
  e.logic.onInputLevelScroll();
  EXPECT_EQ(e.record.inputLevel, 0.01f);
  EXPECT_EQ(qelReadout("%.03f Volt", e.record.inputLevel), "0.010 Volt");
  EXPECT_EQ(e.stage.applies, 3);
  e.logic.onDone();
  EXPECT_EQ(e.view.modalResults, std::vector<int32_t>{0});
}

TEST(TweakSignalIOLogic, EveryApplyHoldsTheEngineLockOnce) {
  qelCountingModule module;
  SignalIOEditor e;
  // The stage inside the editor fixture knows no module, so this test passes its own, tied to the
  // module whose lock it watches. The module is declared first and so outlives both the stage and
  // the editor.
  RecordingStage stage(&module);
  e.logic.set(&e.record, &stage, &module);
  // Neither slider was moved, yet each event still applies the record.
  e.logic.onInputLevelScroll();
  e.logic.onFilterSliderScroll();
  // The three entries belong to set, the input level event and the filter event. Three locks for
  // three applies means one acquisition each, and a final depth of 0 means each was released.
  EXPECT_EQ(stage.underLock, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(module.locks, 3);
  EXPECT_EQ(module.lockDepth, 0);
}
