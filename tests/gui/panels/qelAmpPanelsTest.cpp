// The fourteen amp, preamp and power-amp panels through a fake module: each panel's
// gestures and the calls they make, its refresh (what it shows, in which order it
// reads, that it sets nothing) and its enabling, with the channel behaviours of the
// models (one value per channel, one choice among 180 to 182, codes a model lacks).

#include "gui/panels/qelPanelTestKit.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/filmstrip/qelFilmStripControl.h"
#include "gui/panels/amp_brennixDuskan_gui.h"
#include "gui/panels/amp_brennixFenmore_gui.h"
#include "gui/panels/amp_brennixKesh_gui.h"
#include "gui/panels/amp_brennixLorimer_gui.h"
#include "gui/panels/amp_brennixOberlin_gui.h"
#include "gui/panels/amp_brennixTarn_gui.h"
#include "gui/panels/power_01_gui.h"
#include "gui/panels/power_brennixDuskan_gui.h"
#include "gui/panels/power_brennixLorimer_gui.h"
#include "gui/panels/power_brennixTarn_gui.h"
#include "gui/panels/pre_brennixDuskan_gui.h"
#include "gui/panels/pre_brennixKesh_gui.h"
#include "gui/panels/pre_brennixLorimer_gui.h"
#include "gui/panels/pre_brennixTarn_gui.h"
#include "support/qelTestLogRecorder.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace {

namespace pc = qelParamCode;

// Fixture shared by all tests here: one fake module, one rig around it and a scripted input. A
// test sets up the module's state, builds a panel through the rig, acts on controls by XRC id,
// then compares the exact list of recorded calls. In such a record the first field is 'f' for a
// float or 'b' for a switch, then come the code, the value sent and whether the call is notified.
class AmpPanels : public ::testing::Test {
 protected:
  // GoogleTest constructs the fixture's members before it runs this, so nothing in the
  // construction of module, rig or input may depend on the directory chosen here.
  void SetUp() override { qelUseTestDataDir(); }

  // A panel's knobs, written out from its design rather than taken from its binding
  // table: each control (XRC id and parameter, in member order) and the parameters its
  // refresh reads, in the order it reads them.
  struct Knob {
    // XRC id, used both to compare with the layout rows and to find the control on the built
    // panel.
    const char* id;
    int32_t code;
  };
  // The two lists are kept apart because the orders differ: the Tarn amp lists IDS_OUTPUT_ADJUST
  // first among its controls but reads kPowerOutput last.
  struct PanelKnobs {
    std::vector<Knob> controls;
    std::vector<int32_t> refreshOrder;
  };

  // The panel binds exactly these knobs, each sends its own code unconverted and
  // notified, and a refresh shows each knob's parameter, reads them in the given order
  // and sets nothing.
  template <typename Panel>
  void expectKnobs(const PanelKnobs& knobs) {
    // First panel, used for the gestures only. It is destroyed before the refresh check, because
    // every knob on it has been turned to 3.25 and a refresh that missed one would be harder to
    // see.
    Panel* panel = rig.build<Panel>();
    // Sets of id and code pairs: the order of the rows does not matter here, but a knob missing
    // from either side or bound to another code does. Rows of other kinds, such as switches and
    // lamps, are skipped.
    std::set<std::pair<std::string, int32_t>> bound, expected;
    for (const qelPanelBinding& row : panel->layout().rows)
      if (row.kind == qelBindKind::Knob) bound.insert({row.xrcId, row.code});
    for (const Knob& k : knobs.controls) expected.insert({k.id, k.code});
    EXPECT_EQ(bound, expected) << "the panel's knobs";
    for (const Knob& k : knobs.controls) {
      // Cleared per knob, so the comparison below demands exactly one call. A knob that sent
      // twice, or also sent another parameter, would fail.
      module.calls.clear();
      qelPanelRig::turn(*panel, k.id, 3.25f);
      EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', k.code, 3.25f, true}})) << k.id;
    }
    panel->Destroy();

    // A value of its own for every knob, inside the test knobs' range 0 to 10, so that
    // two knobs shown swapped are seen.
    const auto shown = [](size_t i) { return 0.5f + 0.75f * static_cast<float>(i); };
    // The largest tables have ten knobs, so the values run from 0.5 (i = 0) to 0.5 + 0.75 * 9 =
    // 7.25 and stay inside the range. Every code in the table is overwritten, so values from a
    // panel checked earlier cannot leak in.
    for (size_t i = 0; i < knobs.controls.size(); ++i) module.floats[knobs.controls[i].code] = shown(i);
    // The last turn above left a call in module.calls and it is not cleared here. The check that
    // the refresh sets nothing therefore relies on the record being empty again once the new panel
    // is built.
    panel = rig.build<Panel>();
    rig.engine.calls.clear();
    panel->OnReflectPresetOnGUI();
    std::vector<int32_t> floatReads;
    // Reads of switches and other parameters are dropped, so only the order among the knobs is
    // pinned. Repeats are kept: a knob read twice in one refresh makes the list longer than
    // refreshOrder and fails.
    for (int32_t code : module.reads)
      if (std::count(knobs.refreshOrder.begin(), knobs.refreshOrder.end(), code) != 0) floatReads.push_back(code);
    EXPECT_EQ(floatReads, knobs.refreshOrder);
    // Both loops use the same index, so control i must show the value stored under its own code.
    // With knobs 0 and 1 swapped, 1.25 would appear where 0.5 is expected.
    for (size_t i = 0; i < knobs.controls.size(); ++i)
      EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, knobs.controls[i].id)->m_fValue, shown(i)) << knobs.controls[i].id;
    EXPECT_TRUE(module.calls.empty());
    EXPECT_TRUE(rig.engine.calls.empty());
    panel->Destroy();
  }

  // Ids of the layout rows whose control is disabled, sorted so that tests need not know the row
  // order. Rows without a window on the panel are passed over and do not count as disabled.
  std::vector<std::string> disabledIds(qelBoundPanel& panel) {
    std::vector<std::string> ids;
    for (const qelPanelBinding& row : panel.layout().rows) {
      wxWindow* window = panel.FindWindow(XRCID(row.xrcId));
      // IsThisEnabled gives the window's own state. IsEnabled would also be false for a child of a
      // disabled parent, which would hide whether the panel disabled this control itself.
      if (window != nullptr && !window->IsThisEnabled()) ids.push_back(row.xrcId);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // Takes its argument by value, so callers can pass a braced list and their own vectors stay
  // unsorted. Expected lists go through this because disabledIds returns a sorted one.
  static std::vector<std::string> sorted(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // Must stay declared before rig: members are initialised in declaration order and rig is built
  // from this object. It is also shared state, so a test that builds several panels has to reset
  // active and the like itself.
  qelFakePanelModule module;
  qelPanelRig rig{module};
  // Lives as long as the test, so a modifier key set on it stays down until the test releases it.
  qelScriptedInput input;
};

}  // namespace

// Knob codes and refresh order of every panel.

TEST_F(AmpPanels, KnobCodesAndRefreshOrder) {
  // Two channels with a gain and a post each: the lead pair uses kGain1 and kPowerDrive, the
  // rhythm pair kGain2 and kPowerDrive2. Swapping a pair would still compile and look plausible,
  // which is why the codes are spelled out.
  const PanelKnobs tarnAmp = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput},
                               {"IDS_LEAD_GAIN", pc::kGain1},
                               {"IDS_LEAD_POST", pc::kPowerDrive},
                               {"IDS_RYTHM_GAIN", pc::kGain2},
                               {"IDS_RYTHM_POST", pc::kPowerDrive2},
                               {"IDS_BASS", pc::kAmpBass},
                               {"IDS_MID", pc::kAmpMid},
                               {"IDS_TREBLE", pc::kAmpTreble},
                               {"IDS_RESONANCE", pc::kAmpResonance},
                               {"IDS_PRESENCE", pc::kAmpPresence}},
                              {pc::kGain1, pc::kPowerDrive, pc::kGain2, pc::kPowerDrive2, pc::kAmpBass, pc::kAmpMid,
                               pc::kAmpTreble, pc::kAmpResonance, pc::kAmpPresence, pc::kPowerOutput}};
  // The amp's table without resonance and presence; the refresh still ends with the output.
  const PanelKnobs tarnPre = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput},
                               {"IDS_LEAD_GAIN", pc::kGain1},
                               {"IDS_LEAD_POST", pc::kPowerDrive},
                               {"IDS_RYTHM_GAIN", pc::kGain2},
                               {"IDS_RYTHM_POST", pc::kPowerDrive2},
                               {"IDS_BASS", pc::kAmpBass},
                               {"IDS_MID", pc::kAmpMid},
                               {"IDS_TREBLE", pc::kAmpTreble}},
                              {pc::kGain1, pc::kPowerDrive, pc::kGain2, pc::kPowerDrive2, pc::kAmpBass, pc::kAmpMid,
                               pc::kAmpTreble, pc::kPowerOutput}};
  // One gain and one post knob serve both channels here, so kGain2 and kPowerDrive2 do not appear.
  const PanelKnobs fenmore = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput},
                               {"IDS_PRE", pc::kGain1},
                               {"IDS_POST", pc::kPowerDrive},
                               {"IDS_BASS", pc::kAmpBass},
                               {"IDS_MID", pc::kAmpMid},
                               {"IDS_TREBLE", pc::kAmpTreble},
                               {"IDS_RESONANCE", pc::kAmpResonance},
                               {"IDS_PRESENCE", pc::kAmpPresence}},
                              {pc::kGain1, pc::kPowerDrive, pc::kAmpBass, pc::kAmpMid, pc::kAmpTreble,
                               pc::kAmpResonance, pc::kAmpPresence, pc::kPowerOutput}};
  // The reverb sits before resonance among the controls but is read after everything else, even
  // after the output.
  const PanelKnobs duskanAmp = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput},
                                 {"IDS_FIRST_GAIN", pc::kGain1},
                                 {"IDS_SECOND_GAIN", pc::kGain2},
                                 {"IDS_BASS", pc::kAmpBass},
                                 {"IDS_MID", pc::kAmpMid},
                                 {"IDS_TREBLE", pc::kAmpTreble},
                                 {"IDS_REVERB", pc::kReverbAmount},
                                 {"IDS_RESONANCE", pc::kAmpResonance},
                                 {"IDS_PRESENCE", pc::kAmpPresence}},
                                {pc::kGain1, pc::kGain2, pc::kAmpBass, pc::kAmpMid, pc::kAmpTreble, pc::kAmpResonance,
                                 pc::kAmpPresence, pc::kPowerOutput, pc::kReverbAmount}};
  // Here the output is the last control, yet the refresh reads it before the reverb, as on the
  // amp.
  const PanelKnobs duskanPre = {
      {{"IDS_FIRST_GAIN", pc::kGain1},
       {"IDS_SECOND_GAIN", pc::kGain2},
       {"IDS_REVERB", pc::kReverbAmount},
       {"IDS_BASS", pc::kAmpBass},
       {"IDS_MID", pc::kAmpMid},
       {"IDS_TREBLE", pc::kAmpTreble},
       {"IDS_OUTPUT_ADJUST", pc::kPowerOutput}},
      {pc::kGain1, pc::kGain2, pc::kAmpBass, pc::kAmpMid, pc::kAmpTreble, pc::kPowerOutput, pc::kReverbAmount}};
  // IDS_MASTER uses kPowerDrive, the code behind IDS_LEAD_POST on the Tarn panels: the same code
  // has different knob names from model to model.
  const PanelKnobs oberlin = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput},
                               {"IDS_FIRST_GAIN", pc::kGain1},
                               {"IDS_SECOND_GAIN", pc::kGain2},
                               {"IDS_MASTER", pc::kPowerDrive},
                               {"IDS_BASS", pc::kAmpBass},
                               {"IDS_MID", pc::kAmpMid},
                               {"IDS_TREBLE", pc::kAmpTreble}},
                              {pc::kGain1, pc::kGain2, pc::kPowerDrive, pc::kAmpBass, pc::kAmpMid, pc::kAmpTreble,
                               pc::kPowerOutput}};
  // The noise gate stands among the gain knobs but is read at the very end, after the output.
  const PanelKnobs keshAmp = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput},
                               {"IDS_FIRST_GAIN", pc::kGain1},
                               {"IDS_SECOND_GAIN", pc::kGain2},
                               {"IDS_MASTER", pc::kPowerDrive},
                               {"IDS_NOISE_GATE", pc::kNoiseControl},
                               {"IDS_BASS", pc::kAmpBass},
                               {"IDS_MID", pc::kAmpMid},
                               {"IDS_TREBLE", pc::kAmpTreble},
                               {"IDS_RESONANCE", pc::kAmpResonance},
                               {"IDS_PRESENCE", pc::kAmpPresence}},
                              {pc::kGain1, pc::kGain2, pc::kPowerDrive, pc::kAmpBass, pc::kAmpMid, pc::kAmpTreble,
                               pc::kAmpResonance, pc::kAmpPresence, pc::kPowerOutput, pc::kNoiseControl}};
  const PanelKnobs keshPre = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput},
                               {"IDS_FIRST_GAIN", pc::kGain1},
                               {"IDS_SECOND_GAIN", pc::kGain2},
                               {"IDS_MASTER", pc::kPowerDrive},
                               {"IDS_NOISE_GATE", pc::kNoiseControl},
                               {"IDS_BASS", pc::kAmpBass},
                               {"IDS_MID", pc::kAmpMid},
                               {"IDS_TREBLE", pc::kAmpTreble}},
                              {pc::kGain1, pc::kGain2, pc::kPowerDrive, pc::kAmpBass, pc::kAmpMid, pc::kAmpTreble,
                               pc::kPowerOutput, pc::kNoiseControl}};
  const PanelKnobs power01 = {{{"IDS_DRIVE", pc::kPowerDrive}, {"IDS_OUTPUT_ADJUST", pc::kPowerOutput}},
                              {pc::kPowerDrive, pc::kPowerOutput}};
  // One table for two panels: the Tarn and Duskan power amps must keep the same knobs and the same
  // order. A change to one of them needs a table of its own.
  const PanelKnobs powerStage = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput},
                                  {"IDS_RESONANCE", pc::kAmpResonance},
                                  {"IDS_PRESENCE", pc::kAmpPresence}},
                                 {pc::kAmpResonance, pc::kAmpPresence, pc::kPowerOutput}};
  const PanelKnobs powerLorimer = {{{"IDS_OUTPUT_ADJUST", pc::kPowerOutput}}, {pc::kPowerOutput}};

  // Every call builds its panel twice, once for gestures and once for the refresh, all on the one
  // fake module.
  expectKnobs<amp_brennixTarn_gui>(tarnAmp);
  expectKnobs<pre_brennixTarn_gui>(tarnPre);
  expectKnobs<amp_brennixFenmore_gui>(fenmore);
  expectKnobs<amp_brennixDuskan_gui>(duskanAmp);
  expectKnobs<pre_brennixDuskan_gui>(duskanPre);
  expectKnobs<amp_brennixOberlin_gui>(oberlin);
  expectKnobs<amp_brennixKesh_gui>(keshAmp);
  expectKnobs<pre_brennixKesh_gui>(keshPre);
  expectKnobs<power_01_gui>(power01);
  expectKnobs<power_brennixTarn_gui>(powerStage);
  expectKnobs<power_brennixDuskan_gui>(powerStage);
  expectKnobs<power_brennixLorimer_gui>(powerLorimer);
}

// Tarn amp and preamp.

TEST_F(AmpPanels, TarnLeadChannelSwitchesLampsAndRhythmSwitches) {
  // Real images, each in its own colour, so that the test can look at a pixel of the loaded lamp
  // as well as at its path.
  qelWriteSkinImage("skins/Tarn_green_on.png", 4, 4, *wxGREEN);
  qelWriteSkinImage("skins/Tarn_red_on.png", 4, 4, *wxRED);
  qelWriteSkinImage("skins/Tarn_green_off.png", 4, 4, wxColour(0, 40, 0));
  qelWriteSkinImage("skins/Tarn_red_off.png", 4, 4, wxColour(40, 0, 0));
  // kTypeA true means the rhythm channel; kTypeB is the state behind IDS_BRIGHT and kClean the one
  // behind IDS_HIGH_INPUT. All three start true, so the refresh has to turn something on for each.
  module.bools = {{pc::kTypeA, true}, {pc::kTypeB, true}, {pc::kClean, true}};
  auto* panel = rig.build<amp_brennixTarn_gui>();
  panel->OnReflectPresetOnGUI();
  auto* rhythm = dynamic_cast<qelStaticBitmap*>(qelPanelRig::control(*panel, "IDS_LED_RYTHM"));
  auto* lead = dynamic_cast<qelStaticBitmap*>(qelPanelRig::control(*panel, "IDS_LED_LEAD"));
  EXPECT_EQ(rhythm->m_sSkinPath, "skins/Tarn_green_on.png");
  EXPECT_EQ(lead->m_sSkinPath, "skins/Tarn_red_off.png");
  // IDS_BRIGHT can be used on the rhythm channel only, as the check after the channel change
  // shows.
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_BRIGHT"));
  qelPanelRig::click(*panel, "IDS_CRUNCH");
  qelPanelRig::click(*panel, "IDS_HIGH_INPUT");
  // IDS_CRUNCH was released and sends 1 without notification. IDS_HIGH_INPUT was shown pressed,
  // since kClean is true, so its click releases it and sends 0, notified.
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kTypeC, 1, false}, {'b', pc::kClean, 0, true}}));

  module.calls.clear();
  qelPanelRig::click(*panel, "IDS_LEAD_CHANNEL");
  // The button says lead while the parameter says rhythm, so the value is inverted: pressing it
  // sends kTypeA = 0.
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kTypeA, 0, true}}));
  // The test calls no refresh after the click, so the gesture itself has to switch both lamps.
  EXPECT_EQ(rhythm->m_sSkinPath, "skins/Tarn_green_off.png");
  EXPECT_EQ(lead->m_sSkinPath, "skins/Tarn_red_on.png");
  uint8_t r, g, b, a;
  // ASSERT, because r and g are uninitialised if the read fails. The pixel proves that the picture
  // was replaced along with the path: the off lamp would give a red of 40, not 255.
  ASSERT_TRUE(lead->m_pPicture->getPixel(1, 1, r, g, b, a));
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_BRIGHT"));
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_CRUNCH"));
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_BRIGHT")->m_bPressed);  // state kept
  // Both gain knobs stay usable on either channel; the channel rule covers only the rhythm
  // switches.
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_LEAD_GAIN"));
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_RYTHM_GAIN"));

  // Bypassed, the channel no longer matters: the expected list is every id of the layout, so a row
  // the panel forgot to disable shows up by name.
  module.active = false;
  panel->OnReflectPresetOnGUI();
  std::vector<std::string> all;
  for (const qelPanelBinding& row : panel->layout().rows) all.push_back(row.xrcId);
  EXPECT_EQ(disabledIds(*panel), sorted(all));  // lamps too
  panel->Destroy();
}

TEST_F(AmpPanels, TarnPreampRhythmAndLeadStates) {
  struct Case {
    bool rhythm;
    bool leadPressed, brightEnabled;
  };
  // kTypeA true gives a released lead button and an enabled IDS_BRIGHT; false gives the reverse.
  // IDS_BRIGHT stays pressed in both cases, because kTypeB is shown even while the switch is
  // disabled.
  for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
    module.bools = {{pc::kTypeA, c.rhythm}, {pc::kTypeB, true}};
    auto* panel = rig.build<pre_brennixTarn_gui>();
    panel->OnReflectPresetOnGUI();
    EXPECT_EQ(qelPanelRig::button(*panel, "IDS_LEAD_CHANNEL")->m_bPressed, c.leadPressed);
    EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_BRIGHT")->m_bPressed);
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_BRIGHT"), c.brightEnabled);
    // The blanket enabling of an enable change does not win over the channel.
    panel->OnModuleEnableChanged();
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_CRUNCH"), c.brightEnabled);
    panel->Destroy();
  }
}

TEST_F(AmpPanels, TarnPreampWithoutAnySkinControl) {
  // Every member null: a failed layout load. Nothing may be touched.
  auto* panel = new pre_brennixTarn_gui(rig.frame, &module, &rig.engine, wxPoint(0, 0));
  panel->OnCreatePanelAndControls();
  panel->OnReflectPresetOnGUI();
  panel->OnModuleEnableChanged();
  // Gestures are run by row index, since there is no control to find by id. Every row is tried, so
  // each kind of gesture in this layout has to cope with its missing control and send nothing.
  for (int row = 0; row < static_cast<int>(panel->layout().rows.size()); ++row) panel->runGesture(row);
  EXPECT_TRUE(module.calls.empty());
  delete panel;
}

TEST_F(AmpPanels, MissingLampIsLoggedOnceAndShowsNothing) {
  qelTestLogRecorder log;
  // Lead channel, so the lamp asked for is skins/Tarn_red_on.png, an image this test does not
  // write.
  module.bools = {{pc::kTypeA, false}};
  auto* panel = rig.build<pre_brennixTarn_gui>();
  // Refreshed twice on purpose: the second refresh asks for the same missing image and must not
  // add another message.
  panel->OnReflectPresetOnGUI();
  panel->OnReflectPresetOnGUI();
  auto* lead = dynamic_cast<qelStaticBitmap*>(qelPanelRig::control(*panel, "IDS_LED_LEAD"));
  // With no image to load, the lamp holds a picture one pixel wide instead of a null one, so the
  // pointer can still be followed.
  EXPECT_EQ(lead->m_pPicture->m_iWidth, 1);
  int reports = 0;
  for (const std::string& message : log.messages()) {
    if (message.find("Missing lamp image skins/Tarn_red_on.png") != std::string::npos) ++reports;
  }
  EXPECT_LE(reports, 1);  // once per process: an earlier test of the same run may have reported it
  panel->Destroy();
}

// Fenmore.

TEST_F(AmpPanels, FenmoreLampLabelAndCaptions) {
  // kTypeA false selects the lead channel: one lamp changes colour and one text changes its word,
  // where the Tarn panels have a lamp for each channel.
  module.bools = {{pc::kTypeA, false}};
  auto* panel = rig.build<amp_brennixFenmore_gui>();
  panel->OnReflectPresetOnGUI();
  auto* lamp = dynamic_cast<qelStaticBitmap*>(qelPanelRig::control(*panel, "IDS_LED_CHANNEL"));
  auto* say = dynamic_cast<qelStaticText*>(qelPanelRig::control(*panel, "IDS_SAY_CHANNEL"));
  EXPECT_EQ(lamp->m_sSkinPath, "skins/Tarn_red_on.png");
  EXPECT_EQ(say->m_sText, "LEAD");
  // The captions follow their switches: greyed on lead, enabled again on rhythm.
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_LABEL_BRIGHT"));
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_LABEL_CRUNCH"));

  qelPanelRig::click(*panel, "IDS_LEAD_CHANNEL");  // shown pressed: this releases it
  // Releasing the lead button sends the inverted value, kTypeA = 1, and the lamp, the text and the
  // captions change with the click, without a refresh from the test.
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kTypeA, 1, true}}));
  EXPECT_EQ(lamp->m_sSkinPath, "skins/Tarn_green_on.png");
  EXPECT_EQ(say->m_sText, "RHYTHM");
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_LABEL_BRIGHT"));
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_LABEL_CRUNCH"));

  module.active = false;
  panel->OnReflectPresetOnGUI();
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_SAY_CHANNEL"));  // the channel name keeps its state
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_LABEL_BRIGHT"));
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_LED_CHANNEL"));
  panel->Destroy();
}

// Duskan amp and preamp.

TEST_F(AmpPanels, DuskanChannelReReadsTheLeadChannel) {
  // With perChannel the fake keeps one value per channel for a parameter. The index follows
  // kClean: channelFloats[1] belongs to the clean channel, channelFloats[0] to the other one.
  module.perChannel = true;
  module.bools = {{pc::kClean, true}};
  module.channelFloats[0] = {{pc::kGain1, 7.0f}, {pc::kAmpBass, 6.0f}, {pc::kAmpMid, 5.0f}, {pc::kAmpTreble, 4.0f}};
  module.channelFloats[1] = {{pc::kGain1, 1.0f}, {pc::kAmpBass, 2.0f}, {pc::kAmpMid, 3.0f}, {pc::kAmpTreble, 3.5f}};
  auto* panel = rig.build<amp_brennixDuskan_gui>();
  panel->OnReflectPresetOnGUI();
  // On the clean channel the second gain and the two boosts are out of use; after the change below
  // the only control out of use is IDS_BRIGHT.
  EXPECT_EQ(disabledIds(*panel), sorted({"IDS_SECOND_GAIN", "IDS_VOLUME_BOOST", "IDS_GAIN_BOOST"}));
  module.reads.clear();
  qelPanelRig::click(*panel, "IDS_BRIGHT");  // refreshes nothing
  EXPECT_EQ(module.reads, std::vector<int32_t>{});
  // kClean goes from 1 to 0, so the four knobs must be read again: IDS_FIRST_GAIN moves from the
  // clean 1.0 to 7.0. Without the second read the knobs would keep showing the channel just left.
  qelPanelRig::click(*panel, "IDS_CHANNEL");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kFeature1, 1, false}, {'b', pc::kClean, 0, false}}));
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_FIRST_GAIN")->m_fValue, 7.0f);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_BASS")->m_fValue, 6.0f);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_MID")->m_fValue, 5.0f);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_TREBLE")->m_fValue, 4.0f);
  EXPECT_EQ(disabledIds(*panel), sorted({"IDS_BRIGHT"}));

  module.calls.clear();
  // Possible only now: both boosts were disabled on the clean channel. Each sends its own code,
  // without notification.
  qelPanelRig::click(*panel, "IDS_VOLUME_BOOST");
  qelPanelRig::click(*panel, "IDS_GAIN_BOOST");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kFeature2, 1, false}, {'b', pc::kFeature3, 1, false}}));
  panel->Destroy();
}

TEST_F(AmpPanels, DuskanPreampInactiveRefreshLeavesTheBaseRows) {
  module.active = false;
  module.bools = {{pc::kClean, true}};
  auto* panel = rig.build<pre_brennixDuskan_gui>();
  // An inactive refresh does not disable everything on this panel: IDS_FIRST_GAIN and IDS_REVERB
  // are not in the list and keep their state. The full enabling comes from OnModuleEnableChanged.
  panel->OnReflectPresetOnGUI();
  EXPECT_EQ(disabledIds(*panel), sorted({"IDS_BRIGHT", "IDS_SECOND_GAIN", "IDS_VOLUME_BOOST", "IDS_GAIN_BOOST",
                                         "IDS_BASS", "IDS_MID", "IDS_TREBLE", "IDS_OUTPUT_ADJUST"}));
  // Re-enabled on the clean channel: the blanket enabling, then the channel rule again.
  module.active = true;
  panel->OnModuleEnableChanged();
  EXPECT_EQ(disabledIds(*panel), sorted({"IDS_SECOND_GAIN", "IDS_VOLUME_BOOST", "IDS_GAIN_BOOST"}));
  panel->Destroy();
}

// Oberlin.

TEST_F(AmpPanels, OberlinSelectorLabelsAndSnapping) {
  // With oneChoice the fake treats the three channel codes as one choice, so setting one clears
  // the others, and the panel must not send a 0 for the channel it leaves.
  module.oneChoice = true;
  module.bools = {{pc::kThreeChannelDrive, true}};
  module.unwritten = {pc::kGain2};  // the clean channel has no second gain
  // Range 0 to 10, not locked to steps. The last flag asks for a film strip control, which the
  // casts below need in order to read the labels.
  const qelTestControlForm strip{0, 10, false, true};
  auto* panel = rig.build<amp_brennixOberlin_gui>(
      {{"IDS_CHANNEL", {0, 2, false}}, {"IDS_FIRST_GAIN", strip}, {"IDS_SECOND_GAIN", strip}});
  // A recognisable value set by hand. If the panel showed a default or an old variable for the
  // parameter it cannot read, the 6.0 checked below would be lost.
  qelPanelRig::control(*panel, "IDS_SECOND_GAIN")->setValue(6.0f);
  // 0.3 falls in position 0, the clean channel. The selector then snaps to 0.00001, just above the
  // whole number, so cutting off the fraction still gives 0.
  qelPanelRig::turn(*panel, "IDS_CHANNEL", 0.3f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kThreeChannelClean, 1, true}}));
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_CHANNEL")->m_fValue, 0.00001f);
  auto* first = dynamic_cast<qelFilmStripControl*>(qelPanelRig::control(*panel, "IDS_FIRST_GAIN"));
  auto* second = dynamic_cast<qelFilmStripControl*>(qelPanelRig::control(*panel, "IDS_SECOND_GAIN"));
  // The labels follow the channel: on clean the first knob is the volume and the second has no
  // name; on crunch they read GAIN and VOLUME.
  EXPECT_EQ(first->m_sLabel, "VOLUME");
  EXPECT_EQ(second->m_sLabel, "");
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_SECOND_GAIN"));
  EXPECT_FLOAT_EQ(second->m_fValue, 6.0f);  // an unwritten read hands on nothing

  module.calls.clear();
  // A button selects the same channels as the selector, and the selector must move along: position
  // 1 is shown as 1.00001.
  qelPanelRig::click(*panel, "IDC_SELECT_CRUNCH");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kThreeChannelCrunch, 1, true}}));
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_CHANNEL")->m_fValue, 1.00001f);
  EXPECT_EQ(first->m_sLabel, "GAIN");
  EXPECT_EQ(second->m_sLabel, "VOLUME");
  EXPECT_TRUE(qelPanelRig::enabled(*panel, "IDS_SECOND_GAIN"));
  panel->Destroy();
}

TEST_F(AmpPanels, OberlinLockedSelectorAndPositionOutsideTheChannels) {
  module.oneChoice = true;
  // The index is the selector position: 0 clean, 1 crunch, 2 drive.
  const int32_t byPosition[] = {pc::kThreeChannelClean, pc::kThreeChannelCrunch, pc::kThreeChannelDrive};
  for (int position = 0; position < 3; ++position) {
    module.bools = {{byPosition[position], true}};
    // A locked selector over 0 to 3 rests in the middle of its step, at 0.5, 1.5 or 2.5, where the
    // unlocked one rests just above the whole number.
    auto* panel = rig.build<amp_brennixOberlin_gui>({{"IDS_CHANNEL", {0, 3, true}}});
    panel->OnReflectPresetOnGUI();
    EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_CHANNEL")->m_fValue, static_cast<float>(position) + 0.5f);
    // 3.5 lies past the last channel. Nothing may be sent, and the selector has to go back to the
    // channel the module still has, for example to 1.5 for crunch.
    qelPanelRig::turn(*panel, "IDS_CHANNEL", 3.5f);  // position 3: no channel
    EXPECT_TRUE(module.calls.empty());
    EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_CHANNEL")->m_fValue, static_cast<float>(position) + 0.5f);
    panel->Destroy();
  }
}

// Lorimer amp and preamp.

TEST_F(AmpPanels, LorimerDialScale) {
  struct Case {
    const char* id;
    float dial;
    bool locked;
    int32_t code;
    float sent;
  };
  // The dial runs from 1 to 12 and the parameter is (dial - 1) * 11 / 12, held to 10: 6.5 gives
  // 5.5 * 11 / 12 = 121 / 24, and 12 would give 10.08 but sends 10. The reverb takes ten times
  // that, so 71 / 11 gives 50. A locked dial first drops its fraction: 6.7 counts as 6 and gives
  // 55 / 12. The output is sent as it stands.
  const Case cases[] = {
      {"IDS_NORMAL", 1.0f, false, pc::kGain1, 0.0f},
      {"IDS_NORMAL", 12.0f, false, pc::kGain1, 10.0f},
      {"IDS_PRE", 6.5f, false, pc::kGain2, 121.0f / 24},
      {"IDS_REVERB", 12.0f, false, pc::kReverbAmount, 100.0f},
      {"IDS_POST", 7.0f, true, pc::kPowerDrive2, 5.5f},
      {"IDS_TREBLE", 6.0f, false, pc::kAmpTreble, 55.0f / 12},
      {"IDS_BASS", 6.7f, true, pc::kAmpBass, 55.0f / 12},
      {"IDS_REVERB", 71.0f / 11, false, pc::kReverbAmount, 50.0f},
      {"IDS_OUTPUT_ADJUST", -7.5f, false, pc::kPowerOutput, -7.5f},
  };
  for (const Case& c : cases) {
    // The output is the one control here with a range around zero; low < 0 then picks the matching
    // upper end.
    const float low = std::string_view(c.id) == "IDS_OUTPUT_ADJUST" ? -32.0f : 1.0f;
    const float high = low < 0 ? 32.0f : 12.0f;
    auto* amp = rig.build<amp_brennixLorimer_gui>({{c.id, {low, high, c.locked}}});
    qelPanelRig::turn(*amp, c.id, c.dial);
    // Nothing clears module.calls between the builds, so a list of exactly one call again relies
    // on each build starting with an empty record.
    EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', c.code, c.sent, true}})) << c.id << " " << c.dial;
    amp->Destroy();
    auto* pre = rig.build<pre_brennixLorimer_gui>({{c.id, {low, high, c.locked}}});
    qelPanelRig::turn(*pre, c.id, c.dial);
    EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', c.code, c.sent, true}})) << c.id << " " << c.dial;
    pre->Destroy();
  }
}

TEST_F(AmpPanels, LorimerRefreshShowsTheDialPosition) {
  // Values at the ends of the scale, one in the middle and a bass of 20, which is beyond what the
  // dial can show.
  module.floats = {{pc::kGain1, 0.0f},          {pc::kGain2, 10.0f},   {pc::kPowerDrive2, 5.0f},
                   {pc::kReverbAmount, 100.0f}, {pc::kAmpBass, 20.0f}, {pc::kPowerOutput, -4.0f}};
  module.bools = {{pc::kClean, true}, {pc::kTypeA, true}};
  std::map<std::string, qelTestControlForm> dials;
  for (const char* id : {"IDS_NORMAL", "IDS_PRE", "IDS_POST", "IDS_REVERB", "IDS_BASS", "IDS_MID", "IDS_TREBLE"})
    dials[id] = {1, 12, false};
  dials["IDS_OUTPUT_ADJUST"] = {-32, 32, false};
  auto* panel = rig.build<amp_brennixLorimer_gui>(dials);
  panel->OnReflectPresetOnGUI();
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_NORMAL")->m_fValue, 1.0f);
  // The refresh uses the inverse scale, 1 + value * 12 / 11: 10 gives 131 / 11 and 5 gives 71 /
  // 11. A reverb of 100 is divided by ten first and lands where 10 does. A bass of 20 would give
  // about 22.8.
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_PRE")->m_fValue, 131.0f / 11);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_POST")->m_fValue, 71.0f / 11);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_REVERB")->m_fValue, 131.0f / 11);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_BASS")->m_fValue, 12.0f);  // held to the dial
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_OUTPUT_ADJUST")->m_fValue, -4.0f);
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_BOOST")->m_bPressed);
  // IDS_GAIN_CHANNEL shows kClean inverted, so true leaves it released and the click below sends
  // 0. IDS_BOOST shows kTypeA as it is.
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_GAIN_CHANNEL")->m_bPressed);
  // Sending the shown value again gives the parameter back.
  qelPanelRig::turn(*panel, "IDS_PRE", qelPanelRig::control(*panel, "IDS_PRE")->m_fValue);
  // ASSERT, so that calls[0] is not read from an empty list if the knob sent nothing.
  ASSERT_EQ(module.calls.size(), 1u);
  // Compared with a tolerance, because 131 / 11 and the way back are rounded in float.
  EXPECT_NEAR(module.calls[0].value, 10.0f, 1e-5f);

  module.calls.clear();
  qelPanelRig::click(*panel, "IDS_GAIN_CHANNEL");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kClean, 0, true}}));
  // No refresh and no enabling of its own: bypassed, only the blanket enabling acts.
  module.reads.clear();
  module.active = false;
  panel->OnModuleEnableChanged();
  EXPECT_TRUE(module.reads.empty());
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_NORMAL"));
  panel->OnReflectPresetOnGUI();
  EXPECT_FALSE(qelPanelRig::enabled(*panel, "IDS_NORMAL"));
  panel->Destroy();
}

// Kesh amp and preamp.

template <typename Panel>
void keshChannelAndFat(qelPanelRig& rig, qelFakePanelModule& module, const std::vector<std::string>& cleanDisabled) {
  module.oneChoice = true;
  // The model has no kClean: reading it gives nothing and setting it changes nothing, while the
  // panel still has the switch for it.
  module.absent = {pc::kClean};
  module.bools = {{pc::kThreeChannelDrive, true}, {pc::kKeshFat, false}};
  auto* panel = rig.build<Panel>({{"IDS_CHANNEL", {0, 2, false}}, {"IDS_FAT_SWITCH", {0, 1, false}}});
  // 1.7 falls in position 1, crunch, and the selector snaps to 1.00001.
  qelPanelRig::turn(*panel, "IDS_CHANNEL", 1.7f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kThreeChannelCrunch, 1, true}}));
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_CHANNEL")->m_fValue, 1.00001f);
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_HIGH_INPUT")->m_bPressed);  // no Clean code: stays false

  module.calls.clear();
  // Position 1 of this switch means off and position 0 means on, the reverse of the value sent.
  // 1.3 is position 1 and kKeshFat is false already, so no call goes out; 0.4 is position 0 and
  // sends 1.
  qelPanelRig::turn(*panel, "IDS_FAT_SWITCH", 1.3f);  // fat off already
  EXPECT_TRUE(module.calls.empty());
  qelPanelRig::turn(*panel, "IDS_FAT_SWITCH", 0.4f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kKeshFat, 1, false}}));

  module.calls.clear();
  qelPanelRig::click(*panel, "IDS_HIGH_INPUT");  // releases it: sends true, which the model ignores
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kClean, 1, true}}));
  // The click released the button, but the value read back is still false, so the refresh presses
  // it again: the button shows the module's state, not the last gesture.
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_HIGH_INPUT")->m_bPressed);

  module.calls.clear();
  qelPanelRig::click(*panel, "IDC_SELECT_CLEAN");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kThreeChannelClean, 1, true}}));
  std::vector<std::string> disabled;
  // Collected here because disabledIds belongs to the fixture and is out of reach for a free
  // function. Unlike that helper, this keeps the row order.
  for (const qelPanelBinding& row : panel->layout().rows) {
    wxWindow* window = panel->FindWindow(XRCID(row.xrcId));
    if (window != nullptr && !window->IsThisEnabled()) disabled.push_back(row.xrcId);
  }
  EXPECT_EQ(disabled, cleanDisabled);

  // The channel words the switches write; the refresh leaves those switches as they are.
  module.calls.clear();
  qelPanelRig::click(*panel, "IDS_BRIGHT");
  qelPanelRig::click(*panel, "IDS_CRUNCH");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kThreeChannelCrunch, 1, false},
                                                     {'b', pc::kThreeChannelClean, 1, false}}));
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_BRIGHT")->m_bPressed);
  panel->Destroy();
}

TEST_F(AmpPanels, KeshSelectorFatSwitchAndCleanChannel) {
  keshChannelAndFat<amp_brennixKesh_gui>(rig, module, {"IDS_FAT_SWITCH", "IDS_SECOND_GAIN", "IDS_NOISE_GATE"});
}

TEST_F(AmpPanels, KeshPreampSelectorFatSwitchAndCleanChannel) {
  keshChannelAndFat<pre_brennixKesh_gui>(rig, module, {"IDS_FAT_SWITCH", "IDS_SECOND_GAIN", "IDS_NOISE_GATE"});
}

TEST_F(AmpPanels, KeshBypassedDisablesEveryBoundControl) {
  module.active = false;
  auto* panel = rig.build<amp_brennixKesh_gui>();
  panel->OnReflectPresetOnGUI();
  std::vector<std::string> bound;
  for (const qelPanelBinding& row : panel->layout().rows)
    if (row.bound) bound.push_back(row.xrcId);
  // The count is fixed so that the comparison below cannot pass on a short or empty list. A
  // control added to the layout has to be counted here too.
  EXPECT_EQ(bound.size(), 18u);
  // disabledIds looks at every row, bound or not, so the equality also says that no unbound
  // control was disabled.
  std::vector<std::string> disabled = disabledIds(*panel);
  EXPECT_EQ(disabled, sorted(bound));  // the three channel buttons follow the base
  panel->Destroy();
}

// Power amps.

TEST_F(AmpPanels, PowerAmpFacesAndEnableChanges) {
  auto* generic = rig.build<power_01_gui>();
  EXPECT_EQ(generic->getButtonGroupPosition(), wxPoint(674, 5));
  // With Ctrl held the knob moves in whole steps and drops the fraction, so 3.7 is sent as 3.0.
  // The key is released right after the turn, so that it does not affect later gestures.
  input.ctrl = true;
  qelPanelRig::turn(*generic, "IDS_DRIVE", 3.7f);
  input.ctrl = false;
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', pc::kPowerDrive, 3.0f, true}}));
  module.active = false;
  module.reads.clear();
  generic->OnModuleEnableChanged();
  // The generic power amp only enables or disables on a change and reads no parameter.
  EXPECT_TRUE(module.reads.empty());
  EXPECT_FALSE(qelPanelRig::enabled(*generic, "IDS_DRIVE"));
  generic->Destroy();

  // The module is shared by the three panels, so each one is built active and bypassed afterwards;
  // otherwise the change would not be a change.
  module.active = true;
  auto* tarn = rig.build<power_brennixTarn_gui>();
  EXPECT_EQ(tarn->getButtonGroupPosition(), wxPoint(674, 58));
  module.active = false;
  tarn->OnModuleEnableChanged();
  // This panel does refresh on an enable change: the reads are its whole refresh, in the order of
  // its knob table, and the controls are disabled as well.
  EXPECT_EQ(module.reads, (std::vector<int32_t>{pc::kAmpResonance, pc::kAmpPresence, pc::kPowerOutput}));
  EXPECT_FALSE(qelPanelRig::enabled(*tarn, "IDS_PRESENCE"));
  tarn->Destroy();

  module.active = true;
  auto* lorimer = rig.build<power_brennixLorimer_gui>();
  module.active = false;
  lorimer->OnModuleEnableChanged();
  // Like the generic panel and unlike the Tarn one, it changes the enabling without reading.
  EXPECT_TRUE(module.reads.empty());
  EXPECT_FALSE(qelPanelRig::enabled(*lorimer, "IDS_OUTPUT_ADJUST"));
  lorimer->Destroy();
}
