// The equaliser and utility panels through a fake module: band strips and their enabling,
// the graphic equaliser's tips, the tuners' knobs and note steps, the level learn, the
// analyser's controls, the tube and tone-stack editors and the splitter strips.

#include "gui/panels/qelEffectPanelTestKit.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/equaliser/fx_gr8_gui.h"
#include "gui/panels/equaliser/qelParametricEqPanel.h"
#include "gui/panels/utility/utl_fanalyzer_gui.h"
#include "gui/panels/utility/utl_levels_gui.h"
#include "gui/panels/utility/utl_multi_tuner_gui.h"
#include "gui/panels/utility/utl_splitter_a_gui.h"
#include "gui/panels/utility/utl_stereo_levels_gui.h"
#include "gui/panels/utility/utl_tonestack_gui.h"
#include "gui/panels/utility/utl_tube_gui.h"
#include "gui/panels/utility/utl_tuner_gui.h"

#include <cfloat>

namespace {
namespace pc = qelParamCode;

namespace pc = qelParamCode;

// Each test gets a fresh fake module that records calls and reads, and a rig that builds panels on
// it. Members are constructed in declaration order, so the module must stay above the rig that
// refers to it.
class UtilityPanels : public ::testing::Test {
 protected:
  qelEffectFakeModule module;
  qelEffectPanelRig rig{module};
  qelScriptedInput input;
  qelRecordingPanelDialogs dialogs;
};

wxString tipOf(qelBoundPanel& panel, const char* id) { return qelPanelRig::control(panel, id)->tipText(); }

// A knob gives fractions but a filter type is whole: 10.7 goes out as 10. A recorded call holds
// the value kind, the parameter code, the value and whether the change is notified. Control names
// count bands from 1 and the code arrays from 0, so IDS_EQ5_TYPE pairs with kEqType[4].
TEST_F(UtilityPanels, EqTypeSelectorSendsWholeTypesAndNamesThem) {
  auto* panel = qelMakeFamilyPanel<qelParametricEqPanel>(rig, "eq8", {{"IDS_EQ5_TYPE", {0, 20, false}}});
  qelPanelRig::turn(*panel, "IDS_EQ5_TYPE", 10.7f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'i', pc::kEqType[4], 10.0f, true}}));
  EXPECT_EQ(tipOf(*panel, "IDS_EQ5_TYPE"), "Low shelf");
  const struct {
    int type;
    const char* name;
  } rows[] = {{9, "High shelf"}, {0, "Error"}, {12, "Error"}};
  for (const auto& r : rows) {
    // The value is put straight into the module, as a loaded preset would do, and the panel has to
    // fetch it when it reflects.
    module.ints[pc::kEqType[2]] = r.type;
    panel->OnReflectPresetOnGUI();
    EXPECT_EQ(tipOf(*panel, "IDS_EQ3_TYPE"), r.name) << r.type;
  }
  // Still the one call from the knob: reflecting a preset must not send values back to the module.
  EXPECT_TRUE(module.calls.size() == 1u);
  panel->Destroy();
}

TEST_F(UtilityPanels, EqBandEnablingFollowsBandAndModule) {
  auto* panel = qelMakeFamilyPanel<qelParametricEqPanel>(rig, "fx_01");
  // Bands 1 to 3 start switched on, so a control found disabled later was disabled by the click or
  // by the inactive module.
  for (int32_t code : {pc::kEqOn[0], pc::kEqOn[1], pc::kEqOn[2]}) module.bools[code] = true;
  panel->OnReflectPresetOnGUI();
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_EQ3_FREQ"));
  module.calls.clear();
  qelPanelRig::click(*panel, "IDS_EQ3_ENABLE");  // band 3 off: the panel refreshes itself
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kEqOn[2], 0.0f, true}}));
  for (const char* id : {"IDS_EQ3_FREQ", "IDS_EQ3_DB", "IDS_EQ3_Q", "IDS_EQ3_TYPE", "IDS_EQ3_ORDER"})
    EXPECT_FALSE(qelPanelRig::enabled(*panel, id)) << id;
  // The band's own enable button stays usable, or the band could not be switched on again.
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_EQ3_ENABLE"));
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_EQ2_FREQ"));
  // Enabled but not prepared: not active, every band control off, enable buttons too.
  module.active = false;
  panel->OnModuleEnableChanged();
  for (const char* id : {"IDS_EQ1_FREQ", "IDS_EQ1_ENABLE", "IDS_EQ2_ORDER", "IDS_EQ3_ENABLE"})
    EXPECT_FALSE(qelPanelRig::enabled(*panel, id)) << id;
  panel->Destroy();
}

TEST_F(UtilityPanels, GraphicEqTipsResetAndTweak) {
  // The frequencies go into the module first because the tips combine a band's gain with its
  // stored frequency.
  const float frequencies[] = {115, 250, 500, 700, 1000, 1400, 2800, 6200};
  for (int i = 0; i < 8; ++i) module.floats[pc::kEqFrequency[i]] = frequencies[i];
  auto* panel = rig.make<fx_gr8_gui>({{"IDS_DB3", {-24, 24, false}}});
  panel->OnReflectPresetOnGUI();
  EXPECT_EQ(tipOf(*panel, "IDS_DB1"), "0.0 dB (115 Hz)");
  EXPECT_EQ(tipOf(*panel, "IDS_DB8"), "0.0 dB (6200 Hz)");
  module.calls.clear();
  // The module gets the exact -3.46 while the tip rounds to -3.5. The neighbouring band's tip must
  // stay as it was.
  qelPanelRig::turn(*panel, "IDS_DB3", -3.46f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kEqGain[2], -3.46f, true}}));
  EXPECT_EQ(tipOf(*panel, "IDS_DB3"), "-3.5 dB (500 Hz)");
  EXPECT_EQ(tipOf(*panel, "IDS_DB2"), "0.0 dB (250 Hz)");
  module.calls.clear();
  // Reset sends a gain of 0 for its own band, and unlike a knob turn it is not notified.
  qelPanelRig::click(*panel, "IDS_RESET1");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kEqGain[0], 0.0f, false}}));
  qelPanelRig::click(*panel, "IDS_TWEAK6");
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0].caption, "Tweak");
  // The button is numbered from 1 and the dialog's index from 0, so the sixth button opens index
  // 5.
  EXPECT_EQ(dialogs.opened[0].index, 5);
  panel->Destroy();
}

// Hertz are cut to whole numbers, 440.7 to 440. Cutting 430.6 would give 430, below the knob's
// lower end of 430.5, so 431, the lowest whole value in range, is sent instead.
TEST_F(UtilityPanels, TunerPitchKnobSendsWholeHertzQuietly) {
  auto* panel = rig.make<utl_tuner_gui>({{"IDS_A", {430.5f, 450.0f, false}}});
  qelPanelRig::turn(*panel, "IDS_A", 440.7f);
  qelPanelRig::turn(*panel, "IDS_A", 430.6f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kTunerReference, 440.0f, false},
                                                     {'f', pc::kTunerReference, 431.0f, false}}));
  qelPanelRig::click(*panel, "IDS_NOISE");
  module.calls.clear();
  // Marks the silence parameter as having no stored value, so that the panel must fall back on its
  // own stated start.
  module.unwritten = {pc::kTunerSilence};
  module.floats[pc::kTunerReference] = 442.0f;
  panel->OnReflectPresetOnGUI();
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_A")->m_fValue, 442.0f);
  // The earlier press on this button does not outlast the reflection of the preset.
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_NOISE")->m_bPressed);
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_SILENCE")->m_bPressed);  // stated start: true
  EXPECT_TRUE(module.calls.empty());
  // Inactive: the tick only waits a second.
  module.active = false;
  // Cleared after the module goes inactive, so a read recorded from here on can come only from the
  // timer tick.
  module.reads.clear();
  qelFireTimer(panel->timer(), *panel);
  EXPECT_TRUE(module.reads.empty());
  panel->Destroy();
}

// Strings are numbered from 1 in the panel and from 0 in the code array. At the ends of the table
// a step still sends a value, but the same one: 95 + 1 stays 95 and 0 - 1 stays 0. In between, 29
// becomes 30.
TEST_F(UtilityPanels, MultiTunerNamesAndStepsWithinTheTable) {
  const char* names[] = {"E 1", "A 2", "D 2", "G 2", "B 3", "E 3"};
  for (int k = 0; k < 6; ++k) module.texts[pc::kStringNote[k]] = names[k];
  auto* panel = rig.make<utl_multi_tuner_gui>();
  panel->OnReflectPresetOnGUI();
  for (int k = 1; k <= 6; ++k) {
    auto* say = dynamic_cast<qelStaticText*>(panel->FindWindow(XRCID(("IDS_SAY_" + std::to_string(k)).c_str())));
    ASSERT_NE(say, nullptr);
    EXPECT_EQ(say->m_sText, names[k - 1]);
  }
  module.ints[pc::kStringNote[0]] = 95;
  module.ints[pc::kStringNote[1]] = 0;
  module.calls.clear();
  panel->stepNote(1, +1);
  panel->stepNote(2, -1);
  module.ints[pc::kStringNote[2]] = 29;
  panel->stepNote(3, +1);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'i', pc::kStringNote[0], 95, false},
                                                     {'i', pc::kStringNote[1], 0, false},
                                                     {'i', pc::kStringNote[2], 30, false}}));
  panel->Destroy();
}

TEST_F(UtilityPanels, LevelLearnSteps) {
  auto* panel = rig.make<utl_levels_gui>();
  qelPanelRig::click(*panel, "IDS_LEARN");
  // Pressing the button first resets the peak, so that sound from before the press does not count.
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kLevelResetPeak, 1.0f, false}}));
  module.calls.clear();
  module.floats[pc::kLevelPeakLeft] = -6.0f;
  // One tick turns the measured peak into the opposite adjustment: -6 dB gives +6 dB, sent without
  // notification and shown on the knob.
  qelFireTimer(panel->timer(), *panel);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kLevelAdjust, 6.0f, false}}));
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_LEVEL_ADJUST")->m_fValue, 6.0f);
  // Silence since the press: no peak, no step (not +32 dB).
  module.calls.clear();
  module.floats[pc::kLevelPeakLeft] = -FLT_MAX;
  qelFireTimer(panel->timer(), *panel);
  EXPECT_TRUE(module.calls.empty());
  // A knob event ends learning: the button pops out and the knob's value goes out notified.
  qelPanelRig::turn(*panel, "IDS_LEVEL_ADJUST", 2.0f);
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_LEARN")->m_bPressed);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kLevelAdjust, 2.0f, true}}));
  module.calls.clear();
  // A usable peak is supplied again, so the lack of a call shows that learning has ended and not
  // that there was nothing to learn from.
  module.floats[pc::kLevelPeakLeft] = -6.0f;
  qelFireTimer(panel->timer(), *panel);
  EXPECT_TRUE(module.calls.empty());
  panel->Destroy();
}

// Learning lasts 50 ticks: the button is still in after 49 and pops out on the next. The channels
// are adjusted separately and limited to 32 dB either way, so peaks of 40 and -40 give -32 and 32.
TEST_F(UtilityPanels, LevelLearnRunsOutOnTick50) {
  auto* panel = rig.make<utl_stereo_levels_gui>();
  qelPanelRig::click(*panel, "IDS_LEARN");
  module.floats[pc::kLevelPeakLeft] = 40.0f;
  module.floats[pc::kLevelPeakRight] = -40.0f;
  for (int tick = 1; tick <= 49; ++tick) qelFireTimer(panel->timer(), *panel);
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_LEARN")->m_bPressed);
  EXPECT_FLOAT_EQ(module.floats[pc::kLevelAdjust], -32.0f);
  EXPECT_FLOAT_EQ(module.floats[pc::kLevelAdjustRight], 32.0f);
  qelFireTimer(panel->timer(), *panel);
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_LEARN")->m_bPressed);
  panel->Destroy();
}

// These controls send their changes without notification, and a refresh sends nothing back.
TEST_F(UtilityPanels, AnalyserButtonsAndRefresh) {
  auto* panel = rig.make<utl_fanalyzer_gui>();
  qelPanelRig::click(*panel, "IDS_BUILD_MEAN");
  qelPanelRig::turn(*panel, "IDS_DB_OFFSET", 2.0f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kAnalyzerMean, 1.0f, false},
                                                     {'f', pc::kAnalyzerDbOffset, 2.0f, false}}));
  module.calls.clear();
  panel->OnReflectPresetOnGUI();
  EXPECT_TRUE(module.calls.empty());
  panel->Destroy();
}

// Closing either editor unprepares and prepares the module once. The counters run on through the
// test, so the second editor brings them to 2.
TEST_F(UtilityPanels, TubeAndToneStackEditorsRebuildTheModuleOnce) {
  auto* tube = rig.make<utl_tube_gui>();
  qelPanelRig::click(*tube, "IDS_TUBE");
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0].caption, "Tube");
  EXPECT_EQ(module.unprepares, 1);
  EXPECT_EQ(module.prepares, 1);
  // Forgets the reads made so far, so the next check sees just the two levels a refresh asks for,
  // output before input.
  module.reads.clear();
  tube->OnReflectPresetOnGUI();
  EXPECT_EQ(module.reads, (std::vector<int32_t>{pc::kOutputLevel, pc::kInputLevel}));
  tube->Destroy();
  auto* stack = rig.make<utl_tonestack_gui>();
  qelPanelRig::click(*stack, "IDS_TONESTACK");
  EXPECT_EQ(dialogs.opened.back().caption, "Tonestack");
  EXPECT_EQ(module.unprepares, 2);
  EXPECT_EQ(module.prepares, 2);
  stack->Destroy();
  // The tint repeats every 100 steps: 0 and 100 both give 1.1. Step 99 gives 0.902, which is 1.1 -
  // 99 * 0.002.
  EXPECT_FLOAT_EQ(utl_tube_gui::tintGain(0), 1.1f);
  EXPECT_FLOAT_EQ(utl_tube_gui::tintGain(100), 1.1f);
  EXPECT_FLOAT_EQ(utl_tube_gui::tintGain(99), 0.902f);
}

TEST_F(UtilityPanels, EditorOutlivingItsPanelLeavesTheModuleAlone) {
  auto* tube = rig.make<utl_tube_gui>();
  // The panel is deleted while its dialog is open, so the click handler resumes with its panel
  // gone. It must then not touch members or rebuild the module, and the test makes no Destroy call
  // of its own.
  dialogs.whileOpen = [tube] { delete tube; };
  qelControl* button = qelPanelRig::control(*tube, "IDS_TUBE");
  // The id is copied into the event beforehand, since the button is destroyed along with its panel
  // during processing.
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  tube->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(module.unprepares, 0);
  EXPECT_EQ(module.prepares, 0);
}

// One class serves both chains. It starts as chain A, and setChainB switches the background that
// the strip names.
TEST_F(UtilityPanels, SplitterStrips) {
  auto* a = new utl_splitter_a_gui(rig.frame, &module, &rig.effectEngine, wxPoint(0, 0));
  EXPECT_EQ(a->getBackgroundImageName(), "utl_splitter_a_background.jpg");
  EXPECT_EQ(a->getFaceButtons(), 0);
  EXPECT_EQ(a->getButtonGroupPosition(), wxPoint(674, 4));
  EXPECT_TRUE(a->setChainB());
  EXPECT_EQ(a->getBackgroundImageName(), "utl_splitter_b_background.jpg");
  EXPECT_EQ(utl_splitter_a_gui::labelText(false), "Signal chain A");
  EXPECT_EQ(utl_splitter_a_gui::labelText(true), "Signal chain B");
  delete a;
}

}  // namespace
