// The effect panels through a fake module: handler families and refresh order, the
// wah's choices, the tap delay's tip and taps, the gain-reduction meters, the noise
// gate's tick, the plug-in host and the convolution chooser.

#include "gui/panels/qelEffectPanelTestKit.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/effects/delay2_gui.h"
#include "gui/panels/effects/delay_gui.h"
#include "gui/panels/effects/fx_noisegate_gui.h"
#include "gui/panels/effects/qelCharacterPanel.h"
#include "gui/panels/effects/qelConvolutionPanel.h"
#include "gui/panels/effects/qelDirectoryLister.h"
#include "gui/panels/effects/qelMeterPanel.h"
#include "gui/panels/effects/qelPlainEffectLayouts.h"
#include "gui/panels/effects/vsthost_gui.h"
#include "gui/panels/effects/wah_gui.h"
#include "framework/qelAppPaths.h"
#include "gui/framework/fileselector/qelFileSelectorModel.h"
#include "support/qelTestDataDir.h"

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
namespace pc = qelParamCode;

namespace pc = qelParamCode;

// Looks the layout up by exact type name and takes the first match. An unknown name throws a
// string literal, so a misspelt type fails the test that asked for it instead of handing back a
// layout that belongs to another effect.
const qelPanelLayout& plain(const char* type) {
  for (const qelPanelLayout& l : qelPlainEffectLayouts())
    if (std::strcmp(l.typeName, type) == 0) return l;
  throw "no layout";
}

// GoogleTest builds a fresh fixture for each test, so module values, scripted keys and opened
// dialogs start anew. Static state does not: the convolution panel's directory lister, its last
// load folders and the application paths outlive a test, and a test that changes them has to put
// them back or clear them itself.
class EffectPanels : public ::testing::Test {
 protected:
  qelEffectFakeModule module;
  // Declared after the module because the rig and its engine keep references to it. Members are
  // destroyed in reverse order, so the module also outlives both.
  qelEffectPanelRig rig{module};
  qelScriptedInput input;
  // Installs itself as the panels' dialogs when built and puts the previous ones back when
  // destroyed, so a click in these tests records an entry instead of opening a real dialog.
  qelRecordingPanelDialogs dialogs;
};

TEST_F(EffectPanels, KnobFamilyOnAPedal) {
  struct Case {
    float min, max, value;
    bool ctrl;
    float sent;
  };
  // With Ctrl held the value goes down to a whole number, not to the nearest and not towards zero:
  // 7.6 sends 7 where rounding would give 8, and -2.3 sends -3 where cutting off the decimals
  // would give -2.
  const Case cases[] = {{-10, 10, 7.6f, false, 7.6f}, {-10, 10, 7.6f, true, 7.0f}, {-10, 10, -2.3f, true, -3.0f}};
  for (const Case& c : cases) {
    auto* panel = rig.buildWith<qelEffectPanel>(plain("ped_screamer"));
    qelPanelRig::control(*panel, "IDS_DRIVE")->setMin(c.min);
    qelPanelRig::control(*panel, "IDS_DRIVE")->setMax(c.max);
    // The scripted input is shared by the whole test, so Ctrl is held for this one turn and let go
    // straight after; otherwise the next case would start with it down.
    input.ctrl = c.ctrl;
    qelPanelRig::turn(*panel, "IDS_DRIVE", c.value);
    input.ctrl = false;
    EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kPedalGain, c.sent, true}})) << c.value;
    module.calls.clear();
    panel->Destroy();
  }
  // Inverted: the range written from 10 down to 0, the knob at 3, sends 7.
  auto* panel = rig.buildWith<qelEffectPanel>(plain("ped_guvnor"));
  qelControl* gain = qelPanelRig::control(*panel, "IDS_GAIN");
  // A minimum above the maximum is what marks the control as inverted. The value sent is then
  // mirrored within the range: the knob at 3 between 0 and 10 gives 10 - 3 = 7.
  gain->setMin(10.0f);
  gain->setMax(0.0f);
  ASSERT_TRUE(gain->m_bInverted);
  // The position is written straight into the field and the scroll event is sent by hand, so the
  // expected 7 has to come from the handling of that event.
  gain->m_fValue = 3.0f;
  wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, gain->GetId());
  gain->GetEventHandler()->ProcessEvent(event);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kPedalGain, 7.0f, true}}));
  panel->Destroy();
}

TEST_F(EffectPanels, ScreamerRefreshesInItsOrderWithoutWriting) {
  auto* panel = rig.buildWith<qelEffectPanel>(plain("ped_screamer"));
  // Set behind the panel's back, so the button can only light up through the refresh. The click
  // further down then finds it pressed, toggles it off and sends 0.
  module.bools[pc::kScreamerGermanium] = true;
  panel->OnReflectPresetOnGUI();
  // Comparing the whole vector pins the order and the number of reads: an extra, missing or
  // repeated read fails too. The rig clears the log after building the panel, so only this refresh
  // is in it.
  EXPECT_EQ(module.reads, (std::vector<int32_t>{pc::kPedalGain, pc::kPedalTone, pc::kPedalOutput,
                                                pc::kScreamerGermanium, pc::kPedalBass, pc::kPedalMid, pc::kPedalMix}));
  // Setting the controls from the module must not come back as edits. If it did, showing a preset
  // would already change it.
  EXPECT_TRUE(module.calls.empty());
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_GERMANIUM")->m_bPressed);
  qelPanelRig::click(*panel, "IDS_GERMANIUM");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kScreamerGermanium, 0.0f, false}}));
  panel->Destroy();
}

TEST_F(EffectPanels, ReadsStartFromWhatTheControlShows) {
  // A getter that writes nothing must not hand the previous knob's value on.
  auto* panel = rig.buildWith<qelEffectPanel>(plain("stereo_delay"));
  // 80 is the value that would turn up on the right-hand knob if one variable were reused for all
  // the reads. The knob is set to 3 beforehand, so a leftover can be told from the value the
  // control already shows.
  module.floats[pc::kDelay] = 80.0f;
  // Codes listed here make the fake's getter leave the caller's variable as it was, so what the
  // panel put in before the call is what ends up on the control.
  module.unwritten = {pc::kDelay2, pc::kStereoDelayAmbiance};
  qelPanelRig::control(*panel, "IDS_DELAY_RIGHT")->setValue(3.0f);
  panel->OnReflectPresetOnGUI();
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_DELAY_RIGHT")->m_fValue, 3.0f);
  // The ambiance switch's stated start is true: a silent getter shows it pressed.
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_AMBIANCE")->m_bPressed);
  panel->Destroy();
}

TEST_F(EffectPanels, WahModeReloadsTheAmountQuietly) {
  auto* panel = rig.make<wah_gui>();
  module.ints[pc::kWahMode] = 2;
  panel->OnReflectPresetOnGUI();
  ASSERT_TRUE(qelPanelRig::button(*panel, "IDS_TYPE_SMART")->m_bPressed);
  module.calls.clear();
  // Changed only in the module, so the knob can reach 6.5 only if the click on the mode makes the
  // panel read the amount again.
  module.floats[pc::kWahPosition] = 6.5f;
  qelPanelRig::click(*panel, "IDS_TYPE_SMART");  // lit already: stays lit, sends again
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_TYPE_SMART")->m_bPressed);
  // A single call is expected: the amount that was just reloaded is shown but not sent back. The
  // mode goes out with the last field false, whereas the response choice below has it true.
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'i', pc::kWahMode, 2.0f, false}}));
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_AMOUNT")->m_fValue, 6.5f);
  module.calls.clear();
  qelPanelRig::click(*panel, "IDS_HP");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'i', pc::kWahResponse, 2.0f, true}}));
  // A mode outside 0 to 3 lights none; one read serves the whole group.
  module.ints[pc::kWahMode] = 7;
  // The click on the mode has already read the amount, so the log is emptied to leave only the
  // reads of the coming refresh.
  module.reads.clear();
  panel->OnReflectPresetOnGUI();
  for (const char* id : {"IDS_TYPE_BPM", "IDS_TYPE_MIDI", "IDS_TYPE_SMART", "IDS_TYPE_AUTO"})
    EXPECT_FALSE(qelPanelRig::button(*panel, id)->m_bPressed) << id;
  // The mode appears once although four buttons depend on it, and so does the response. One read
  // for each button would make the list longer and fail here.
  EXPECT_EQ(module.reads, (std::vector<int32_t>{pc::kWahMinFrequency, pc::kWahMinQ, pc::kWahMaxFrequency, pc::kWahMaxQ,
                                               pc::kOvertones, pc::kWahMode, pc::kWahResponse, pc::kWahPosition,
                                               pc::kWahMix}));
  panel->Destroy();
}

// Two buttons stand for the two values of one bool: the ramp sends false and the sine is lit by
// true. A refresh has to set both, as the earlier click on the ramp must not leave it lit beside
// the sine.
TEST_F(EffectPanels, SweptFilterShapeIsABoolChoice) {
  auto* panel = rig.buildWith<qelEffectPanel>(plain("fx_03"));
  qelPanelRig::click(*panel, "IDS_RAMP");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kSineSweep, 0.0f, true}}));
  module.bools[pc::kSineSweep] = true;
  panel->OnReflectPresetOnGUI();
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_SINE")->m_bPressed);
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_RAMP")->m_bPressed);
  panel->Destroy();
}

TEST_F(EffectPanels, DelayTipNamesTheValueSent) {
  auto* panel = rig.make<delay_gui>({{"IDS_DELAY", {1, 1000, false}}});
  input.ctrl = true;
  qelPanelRig::turn(*panel, "IDS_DELAY", 70.6f);
  input.ctrl = false;
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kDelayMs, 70.0f, true}}));
  qelControl* knob = qelPanelRig::control(*panel, "IDS_DELAY");
  // The tip may go on after the line break, so only its first line is compared. The tempo is 60000
  // divided by the milliseconds: 60000 / 70 = 857.1, shown as 857. The tip follows the 70 that was
  // sent, not the 70.6 the knob was turned to.
  EXPECT_EQ(knob->tipText().BeforeFirst('\n'), "Delay: 70 ms (857 BPM)");
  module.calls.clear();
  qelPanelRig::turn(*panel, "IDS_DELAY", 70.6f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kDelayMs, 70.6f, true}}));
  // The milliseconds are rounded for display only, and the tempo comes from the exact value: 60000
  // / 70.6 = 849.9, shown as 850. Working from the displayed 71 would give 845.
  EXPECT_EQ(knob->tipText().BeforeFirst('\n'), "Delay: 71 ms (850 BPM)");
  // A tap is always true and quiet; every refresh releases the tap button.
  module.calls.clear();
  qelPanelRig::click(*panel, "IDS_TAP");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kTapTempo, 1.0f, false}}));
  panel->OnReflectPresetOnGUI();
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_TAP")->m_bPressed);
  EXPECT_EQ(qelPanelRig::control(*panel, "IDS_TAP")->m_iReleaseDelay, -1);
  panel->Destroy();
}

// One class serves both module types. For the two-tap type it removes the controls of taps two and
// three while the panel is set up, together with two static texts, and afterwards it must not read
// the parameters of the taps that are gone.
TEST_F(EffectPanels, TwoTapDelayLosesTapsTwoAndThree) {
  for (const char* type : {"delay", "delay2"}) {
    // Set before the panel is built, because the panel decides from the module's type which
    // controls to keep.
    module.type = type;
    auto* panel = new delay2_gui(rig.frame, &module, &rig.effectEngine, wxPoint(0, 0));
    panel->Create(rig.frame, wxID_ANY, wxPoint(0, 0), wxSize(750, 128));
    // The controls are made by hand here because the rig's own build creates the panel and
    // finishes its setup in one go. That leaves no moment to add the two static texts, which must
    // exist before the setup that may remove them.
    for (const qelPanelBinding& row : panel->layout().rows) qelPanelRig::makeControl(panel, row, {}, wxPoint(0, 0));
    new qelStaticText(panel, XRCID("ID_QELSTATICTEXT3"));
    new qelStaticText(panel, XRCID("ID_QELSTATICTEXT4"));
    panel->OnCreatePanelAndControls();
    const bool gone = std::strcmp(type, "delay2") == 0;
    // Compares absence with the expected absence, so it checks both directions: the windows must
    // be gone for "delay2" and must still be there for "delay".
    for (const char* id : {"IDS_TAP2", "IDS_TAP3", "ID_QELSTATICTEXT3", "ID_QELSTATICTEXT4"})
      EXPECT_EQ(panel->FindWindow(XRCID(id)) == nullptr, gone) << type << " " << id;
    module.reads.clear();
    panel->OnReflectPresetOnGUI();
    const std::vector<int32_t> all{pc::kDelayMs, pc::kDirectTap, pc::kTap1, pc::kTap2,
                                   pc::kTap3,    pc::kFeedback,  pc::kMix,  pc::kDepth};
    const std::vector<int32_t> two{pc::kDelayMs, pc::kDirectTap, pc::kTap1, pc::kFeedback, pc::kMix, pc::kDepth};
    // Eight reads for the full type and six for the two-tap one, in the same order with taps two
    // and three left out.
    EXPECT_EQ(module.reads, gone ? two : all) << type;
    EXPECT_EQ(panel->getBackgroundImageName(), "delay2_background.jpg");
    panel->Destroy();
  }
}

TEST_F(EffectPanels, GainReductionMeters) {
  struct Case {
    const char* type;
    float reading;
    bool active;
    float shown;
  };
  // The scale depends on the type: 12 shows as 0.5 on compressor2, as 12 / 24 would, but as 0.25
  // on the tube type, as 12 / 48 would. The simple compressor and the limiter report negative
  // values and still show positive ones. An inactive module shows 0 whatever its reading, a huge
  // reading stops at 2, and NaN becomes 0 rather than reaching the control.
  const Case cases[] = {
      {"compressor2", 12.0f, true, 0.5f},       {"compressor_tube", 12.0f, true, 0.25f},
      {"compressor_simple", -12.0f, true, 0.5f}, {"limiter", -6.0f, true, 0.25f},
      {"compressor2", 12.0f, false, 0.0f},      {"limiter", -FLT_MAX, true, 2.0f},
      {"compressor2", NAN, true, 0.0f},
  };
  for (const Case& c : cases) {
    module.active = c.active;
    module.floats[pc::kReduction] = c.reading;
    auto* panel = qelMakeFamilyPanel<qelMeterPanel>(rig, c.type);
    // The tick is delivered directly, so the test neither waits for a real timer nor depends on
    // its interval.
    qelFireTimer(panel->timer(), *panel);
    EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_PROGRESS_COMPRESSION")->m_fValue, c.shown) << c.type;
    EXPECT_TRUE(module.calls.empty());
    panel->Destroy();
  }
}

TEST_F(EffectPanels, TubeCompressorBassCut) {
  auto* panel = qelMakeFamilyPanel<qelMeterPanel>(rig, "compressor_tube");
  qelPanelRig::click(*panel, "IDS_BASSCUT");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kFeature1, 1.0f, true}}));
  EXPECT_EQ(panel->getBackgroundImageName(), "compressor_tube_background.jpg");
  panel->Destroy();
  // The picture's name is not always built from the type: this one is "comp_simple", while the
  // tube type uses its full name. A rule that just appends a suffix to the type would ask for the
  // wrong picture.
  auto* simple = qelMakeFamilyPanel<qelMeterPanel>(rig, "compressor_simple");
  EXPECT_EQ(simple->getBackgroundImageName(), "comp_simple_background.jpg");
  simple->Destroy();
}

TEST_F(EffectPanels, NoiseGateSettlingLearnAndMeters) {
  auto* panel = rig.make<fx_noisegate_gui>();
  // While the gate is busy a tick disables the learn button, the range, the levels, the thresholds
  // and the dB controls. The frequency control stays enabled, which shows that the tick does not
  // simply disable the whole panel.
  module.bools[pc::kGateBusy] = true;
  module.floats[pc::kGateGain1] = 0.25f;
  qelFireTimer(panel->timer(), *panel);
  for (const char* id : {"IDS_RANGE", "IDS_LEARN", "IDS_LEVEL1", "IDS_LEVEL4", "IDS_THRESHOLD1", "IDS_THRESHOLD4",
                         "IDS_DB2", "IDS_DB4"})
    EXPECT_FALSE(qelPanelRig::enabled(*panel, id)) << id;
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_FREQ"));
  // The meter shows how much is taken away, so it is one minus the gain: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_LEVEL1")->m_fValue, 0.75f);
  module.bools[pc::kGateBusy] = false;
  qelFireTimer(panel->timer(), *panel);
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_RANGE"));
  // A tick that changes no enabling leaves the controls' pictures as they are.
  for (const char* id : {"IDS_RANGE", "IDS_LEARN", "IDS_THRESHOLD2"}) qelPanelRig::control(*panel, id)->m_bDirty = false;
  qelFireTimer(panel->timer(), *panel);
  for (const char* id : {"IDS_RANGE", "IDS_LEARN", "IDS_THRESHOLD2"})
    EXPECT_FALSE(qelPanelRig::control(*panel, id)->m_bDirty) << id;
  // Learn: true, quiet; the next tick shows what was learned and releases the button.
  qelPanelRig::click(*panel, "IDS_LEARN");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kGateLearn, 1.0f, false}}));
  module.bools[pc::kGateLearn] = false;  // the module always reads the request back as off
  // Changed in the module without telling the panel. The tick after Learn has to fetch the range
  // again for the knob to show 10.
  module.floats[pc::kGateRange] = 10.0f;
  module.reads.clear();
  qelFireTimer(panel->timer(), *panel);
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_LEARN")->m_bPressed);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_RANGE")->m_fValue, 10.0f);
  // Inactive: the meters read 0 and the enabling is left alone.
  module.active = false;
  qelFireTimer(panel->timer(), *panel);
  // The gain is still 0.25 in the module, so a tick that ignored the inactive state would show
  // 0.75 here.
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_LEVEL1")->m_fValue, 0.0f);
  panel->Destroy();
}

// A skin may lack some of the controls, so the tick and the refresh have to cope with lookups that
// find nothing. The second threshold being disabled shows that the tick carried on past the
// missing ones.
TEST_F(EffectPanels, NoiseGateWithoutSomeControlsStillTicks) {
  auto* panel = rig.make<fx_noisegate_gui>({}, {"IDS_LEVEL3", "IDS_DB4", "IDS_LEARN", "IDS_RANGE"});
  module.bools[pc::kGateBusy] = true;
  qelFireTimer(panel->timer(), *panel);
  panel->OnReflectPresetOnGUI();
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_THRESHOLD2"));
  panel->Destroy();
  auto* bare = rig.make<fx_noisegate_gui>({}, {"IDS_LEVEL1"});
  qelFireTimer(bare->timer(), *bare);  // no first meter: the tick only re-arms
  // Without the first level meter the tick does not even ask whether the gate is busy, so no read
  // is logged. The rig emptied the log when it built this second panel.
  EXPECT_TRUE(module.reads.empty());
  bare->Destroy();
}

TEST_F(EffectPanels, PluginHostWithoutAPlugin) {
  auto* panel = rig.make<vsthost_gui>();
  // Nothing has told the fake module that a plug-in is loaded. The refresh then has to show the
  // host's own title, disable the editor button and leave the program list empty.
  panel->OnReflectPresetOnGUI();
  EXPECT_EQ(static_cast<qelStaticText*>(qelPanelRig::control(*panel, "IDS_PRODUCTNAME"))->m_sText,
            "Tessaron VST host");
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_OPEN_GUI"));
  EXPECT_EQ(static_cast<qelDropDown*>(qelPanelRig::control(*panel, "IDS_DROPDOWN_PRESETS"))->count(), 0);
  panel->Destroy();
}

TEST_F(EffectPanels, PluginHostListsAtMost128ProgramsUpToTheFirstUnnamed) {
  struct Case {
    int programs;
    int unnamed;
    int listed;
  };
  // 200 named programs stop at the limit of 128. With 20 programs and an empty name at index 5,
  // the indices 0 to 4 are listed, which makes 5. An unnamed index of -1 never matches, so every
  // program in the first case has a name.
  for (const Case c : {Case{200, -1, 128}, Case{20, 5, 5}}) {
    module.programs.clear();
    // The fake gives a name only for the index set by the last program query and forgets that
    // index after one read, so the panel has to query again before each name.
    for (int i = 0; i < c.programs; ++i) module.programs.push_back(i == c.unnamed ? "" : std::string("P").append(std::to_string(i)));
    module.bools[pc::kPluginLoaded] = true;
    // The percent sign is deliberate: the name has to arrive on the label unchanged, which it
    // would not if it were used as a format string.
    module.texts[pc::kPluginName] = "Fuzz %d";
    auto* panel = rig.make<vsthost_gui>();
    panel->OnReflectPresetOnGUI();
    EXPECT_EQ(static_cast<qelDropDown*>(qelPanelRig::control(*panel, "IDS_DROPDOWN_PRESETS"))->count(), c.listed);
    EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_OPEN_GUI"));
    EXPECT_EQ(static_cast<qelStaticText*>(qelPanelRig::control(*panel, "IDS_PRODUCTNAME"))->m_sText, "Fuzz %d");
    panel->Destroy();
  }
}

TEST_F(EffectPanels, PluginHostLoadMutesAroundTheManager) {
  auto* panel = rig.make<vsthost_gui>();
  qelPanelRig::click(*panel, "IDS_LOAD");
  // Stops the test if the log is too short, so that the indexed checks below cannot read past its
  // end.
  ASSERT_GE(module.events.size(), 4u);
  EXPECT_EQ(module.events[0], "doSkip(0,0)");
  EXPECT_EQ(module.events[1], "b" + std::to_string(pc::kPluginManage));
  EXPECT_EQ(module.events[2], "read " + std::to_string(pc::kPluginLoaded));  // the refresh
  // Looked for at the end instead of at a fixed position because the refresh may make further
  // reads. The mute has to last until the refresh is done, not just until the manager closes.
  EXPECT_EQ(module.events.back(), "dontSkip");
  module.calls.clear();
  qelPanelRig::click(*panel, "IDS_OPEN_GUI");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kPluginEditor, 0.0f, false}}));
  panel->Destroy();
}

TEST_F(EffectPanels, PluginHostSurvivesItsPanelGoingDuringTheManager) {
  auto* panel = rig.make<vsthost_gui>();
  qelControl* load = qelPanelRig::control(*panel, "IDS_LOAD");
  // The id is taken while the button still exists, and the event goes to the panel itself, so the
  // test does not touch the button again once it has been destroyed along with the panel.
  wxCommandEvent click(wxEVT_BUTTON, load->GetId());
  // The manager's loop runs a program change that rebuilds the column.
  module.duringSet = [panel](int32_t code) {
    // Deleted outright rather than with Destroy, so the panel is already gone when the setter
    // returns into its handler.
    if (code == pc::kPluginManage) delete panel;
  };
  panel->GetEventHandler()->ProcessEvent(click);
  // The function holds a pointer to the deleted panel, so it is dropped before any later setter
  // could run it.
  module.duringSet = nullptr;
  // No read follows the manager, as there is no panel left to refresh. The closing call is still
  // expected, or the engine would stay muted after the panel has gone.
  EXPECT_EQ(module.events,
            (std::vector<std::string>{"doSkip(0,0)", "b" + std::to_string(pc::kPluginManage), "dontSkip"}));
}

// Replaces the disk with a fixed tree: two files and the folder Sub at the top, and one file
// inside Sub. A path counts as Sub only with its trailing slash; any other path gets the top
// listing. The length test comes first because taking 5 from a shorter length would wrap around
// and make compare throw.
class TreeLister : public qelDirectoryLister {
 public:
  std::vector<Entry> list(const std::string& folder) const override {
    if (folder.size() > 6 && folder.compare(folder.size() - 5, 5, "/Sub/") == 0) return {{"Plate.ewav", false, false}};
    return {{"Room.wav", false, false}, {"Sub", true, false}, {"Hall.ewav", false, false}};
  }
};

TEST_F(EffectPanels, ImpulseChooserListsPicksAndLoads) {
  TreeLister tree;
  // The lister belongs to the class, not to one panel, and only a pointer to this local object is
  // passed. It has to be set back to null before the test ends.
  qelConvolutionPanel::setDirectoryLister(&tree);
  qelSetInstallationDir("/opt/tj");
  auto* panel = qelMakeFamilyPanel<qelConvolutionPanel>(rig, "convolver");
  auto* list = dynamic_cast<qelDropDown*>(qelPanelRig::control(*panel, "IDS_DROPDOWN_FILES"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  // Row 0 is the file in the subfolder although the lister names Room.wav first, so the list does
  // not simply keep the lister's order. The text shown separates folder and name with a bar and
  // drops ".ewav", while the extra keeps the relative path that is sent to the module.
  list->select(0, false);
  EXPECT_EQ(list->getSelectedText(), "Sub | Plate");
  EXPECT_EQ(list->getSelectedExtra(), "Sub/Plate.ewav");
  wxCommandEvent pick(wxEVT_COMBOBOX, list->GetId());
  list->GetEventHandler()->ProcessEvent(pick);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kRelativePath, 1.0f, false}}));
  EXPECT_EQ(module.textCalls,
            (std::vector<std::pair<int32_t, std::string>>{{pc::kImpulseName, "Sub/Plate.ewav"}}));
  // Nothing selected and nothing picked: nothing goes out.
  module.calls.clear();
  module.textCalls.clear();
  // Custom text leaves no row selected, and no file was chosen in the selector either, so the same
  // pick event that worked above has nothing to send.
  list->setCustomText("x");
  list->GetEventHandler()->ProcessEvent(pick);
  EXPECT_TRUE(module.calls.empty());
  EXPECT_TRUE(module.textCalls.empty());
  // A file copied in after the panel was built: picked in the selector, not in the list.
  list->m_sChosenFile = list->m_sFileDirectory + "New.wav";
  list->GetEventHandler()->ProcessEvent(pick);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kRelativePath, 1.0f, false}}));
  EXPECT_EQ(module.textCalls,
            (std::vector<std::pair<int32_t, std::string>>{{pc::kImpulseName, "New.wav"}}));
  module.calls.clear();
  module.textCalls.clear();
  // Load, OK: the relative-path switch off, then the full path as the name; the drop-down
  // shows it.
  dialogs.confirm = true;
  dialogs.path = "/home/u/x.wav";
  dialogs.folder = "/home/u";
  // The remembered folder is static and would decide where the dialog starts, so it is emptied
  // first. True selects the one for the cabinet panel; the reverb has its own.
  qelConvolutionPanel::lastLoadDir(true).clear();
  qelPanelRig::click(*panel, "IDS_LOAD");
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0].startFolder, "/opt/tj/impulses");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kRelativePath, 0.0f, false}}));
  EXPECT_EQ(module.textCalls,
            (std::vector<std::pair<int32_t, std::string>>{{pc::kImpulseName, "/home/u/x.wav"}}));
  EXPECT_EQ(list->faceText(), "/home/u/x.wav");
  EXPECT_EQ(qelConvolutionPanel::lastLoadDir(true), "/home/u");
  // A stress edit restarts the fade-in: mute and resume at once.
  module.events.clear();
  qelPanelRig::turn(*panel, "IDS_TYPE_A", 4.0f);
  // Only the second argument is set, which asks for the short restart. Loading a plug-in mutes
  // with both arguments off.
  EXPECT_EQ(module.events, (std::vector<std::string>{"doSkip(0,1)", "dontSkip"}));
  panel->Destroy();
  qelConvolutionPanel::setDirectoryLister(nullptr);
  qelResetAppPaths();
}

// A refused Load leaves the impulse that plays, and the module says so by its name and
// path switch: the list shows that impulse, at once and at every later reflect, never
// the refused file. A file the module takes shows by its full path.
TEST_F(EffectPanels, LoadShowsTheImpulseThatPlays) {
  TreeLister tree;
  qelConvolutionPanel::setDirectoryLister(&tree);
  struct Row {
    const char* type;
    std::string playing;  // the name of the impulse that plays before the Load
    bool relative;        // its path switch
    bool refused;         // the module refuses the loaded file
    const char* shown;
  };
  const Row rows[] = {
      {"convolver", "Sub/Plate.ewav", true, true, "Sub | Plate"},
      {"convolver", "/home/u/old.wav", false, true, "/home/u/old.wav"},
      {"reverb_3", "Hall.ewav", true, true, "Hall"},
      {"reverb_3", "/home/u/old.wav", false, true, "/home/u/old.wav"},
      {"convolver", "Hall.ewav", true, false, "/home/u/x.wav"},
      {"reverb_3", "Hall.ewav", true, false, "/home/u/x.wav"},
  };
  dialogs.confirm = true;
  dialogs.path = "/home/u/x.wav";
  dialogs.folder = "/home/u";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.type) + " " + row.playing + (row.refused ? " refused" : " taken"));
    module.texts[pc::kImpulseName] = row.playing;
    module.bools[pc::kRelativePath] = row.relative;
    // Plays a module that refuses the file. It runs inside the text setter, after the fake has
    // stored the new name, and puts the old name and path switch back, so the panel finds them
    // when it reads after the Load. The row is captured by copy and the module by reference.
    module.afterText = [&module = module, row](int32_t code) {
      if (code != pc::kImpulseName || !row.refused) return;
      module.texts[code] = row.playing;
      module.bools[pc::kRelativePath] = row.relative;
    };
    auto* panel = qelMakeFamilyPanel<qelConvolutionPanel>(rig, row.type);
    auto* list = dynamic_cast<qelDropDown*>(qelPanelRig::control(*panel, "IDS_DROPDOWN_FILES"));
    ASSERT_NE(list, nullptr);
    qelPanelRig::click(*panel, "IDS_LOAD");
    // The path is sent even when it is going to be refused; the panel learns of the refusal only
    // by reading the name back.
    EXPECT_EQ(module.textCalls.back(), (std::pair<int32_t, std::string>{pc::kImpulseName, "/home/u/x.wav"}));
    EXPECT_EQ(list->faceText(), row.shown) << "after the Load";
    // Overwrites the text so that the next check proves the refresh writes it. Without this the
    // text left by the Load would pass by itself.
    list->setCustomText("stale");
    panel->OnReflectPresetOnGUI();
    EXPECT_EQ(list->faceText(), row.shown) << "after a reflect";
    panel->Destroy();
  }
  module.afterText = nullptr;
  qelConvolutionPanel::setDirectoryLister(nullptr);
}

TEST_F(EffectPanels, LoadDialogThatOutlivesItsPanelChangesNothing) {
  TreeLister tree;
  qelConvolutionPanel::setDirectoryLister(&tree);
  auto* panel = qelMakeFamilyPanel<qelConvolutionPanel>(rig, "reverb_3");
  dialogs.confirm = true;
  dialogs.path = "/a/b.wav";
  dialogs.folder = "/a";
  // Runs while the dialog is open, before it answers. The dialog then still returns OK with a
  // path, but the panel that asked for it no longer exists, so neither the switch nor the name may
  // be sent.
  dialogs.whileOpen = [panel] { delete panel; };  // a program change rebuilt the column
  qelControl* load = qelPanelRig::control(*panel, "IDS_LOAD");
  wxCommandEvent click(wxEVT_BUTTON, load->GetId());
  click.SetEventObject(load);
  panel->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(module.calls.empty());
  EXPECT_TRUE(module.textCalls.empty());
  qelConvolutionPanel::setDirectoryLister(nullptr);
}

// The per-user data folder is the test's data directory, the shipped data lies in "data"
// beside a stand-in program, and the panels list the disk.
class ImpulseFolders : public EffectPanels {
 protected:
  void SetUp() override {
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    program = qelTestMakeTempDir("program");
    qelSetExecutableDir(program);
    // Both remembered folders are static and could hold what an earlier test loaded, which would
    // change where Load starts.
    qelConvolutionPanel::lastLoadDir(true).clear();
    qelConvolutionPanel::lastLoadDir(false).clear();
  }
  void TearDown() override { qelResetAppPaths(); }
  std::string user(const std::string& name) const { return qelTestDataDir() + name; }
  std::string shipped(const std::string& name) const { return program + "/data" + name; }
  static void touch(const std::string& path) {
    // Opening a file for writing does not create missing folders, so they are made first. The
    // names passed to the two path helpers begin with a slash because the helpers join them by
    // plain concatenation.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
  }
  // The rows the drop-down's picker shows at its root, over the same folders.
  static std::vector<std::string> pickerRows(const qelDropDown& list) {
    // A new model is set up on each call, so the rows reflect the folders as they are on disk at
    // that moment.
    qelFileSelectorModel model;
    wxArrayString extensions;
    extensions.Add("wav");
    extensions.Add("ewav");
    model.setMergedRoots(list.m_otherFileDirectories);
    model.setUpModel(list.m_sFileDirectory, wxString(), extensions, true);
    std::vector<std::string> rows;
    for (const auto& row : model.rows()) rows.push_back(row.text.utf8_string());
    return rows;
  }
  std::string program;
};

// A new user has no impulses folder of their own; one made while the program runs shows
// in the picker of a panel built before it, beside the shipped collection.
TEST_F(ImpulseFolders, PickerShowsTheUsersFolderMadeAfterThePanel) {
  touch(shipped("/impulses/Default 4x12.ewav"));
  auto* panel = qelMakeFamilyPanel<qelConvolutionPanel>(rig, "convolver");
  auto* list = dynamic_cast<qelDropDown*>(qelPanelRig::control(*panel, "IDS_DROPDOWN_FILES"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(pickerRows(*list), std::vector<std::string>{"Default 4x12.ewav"});
  // This creates the user's folder as well as the file. The panel is neither rebuilt nor refreshed
  // before the next check, so its list must have known the folder's path before the folder
  // existed.
  touch(user("/impulses/Mine.ewav"));
  EXPECT_EQ(pickerRows(*list), (std::vector<std::string>{"Default 4x12.ewav", "Mine.ewav"}));
  panel->Destroy();
}

// Load opens in the folder of the current impulse, wherever the resolver finds it, else in
// the shipped collection, else in the installation's impulses folder.
TEST_F(ImpulseFolders, LoadStartsAtTheCurrentImpulseOrTheShippedCollection) {
  const std::string elsewhere = qelTestMakeTempDir("elsewhere");
  touch(shipped("/impulses/Collection/Duskan 4x12/a.ewav"));
  touch(shipped("/reverbs/Amps/Duskan.ewav"));
  touch(user("/impulses/Mine/b.wav"));
  touch(elsewhere + "/Own/c.wav");
  struct Row {
    const char* type;
    bool relative;
    std::string name;
    std::string start;
  };
  // "Gone/d.ewav" is in neither folder, so the start falls back to the shipped impulses.
  // "Mine/b.wav" exists only in the user's folder, which shows that both places are searched for a
  // relative name. The reverb type looks under "reverbs" instead.
  const std::vector<Row> rows = {
      {"convolver", true, "Collection/Duskan 4x12/a.ewav", shipped("/impulses/Collection/Duskan 4x12")},
      {"convolver", true, "Mine/b.wav", user("/impulses/Mine")},
      {"convolver", false, elsewhere + "/Own/c.wav", elsewhere + "/Own"},
      {"convolver", true, "", shipped("/impulses")},
      {"convolver", true, "Gone/d.ewav", shipped("/impulses")},
      {"reverb_3", true, "Amps/Duskan.ewav", shipped("/reverbs/Amps")},
  };
  for (const Row& row : rows) {
    const bool cabinet = std::strcmp(row.type, "convolver") == 0;
    // Cleared for each row so that the folder remembered for this type cannot take the place of
    // the one worked out from the current impulse.
    qelConvolutionPanel::lastLoadDir(cabinet).clear();
    module.bools[pc::kRelativePath] = row.relative;
    module.texts[pc::kImpulseName] = row.name;
    dialogs.opened.clear();
    auto* panel = qelMakeFamilyPanel<qelConvolutionPanel>(rig, row.type);
    qelPanelRig::click(*panel, "IDS_LOAD");
    ASSERT_EQ(dialogs.opened.size(), 1u) << row.name;
    EXPECT_EQ(dialogs.opened[0].startFolder.utf8_string(), row.start) << row.type << " " << row.name;
    panel->Destroy();
  }
  // Nothing shipped and no current impulse: the installation's impulses folder.
  std::filesystem::remove_all(program + "/data");
  module.texts[pc::kImpulseName] = "";
  qelConvolutionPanel::lastLoadDir(true).clear();
  dialogs.opened.clear();
  auto* panel = qelMakeFamilyPanel<qelConvolutionPanel>(rig, "convolver");
  qelPanelRig::click(*panel, "IDS_LOAD");
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0].startFolder.utf8_string(), qelTestDataDir() + "/impulses");
  panel->Destroy();
}

TEST_F(EffectPanels, CharacterButtonsOpenTheirFilter) {
  auto* panel = qelMakeFamilyPanel<qelCharacterPanel>(rig, "reverb_2");
  qelPanelRig::click(*panel, "IDS_CHAR2");
  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0].kind, "filter");
  EXPECT_EQ(dialogs.opened[0].caption, "Character 2");
  // The index counts from 0 while the caption counts from 1, so the second button opens index 1 as
  // "Character 2". Opening the editor sends nothing to the module.
  EXPECT_EQ(dialogs.opened[0].index, 1);
  EXPECT_TRUE(module.calls.empty());
  panel->Destroy();
}

}  // namespace

// An impulse that came after the panel was built (saved by Save as IR, or put into the
// user's folder), picked in the selector: it plays, and the list names it at once and at
// every later reflect, as it names the impulses listed from the start.
TEST_F(ImpulseFolders, AnImpulseThatCameAfterThePanelIsNamedOncePicked) {
  touch(shipped("/impulses/Default 4x12.ewav"));
  auto* panel = qelMakeFamilyPanel<qelConvolutionPanel>(rig, "convolver");
  auto* list = dynamic_cast<qelDropDown*>(qelPanelRig::control(*panel, "IDS_DROPDOWN_FILES"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  // Both files are made after the panel has filled its list, so at this point neither has a row
  // that could be selected.
  touch(user("/impulses/Mine/x.wav"));
  touch(user("/impulses/y.wav"));
  const struct {
    const char* picked;  // below the user's impulses
    const char* shown;
  } rows[] = {{"Mine/x.wav", "Mine | x.wav"}, {"y.wav", "y.wav"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.picked);
    // As the drop-down takes a file from its selector.
    list->m_sChosenFile = list->m_sFileDirectory + row.picked;
    // Finds no row on the first pick of each file, since the list was filled before the files
    // existed. The pick event that follows has to add the row and select it.
    list->selectByExtra(list->getChosenFileRelative());
    wxCommandEvent pick(wxEVT_COMBOBOX, list->GetId());
    list->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(module.textCalls.back(), (std::pair<int32_t, std::string>{pc::kImpulseName, row.picked}));
    EXPECT_EQ(list->faceText(), row.shown);
    EXPECT_EQ(list->getSelectedExtra(), row.picked);
    panel->OnReflectPresetOnGUI();
    EXPECT_EQ(list->faceText(), row.shown) << "after a reflect";
  }
  // One row from the start plus one for each of the two files. Adding a row again at a refresh
  // would push the count above 3.
  EXPECT_EQ(list->count(), 3) << "each impulse listed once";
  panel->Destroy();
}

// A file chosen with LOAD from inside the impulse folders is named as the list names it
// there (the module keeps the full path it was given); a file elsewhere, or one that a
// file of the same name in the user's folder hides from the list, shows its full path.
TEST_F(ImpulseFolders, ALoadedFileInsideTheFoldersIsNamedAsTheListNamesIt) {
  const std::string elsewhere = qelTestMakeTempDir("elsewhere");
  touch(user("/impulses/Mine/put.wav"));
  touch(shipped("/impulses/Collection/a.ewav"));
  // The same name in both places: the user's file hides the shipped one in the list. Loading the
  // shipped copy therefore has to show its full path, because the plain "Both.wav" would name the
  // other file.
  touch(shipped("/impulses/Both.wav"));
  touch(user("/impulses/Both.wav"));
  touch(shipped("/reverbs/Halls/big.wav"));
  touch(elsewhere + "/Own/c.wav");
  struct Row {
    const char* type;
    std::string path;
    std::string shown;
  };
  const Row rows[] = {
      {"convolver", user("/impulses/Mine/put.wav"), "Mine | put.wav"},
      {"convolver", shipped("/impulses/Collection/a.ewav"), "Collection | a"},
      {"convolver", user("/impulses/Both.wav"), "Both.wav"},
      {"convolver", shipped("/impulses/Both.wav"), shipped("/impulses/Both.wav")},
      {"convolver", elsewhere + "/Own/c.wav", elsewhere + "/Own/c.wav"},
      {"reverb_3", shipped("/reverbs/Halls/big.wav"), "Halls | big.wav"},
  };
  dialogs.confirm = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // The Load of the previous row left its path in the module, so name and switch are reset
    // before the next panel is built.
    module.texts[pc::kImpulseName] = "";
    module.bools[pc::kRelativePath] = true;
    auto* panel = qelMakeFamilyPanel<qelConvolutionPanel>(rig, row.type);
    auto* list = dynamic_cast<qelDropDown*>(qelPanelRig::control(*panel, "IDS_DROPDOWN_FILES"));
    ASSERT_NE(list, nullptr);
    dialogs.path = wxString::FromUTF8(row.path);
    dialogs.folder = wxString::FromUTF8(std::filesystem::path(row.path).parent_path().string());
    module.calls.clear();
    module.textCalls.clear();
    qelPanelRig::click(*panel, "IDS_LOAD");
    // The switch goes off even for a file inside the impulse folders, and the full path is sent.
    // Only the text on the drop-down is shortened.
    EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kRelativePath, 0.0f, false}}));
    EXPECT_EQ(module.textCalls, (std::vector<std::pair<int32_t, std::string>>{{pc::kImpulseName, row.path}}));
    EXPECT_EQ(list->faceText().utf8_string(), row.shown) << "after the Load";
    list->setCustomText("stale");
    panel->OnReflectPresetOnGUI();
    EXPECT_EQ(list->faceText().utf8_string(), row.shown) << "after a reflect";
    panel->Destroy();
  }
}
