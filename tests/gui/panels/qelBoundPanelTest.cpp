// The panel skeleton: the handler families (knob rule K, switches, choice buttons,
// selectors and position switches by rule P), the refresh (no setter, no automation,
// reads that write nothing), the enabling rules, missing controls and the maker
// overrides, through a panel with one row of each kind and a fake module.

#include "gui/panels/qelPanelTestKit.h"

#include "engine/qelParamCodes.h"
#include "gui/panels/qelMakerPanel.h"

#include <cmath>
#include <limits>

namespace {

namespace pc = qelParamCode;

// The two functions must stay inverse to each other: the first converts what a gesture sends, the
// second what a refresh reads back.
float twice(float v) { return 2.0f * v; }
float half(float v) { return 0.5f * v; }

// The test rows' codes. The selector's channels take the three codes of which the fake
// module, in its one-choice mode, keeps one on.
constexpr int32_t kCodeA = 10;
constexpr int32_t kCodeB = 12;
constexpr int32_t kCodeScaled = 11;
constexpr int32_t kCodeSwitch = 20;
constexpr int32_t kCodeInverted = 4;
constexpr int32_t kCodeKept = 5;
constexpr int32_t kCodeStarted = 6;
constexpr int32_t kCodeChoice = 30;
// The order is the selector's position order: position 0 stands for kTypeC, 1 for kTypeB and 2 for
// kTypeA.
constexpr int32_t kChannels[] = {pc::kTypeC, pc::kTypeB, pc::kTypeA};

// A row's index here is also the number runGesture takes. The modifiers decide what the tests
// expect: quiet() makes the last field of the recorded call false, and reflecting() brings a
// refresh after the gesture.
constexpr qelPanelBinding kRows[] = {
    qelPanelBinding::knob("IDS_A", kCodeA).active(),
    qelPanelBinding::knob("IDS_B", kCodeB),
    qelPanelBinding::knob("IDS_SCALED", kCodeScaled).converted(twice, half),
    qelPanelBinding::toggle("IDS_S", kCodeSwitch).reflecting().active(),
    qelPanelBinding::toggle("IDS_INV", kCodeInverted, qelSwitchSense::Inverted).quiet().enabledWhen(kCodeSwitch, true),
    qelPanelBinding::toggle("IDS_KEPT", kCodeKept).notReflected(),
    qelPanelBinding::toggle("IDS_STARTED", kCodeStarted, qelSwitchSense::Inverted).startingAt(false),
    qelPanelBinding::select("IDC_SELECT_X", pc::kTypeB),
    qelPanelBinding::choice("IDS_C0", kCodeChoice, 0),
    qelPanelBinding::choice("IDS_C1", kCodeChoice, 1),
    qelPanelBinding::selector("IDS_SEL", kChannels, 3).active(),
    qelPanelBinding::positionSwitch("IDS_POS", pc::kTypeD).quiet().enabledWhen(pc::kTypeC, false),
    qelPanelBinding::lamp("IDS_LAMP").active(),
};

constexpr qelPanelLayout kLayout{"fake_module", "IDS_FAKE_MODULE_GUI", "fake_module_background.jpg", kRows, true};

// Counts the refreshes and passes each on to the base class, so a test can tell whether a gesture
// caused one while the controls still update as usual.
class SkeletonPanel : public qelMakerPanel {
 public:
  SkeletonPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position)
      : qelMakerPanel(parent, module, engine, position, kLayout) {}
  void OnReflectPresetOnGUI() override {
    ++refreshes;
    qelMakerPanel::OnReflectPresetOnGUI();
  }
  int refreshes = 0;
};

// Shares its layout with SkeletonPanel, so a different result after an enable change comes from
// the BlanketOnly mode alone.
class BlanketPanel : public qelMakerPanel {
 public:
  BlanketPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position)
      : qelMakerPanel(parent, module, engine, position, kLayout, EnableChange::BlanketOnly) {}
};

class PanelSkeleton : public ::testing::Test {
 protected:
  qelFakePanelModule module;
  // Members are initialised in the order they are declared, so module has to stand before the rig
  // that is built from it.
  qelPanelRig rig{module};
  qelScriptedInput input;
};

}  // namespace

TEST_F(PanelSkeleton, KnobRuleK) {
  struct Case {
    float min, max, value;
    bool ctrl, locked;
    float sent;
  };
  const Case cases[] = {
      {-10, 10, 7.6f, false, false, 7.6f},  // unchanged without stepping
      {-10, 10, 3.7f, true, false, 3.0f},   // Ctrl: floor
      {-10, 10, -2.5f, true, false, -3.0f}, // toward minus infinity
      {-10, 10, 3.7f, false, true, 3.0f},   // the same when locked
      {-10, 10, -2.5f, false, true, -3.0f},
      {1, 4, 4.6f, false, true, 4.0f},      // the stretch above the top gives floor(max)
      {0, 4.5f, 5.2f, true, false, 4.0f},
      {0.5f, 3.5f, 0.7f, false, true, 1.0f},  // below the minimum: ceil(min)
  };
  for (const Case& c : cases) {
    // Range and lock are handed over when the panel is built, so each case needs a panel of its
    // own.
    SkeletonPanel* panel = rig.build<SkeletonPanel>({{"IDS_A", {c.min, c.max, c.locked}}});
    input.ctrl = c.ctrl;
    qelPanelRig::turn(*panel, "IDS_A", c.value);
    // The whole list is compared, so a second setter call for one gesture fails too. Nothing in
    // the loop clears the list, so the check counts on it being empty after the build.
    EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', kCodeA, c.sent, true}})) << c.value << " ctrl " << c.ctrl;
    input.ctrl = false;
    panel->Destroy();
  }
}

// With the range given as 10 down to 0, the value sent is 10 minus the position: 3 sends 7 and 10
// sends 0.
TEST_F(PanelSkeleton, InvertedKnobSendsTheMirroredPosition) {
  struct Case {
    float position;
    bool ctrl;
    float sent;
  };
  // The range was given from 10 down to 0.
  const Case cases[] = {{0.0f, false, 10.0f}, {0.0f, true, 10.0f}, {10.0f, false, 0.0f}, {3.0f, false, 7.0f}};
  for (const Case& c : cases) {
    SkeletonPanel* panel = rig.build<SkeletonPanel>({{"IDS_A", {10, 0, false}}});
    qelControl* knob = qelPanelRig::control(*panel, "IDS_A");
    ASSERT_TRUE(knob->m_bInverted);
    // The raw position is written straight into the field and the event is sent by hand, so the
    // mirroring is left entirely to the handler.
    knob->m_fValue = c.position;
    input.ctrl = c.ctrl;
    wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, knob->GetId());
    knob->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', kCodeA, c.sent, true}})) << c.position;
    input.ctrl = false;
    panel->Destroy();
  }
}

TEST_F(PanelSkeleton, EveryScrollTypeReachesTheHandler) {
  SkeletonPanel* panel = rig.build<SkeletonPanel>();
  const wxEventType types[] = {wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
                               wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
                               wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
  for (const wxEventType type : types) qelPanelRig::turn(*panel, "IDS_B", 2.0f, type);
  // Nine event types must give nine equal calls: a type left unhandled makes the list too short,
  // and one handled twice makes it too long.
  EXPECT_EQ(module.calls, std::vector<qelPanelCall>(9, {'f', kCodeB, 2.0f, true}));
  panel->Destroy();
}

// The order of the steps shows in the number: 3.7 is floored to 3 and then doubled to 6, while
// doubling first would give 7.4 and then 7. On the way back 9 is halved to 4.5, which is shown
// without flooring.
TEST_F(PanelSkeleton, ConversionAfterRuleKAndBackInTheRefresh) {
  SkeletonPanel* panel = rig.build<SkeletonPanel>();
  input.ctrl = true;
  qelPanelRig::turn(*panel, "IDS_SCALED", 3.7f);
  input.ctrl = false;
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'f', kCodeScaled, 6.0f, true}}));
  module.floats[kCodeScaled] = 9.0f;
  panel->OnReflectPresetOnGUI();
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_SCALED")->m_fValue, 4.5f);
  panel->Destroy();
}

TEST_F(PanelSkeleton, SwitchSenses) {
  struct Case {
    const char* id;
    std::vector<qelPanelCall> first, second;
  };
  // An inverted switch sends 0 when it goes down and 1 when it comes up. The select button has no
  // off state to send, so its second click repeats the first call.
  const Case cases[] = {
      {"IDS_S", {{'b', kCodeSwitch, 1, true}}, {{'b', kCodeSwitch, 0, true}}},
      {"IDS_INV", {{'b', kCodeInverted, 0, false}}, {{'b', kCodeInverted, 1, false}}},
      {"IDC_SELECT_X", {{'b', pc::kTypeB, 1, true}}, {{'b', pc::kTypeB, 1, true}}},  // always true
  };
  for (const Case& c : cases) {
    SkeletonPanel* panel = rig.build<SkeletonPanel>();
    qelPanelRig::click(*panel, c.id);
    EXPECT_EQ(module.calls, c.first) << c.id;
    // Cleared so that the second click is compared alone.
    module.calls.clear();
    qelPanelRig::click(*panel, c.id);
    EXPECT_EQ(module.calls, c.second) << c.id;
    panel->Destroy();
  }
}

TEST_F(PanelSkeleton, OnlyReflectingRowsRefreshAfterTheirGesture) {
  SkeletonPanel* panel = rig.build<SkeletonPanel>();
  // Zeroed after the build so that only the gestures below are counted.
  panel->refreshes = 0;
  qelPanelRig::click(*panel, "IDS_INV");
  qelPanelRig::turn(*panel, "IDS_B", 1.0f);
  EXPECT_EQ(panel->refreshes, 0);
  qelPanelRig::click(*panel, "IDS_S");
  EXPECT_EQ(panel->refreshes, 1);
  panel->Destroy();
}

TEST_F(PanelSkeleton, ChoiceButtonsStayChosenAndResend) {
  SkeletonPanel* panel = rig.build<SkeletonPanel>();
  qelPanelRig::click(*panel, "IDS_C1");
  qelPanelRig::click(*panel, "IDS_C1");  // already chosen: stays down, sends again
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'i', kCodeChoice, 1, true}, {'i', kCodeChoice, 1, true}}));
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_C1")->m_bPressed);
  // The module's value is changed behind the panel's back; the refresh has to press the button
  // whose choice equals it and release the other.
  module.ints[kCodeChoice] = 0;
  panel->OnReflectPresetOnGUI();
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_C0")->m_bPressed);
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_C1")->m_bPressed);
  panel->Destroy();
}

// The knob value is cut down to a position, which picks the code from kChannels: 1.7 gives
// position 1 and so kTypeB. The refresh that follows puts the knob just above the whole position,
// at 1.00001, while the locked case expects 2.5 for position 2.
TEST_F(PanelSkeleton, SelectorByRuleP) {
  struct Case {
    float value;
    bool locked;
    float top;
    std::vector<qelPanelCall> calls;
    float shown;
  };
  const Case cases[] = {
      {0.3f, false, 2, {{'b', pc::kTypeC, 1, true}}, 0.00001f},
      {1.7f, false, 2, {{'b', pc::kTypeB, 1, true}}, 1.00001f},
      {2.9f, true, 2, {{'b', pc::kTypeA, 1, true}}, 2.5f},
      {3.2f, false, 3, {}, 1.00001f},  // no channel there: sets nothing, snaps back to crunch
  };
  for (const Case& c : cases) {
    module.oneChoice = true;
    // Set again for each case, because the gesture of the case before may have turned on another
    // channel.
    module.bools = {{pc::kTypeB, true}};
    SkeletonPanel* panel = rig.build<SkeletonPanel>({{"IDS_SEL", {0, c.top, c.locked}}});
    qelPanelRig::turn(*panel, "IDS_SEL", c.value);
    EXPECT_EQ(module.calls, c.calls) << c.value;
    EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_SEL")->m_fValue, c.shown) << c.value;
    panel->Destroy();
  }
}

// Position 0 means on and position 1 means off. 1.4 gives position 1, which matches the stored
// false, so there is neither a call nor a refresh; 0.2 gives position 0, so true is sent once.
TEST_F(PanelSkeleton, PositionSwitchSendsOnlyAChange) {
  module.bools[pc::kTypeD] = false;
  SkeletonPanel* panel = rig.build<SkeletonPanel>({{"IDS_POS", {0, 1, false}}});
  panel->refreshes = 0;
  qelPanelRig::turn(*panel, "IDS_POS", 1.4f);  // fat off already
  EXPECT_TRUE(module.calls.empty());
  EXPECT_EQ(panel->refreshes, 0);
  qelPanelRig::turn(*panel, "IDS_POS", 0.2f);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kTypeD, 1, false}}));
  EXPECT_EQ(panel->refreshes, 1);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_POS")->m_fValue, 0.00001f);
  panel->Destroy();
}

TEST_F(PanelSkeleton, RuleProundsSafelyWhateverTheValue) {
  qelKnob knob;
  knob.setMin(0.0f);
  knob.setMax(2.0f);
  struct Case {
    float value;
    int position;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN falls to the lower bound, and values far outside the range end at the nearer bound.
  const Case cases[] = {{1.7f, 1}, {nan, 0}, {1e30f, 2}, {-1e30f, 0}, {std::numeric_limits<float>::infinity(), 2}};
  for (const Case& c : cases) {
    knob.m_fValue = c.value;  // as a stale or corrupt store could leave it
    EXPECT_EQ(knob.getIntValue(), c.position) << c.value;
  }
  // No whole number lies between 0.2 and 0.8: the upper bound floor(0.8) gives 0, then the lower
  // bound ceil(0.2) lifts it to 1.
  qelKnob noWhole;
  noWhole.setMin(0.2f);
  noWhole.setMax(0.8f);
  noWhole.m_fValue = 0.5f;
  EXPECT_EQ(noWhole.getIntValue(), 1);  // the lower bound is applied last
  // Here the knob's own range is wider than an int, so its bounds do not help. Converting a float
  // that does not fit into an int is undefined in C++, so the result has to be limited before the
  // conversion.
  qelKnob huge;
  huge.setMin(-1e20f);
  huge.setMax(1e20f);
  huge.m_fValue = 5e19f;
  EXPECT_EQ(huge.getIntValue(), std::numeric_limits<int>::max());
}

TEST_F(PanelSkeleton, RefreshShowsWithoutSettingAnything) {
  module.floats = {{kCodeA, 4.0f}, {kCodeB, 6.0f}};
  // These values give the states checked below: the inverted switch is up because its parameter is
  // true, the selector stands at position 1 for kTypeB, and the position switch at 0 because
  // kTypeD is on.
  module.bools = {{kCodeSwitch, true}, {kCodeInverted, true}, {pc::kTypeB, true}, {pc::kTypeD, true}};
  SkeletonPanel* panel = rig.build<SkeletonPanel>();
  // Dropped here so that the check covers only the explicit refresh and not calls made earlier.
  rig.engine.calls.clear();
  panel->OnReflectPresetOnGUI();
  EXPECT_TRUE(module.calls.empty());
  EXPECT_TRUE(rig.engine.calls.empty());
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_A")->m_fValue, 4.0f);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_B")->m_fValue, 6.0f);
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_S")->m_bPressed);
  EXPECT_FALSE(qelPanelRig::button(*panel, "IDS_INV")->m_bPressed);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_SEL")->m_fValue, 1.00001f);
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_POS")->m_fValue, 0.00001f);
  panel->Destroy();
}

TEST_F(PanelSkeleton, ReadsThatWriteNothingLeaveTheControl) {
  module.floats = {{kCodeA, 4.0f}};
  // IDS_B follows IDS_A in kRows, so a read buffer reused from row to row without a check would
  // carry A's value into B.
  module.unwritten = {kCodeB};
  module.absent = {kCodeStarted};
  SkeletonPanel* panel = rig.build<SkeletonPanel>();
  qelPanelRig::control(*panel, "IDS_B")->setValue(2.0f);
  qelPanelRig::click(*panel, "IDS_KEPT");
  panel->OnReflectPresetOnGUI();
  // Not the previous knob's 4.0.
  EXPECT_FLOAT_EQ(qelPanelRig::control(*panel, "IDS_B")->m_fValue, 2.0f);
  // A row the refresh does not show keeps what the user left.
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_KEPT")->m_bPressed);
  // A stated start stays when the module knows no such parameter: inverted false shows pressed.
  EXPECT_TRUE(qelPanelRig::button(*panel, "IDS_STARTED")->m_bPressed);
  panel->Destroy();
}

// The third case meets both conditions, kCodeSwitch on and kTypeC off, and still expects IDS_INV
// and IDS_POS disabled. So enabledWhen() also needs an active module, even on rows without
// active().
TEST_F(PanelSkeleton, EnablingRules) {
  struct Case {
    bool active, b20, b182;
    bool a, inv, pos, b;
  };
  const Case cases[] = {
      {true, true, false, true, true, true, true},
      {true, false, true, true, false, false, true},
      {false, true, false, false, false, false, true},  // IDS_B follows the base only
  };
  for (const Case& c : cases) {
    module.active = c.active;
    module.bools = {{kCodeSwitch, c.b20}, {pc::kTypeC, c.b182}};
    SkeletonPanel* panel = rig.build<SkeletonPanel>();
    panel->OnReflectPresetOnGUI();
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_A"), c.a);
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_LAMP"), c.a);
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_INV"), c.inv);
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_POS"), c.pos);
    EXPECT_EQ(qelPanelRig::enabled(*panel, "IDS_B"), c.b);
    // A disabled switch keeps its state.
    EXPECT_EQ(qelPanelRig::button(*panel, "IDS_S")->m_bPressed, c.b20);
    panel->Destroy();
  }
}

TEST_F(PanelSkeleton, EnableChangeBlanketThenRefreshOrBlanketOnly) {
  module.bools = {{kCodeSwitch, false}};
  // The module goes inactive first, so that the later change has something to enable; otherwise
  // IDS_B could pass just by never having been disabled.
  module.active = false;
  SkeletonPanel* maker = rig.build<SkeletonPanel>();
  maker->OnModuleEnableChanged();
  module.active = true;
  maker->OnModuleEnableChanged();
  EXPECT_TRUE(qelPanelRig::enabled(*maker, "IDS_B"));
  EXPECT_FALSE(qelPanelRig::enabled(*maker, "IDS_INV"));  // the refresh's rule wins
  maker->Destroy();

  BlanketPanel* blanket = rig.build<BlanketPanel>();
  module.active = false;
  blanket->OnModuleEnableChanged();
  module.active = true;
  // Cleared right before the call, so that any entry afterwards must come from it.
  module.reads.clear();
  blanket->OnModuleEnableChanged();
  // The switch parameter is still false, so a refresh would have disabled this row; it stays
  // enabled because only the blanket step ran.
  EXPECT_TRUE(qelPanelRig::enabled(*blanket, "IDS_INV"));
  EXPECT_TRUE(module.reads.empty());  // nothing re-read
  blanket->Destroy();
}

TEST_F(PanelSkeleton, MakerFaceAndDebugToggle) {
  SkeletonPanel* panel = rig.build<SkeletonPanel>();
  EXPECT_EQ(panel->getButtonGroupPosition(), wxPoint(674, 58));
  wxCommandEvent event;
  panel->OnDebugToggle(event);
  // The last field is false, as it is for rows marked quiet().
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', qelParamCode::kPanelDebug, 1, false}}));
  EXPECT_EQ(panel->getBackgroundImageName(), "fake_module_background.jpg");
  panel->Destroy();
}

TEST_F(PanelSkeleton, MidiLearnFindsTheRowsCode) {
  SkeletonPanel* panel = rig.build<SkeletonPanel>();
  // The codes differ from one another, so a code left over from the previous row cannot pass for
  // the next.
  const std::pair<const char*, int32_t> rows[] = {
      {"IDS_B", kCodeB}, {"IDS_S", kCodeSwitch}, {"IDS_SCALED", kCodeScaled}};
  for (const auto& [id, code] : rows) {
    qelPanelRig::control(*panel, id)->announceValue();
    EXPECT_EQ(panel->lastParameterCode(), code) << id;
  }
  panel->Destroy();
}

TEST_F(PanelSkeleton, MissingControlsAreLeftOut) {
  // The second argument names the controls to leave out. They cover several row kinds, and one of
  // the two choice buttons, so refresh and enabling must both skip null members.
  SkeletonPanel* panel = rig.build<SkeletonPanel>({}, {"IDS_A", "IDS_S", "IDS_SEL", "IDS_POS", "IDS_LAMP", "IDS_C0"});
  EXPECT_EQ(panel->member("IDS_A"), nullptr);
  EXPECT_NE(panel->member("IDS_B"), nullptr);
  module.active = false;
  panel->OnReflectPresetOnGUI();
  panel->OnModuleEnableChanged();
  qelPanelRig::click(*panel, "IDC_SELECT_X");
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kTypeB, 1, true}}));
  panel->Destroy();
}

// The panel is made directly and not through build(), so creating its controls fails and every
// member stays null.
TEST_F(PanelSkeleton, PanelWithoutItsLayoutHasNoControls) {
  auto* panel = new SkeletonPanel(rig.frame, &module, &rig.engine, wxPoint(0, 0));
  EXPECT_FALSE(panel->OnCreatePanelAndControls());
  for (const qelPanelBinding& row : kRows) EXPECT_EQ(panel->member(row.xrcId), nullptr);
  panel->OnReflectPresetOnGUI();
  // Runs the gesture of each row with no control behind it. Only the select row sends, because its
  // value is always true and needs no control state.
  for (int row = 0; row < static_cast<int>(std::size(kRows)); ++row) panel->runGesture(row);
  EXPECT_EQ(module.calls, (std::vector<qelPanelCall>{{'b', pc::kTypeB, 1, true}}));
  delete panel;
}
