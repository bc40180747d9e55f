// The frame every Tweak editor shares, the editor factory that builds, binds and runs
// them through an injected modal runner, the re-prepare contract, and the engine-lock hold.

#include "../../controls/qelControlTestKit.h"
#include "framework/II_miscTweakPages.h"
#include "framework/qelEngineLockHold.h"
#include "gui/framework/tweak/qelTweakReprepare.h"
#include "gui/framework/tweak/tweakPageEntry.h"
#include "qelTweakEditorTestKit.h"
#include "support/qelCountingModule.h"
#include "support/qelTestLogRecorder.h"

#include <wx/button.h>
#include <wx/frame.h>

namespace {

// Follows a Tweak editor from the request to the state its module is left in. A page entry or a
// panel binder goes to the factory, which looks up the slot of that kind, builds the editor, binds
// it and hands it to the recording runner; after that come the caller's afterRun and, for some
// kinds, unprepare and prepare. The counting module's call list serves as a common timeline, since
// the tests push their own "run" and "afterRun" marks into it. The fixture itself supplies just a
// shown parent frame.
class TweakEditorFrame : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    if (IsSkipped()) return;
    frame = new wxFrame(nullptr, wxID_ANY, "tweak", wxPoint(0, 0), wxSize(800, 500));
    frame->Show();
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
  }
  wxFrame* frame = nullptr;
};

TEST_F(TweakEditorFrame, FitsItsSizerWhateverSizeWasAskedAndCentres) {
  // One size is smaller than the requested 400 x 300 and one is larger, so the frame must both
  // shrink and grow to its sizer.
  for (wxSize needs : {wxSize(220, 130), wxSize(520, 380)}) {
    qelTestTweakEditor editor(frame, "Tone", qelTweakEditorFrame::kResizableStyle, needs);
    SCOPED_TRACE(needs.x);
    EXPECT_EQ(editor.GetClientSize(), needs) << "400 x 300 is only the first request";
    EXPECT_EQ(editor.GetMinClientSize(), needs);
    EXPECT_EQ(editor.GetTitle(), "Tone");
    EXPECT_EQ(editor.GetName(), "dialog");
    // Init has to come before CreateControls, and each runs once. The test editor calls Create
    // from its own constructor body, where the virtual calls already reach its overrides.
    EXPECT_EQ(editor.steps, (std::vector<std::string>{"Init", "CreateControls"}));
    const wxRect parent = frame->GetScreenRect();
    const wxRect own = editor.GetScreenRect();
    const wxPoint c1(parent.x + parent.width / 2, parent.y + parent.height / 2);
    const wxPoint c2(own.x + own.width / 2, own.y + own.height / 2);
    // One pixel of tolerance, because halving odd sizes and positions drops the half pixel.
    EXPECT_NEAR(c1.x, c2.x, 1);
    EXPECT_NEAR(c1.y, c2.y, 1);
  }
}

TEST_F(TweakEditorFrame, ControlEventsStayInsideTheEditor) {
  int reachedParent = 0;
  frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++reachedParent; });
  qelTestTweakEditor editor(frame, "Tone", qelTweakEditorFrame::kFixedStyle);
  // Command events climb from a control through its parents until handled; this style stops them
  // at the editor. Without it the click on the button below would reach the handler bound to the
  // frame.
  EXPECT_TRUE(editor.GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
  auto* button = new wxButton(&editor, 10027, "Done");
  wxCommandEvent click(wxEVT_BUTTON, 10027);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
  EXPECT_EQ(reachedParent, 0);
}

// Every kind with a dialog, and whether closing it re-prepares the module.
struct KindRow {
  int32_t kind;
  bool reprepares;
  const char* caption;  // with the page label "Lbl"
  // True when the editor's style lacks wxRESIZE_BORDER.
  bool fixed;
};
// Where the caption is "Lbl" the page's own label becomes the title; the other kinds ignore the
// label and use a set text. TWEAK_PAGE_BITMAP has no row because a picture opens no dialog.
constexpr KindRow kKinds[] = {
    {TWEAK_PAGE_FILTER_F, false, "Lbl", false},
    {TWEAK_PAGE_FREQUENCY_RESPONSE, false, "Frequency response", true},
    {TWEAK_PAGE_THD, false, "Harmonic Distortion Analysis", true},
    {TWEAK_PAGE_OSCILLOSCOPE, false, "Oscilloscope", true},
    {TWEAK_PAGE_CABINET_BOX, true, "Cabinet size", false},
    {TWEAK_PAGE_SPEAKERS, true, "Speakers", false},
    {TWEAK_PAGE_MICROPHONE, true, "Microphone", false},
    {TWEAK_PAGE_POWER_SUPPLY, true, "Power supply", false},
    {TWEAK_PAGE_TUBE, true, "Lbl", true},
    {TWEAK_PAGE_TONESTACK, true, "Lbl", false},
    {TWEAK_PAGE_IR, false, "Save as IR...", true},
    {TWEAK_PAGE_TRANSFORMER, true, "Audio transformer", false},
    {TWEAK_PAGE_NFB, true, "Lbl", false},
    {TWEAK_PAGE_DB_F, false, "Lbl", false},
    {TWEAK_PAGE_FILTER_D, false, "Lbl", false},
    {TWEAK_PAGE_DB_D, false, "Lbl", false},
    {TWEAK_PAGE_SIGNAL_IO, true, "Input & Output shaping", false},
    {TWEAK_PAGE_TRANSIENT, false, "Transient", true},
};

std::vector<int32_t> allKinds() {
  std::vector<int32_t> kinds;
  for (const KindRow& r : kKinds) kinds.push_back(r.kind);
  return kinds;
}

TEST_F(TweakEditorFrame, EveryKindOpensWithItsCaptionStyleAndReprepareContract) {
  for (const KindRow& row : kKinds) {
    SCOPED_TRACE(row.kind);
    // Runner, factory and module are made anew for each row, so titles and counters start from
    // nothing and one kind cannot hide the effect of another.
    qelRecordingModalRunner runner;
    qelTweakEditorFactory factory(runner);
    std::vector<int32_t> bound;
    qelFillTestEditorSlots(factory, bound, allKinds());
    qelCountingModule module;
    tweakPageEntry page;
    page.kind = row.kind;
    page.label = "Lbl";
    page.count = 1;
    // The empty last argument means no afterRun callback, which the factory has to accept.
    ASSERT_TRUE(factory.openPage(frame, &module, page, {}));
    ASSERT_EQ(runner.titles.size(), 1u);
    EXPECT_EQ(runner.titles[0], row.caption);
    EXPECT_EQ((runner.styles[0] & wxRESIZE_BORDER) == 0, row.fixed);
    const int expected = row.reprepares ? 1 : 0;
    EXPECT_EQ(module.unprepares, expected);
    EXPECT_EQ(module.prepares, expected);
    if (row.reprepares) {
      // The counters above do not show the order, and preparing before unpreparing would leave the
      // module unprepared.
      EXPECT_EQ(module.calls, (std::vector<std::string>{"unprepare", "prepare"}));
    }
    // The predicate has to agree with what the factory was just seen to do, so a kind changed in
    // one place fails here.
    EXPECT_EQ(qelTweakKindReprepares(row.kind), row.reprepares);
  }
}

TEST_F(TweakEditorFrame, AnUnpreparedModuleEndsPrepared) {
  qelRecordingModalRunner runner;
  qelTweakEditorFactory factory(runner);
  std::vector<int32_t> bound;
  qelFillTestEditorSlots(factory, bound, {TWEAK_PAGE_POWER_SUPPLY});
  qelCountingModule module;
  // Starts from a module that is not prepared: closing the editor still has to prepare it rather
  // than restore the state found before.
  module.prepared = false;
  tweakPageEntry page;
  page.kind = TWEAK_PAGE_POWER_SUPPLY;
  ASSERT_TRUE(factory.openPage(frame, &module, page, {}));
  EXPECT_TRUE(module.prepared);
  // This kind has no binding interface, so the page reaches the editor through the callback given
  // with its slot.
  EXPECT_EQ(bound, std::vector<int32_t>{TWEAK_PAGE_POWER_SUPPLY});
}

TEST_F(TweakEditorFrame, AnEmptySlotOrAPictureOpensNothingAndLeavesTheModule) {
  qelTestLogRecorder log;
  qelRecordingModalRunner runner;
  qelTweakEditorFactory factory(runner);
  qelCountingModule module;
  // The first two kinds could open a dialog but have no editor in this factory; the picture kind
  // never has one.
  for (int32_t kind : {TWEAK_PAGE_OSCILLOSCOPE, TWEAK_PAGE_TONESTACK, TWEAK_PAGE_BITMAP}) {
    tweakPageEntry page;
    page.kind = kind;
    // The callback writes to module.calls, so the empty list checked below also proves that
    // afterRun did not run.
    EXPECT_FALSE(factory.openPage(frame, &module, page, [&] { module.calls.push_back("afterRun"); }));
  }
  EXPECT_TRUE(runner.titles.empty());
  EXPECT_TRUE(module.calls.empty());
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "No dialog for Tweak page kind 9"), 1);
  EXPECT_EQ(log.count(QEL_LOG_STATUS, "No dialog for Tweak page kind 16"), 1);
}

TEST_F(TweakEditorFrame, InterfaceKindsAreBoundFromThePageThenRunThenRefreshedThenReprepared) {
  qelRecordingModalRunner runner;
  qelTweakEditorFactory factory(runner);
  std::vector<int32_t> bound;
  qelFillTestEditorSlots(factory, bound, {TWEAK_PAGE_FILTER_D, TWEAK_PAGE_TUBE});
  qelCountingModule module;
  std::vector<qelRecordedEditorBinding> seen;
  runner.onRun = [&](wxDialog& d) {
    module.calls.push_back("run");
    auto& editor = dynamic_cast<qelTestTweakEditor&>(d);
    EXPECT_EQ(editor.getModule(), &module) << "live edits lock the module's engine";
    // Copied while the editor still exists, because its bindings are gone once the factory has let
    // go of it.
    seen.insert(seen.end(), editor.bindings.begin(), editor.bindings.end());
  };
  // Only the addresses of these matter: they tell which page pointer arrived in which field of the
  // binding.
  int record = 0, filters = 0, stage = 0;
  tweakPageEntry filter;
  filter.kind = TWEAK_PAGE_FILTER_D;
  filter.object = &record;
  filter.iface = &filters;
  filter.count = 2;
  filter.value = 0x2000a;
  tweakPageEntry tube;
  tube.kind = TWEAK_PAGE_TUBE;
  tube.object = &record;
  tube.iface = &stage;
  tube.count = 1;
  tube.value = 7;
  ASSERT_TRUE(factory.openPage(frame, &module, filter, [&] { module.calls.push_back("afterRun"); }));
  ASSERT_TRUE(factory.openPage(frame, &module, tube, [&] { module.calls.push_back("afterRun"); }));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].editor, 0);
  EXPECT_TRUE(seen[0].doubleFilters);
  EXPECT_EQ(seen[0].object, &record);
  // The recorder keeps the page's iface pointer in its stage field for both editors, so for the
  // filter page this is the filters.
  EXPECT_EQ(seen[0].stage, &filters);
  EXPECT_EQ(seen[0].count, 2);
  EXPECT_EQ(seen[0].value, 0x2000a);
  EXPECT_EQ(seen[1].editor, 1);
  EXPECT_EQ(seen[1].stage, &stage);
  EXPECT_EQ(seen[1].module, &module);
  EXPECT_EQ(seen[1].count, 1);
  EXPECT_EQ(seen[1].value, 7);
  // The kit gives these two kinds no page callback, so whatever they received came through their
  // binding interfaces.
  EXPECT_TRUE(bound.empty());
  // The filter editor ends after afterRun, while the tube goes on with unprepare and prepare. The
  // refresh comes before the rebuild.
  EXPECT_EQ(module.calls, (std::vector<std::string>{"run", "afterRun", "run", "afterRun", "unprepare", "prepare"}));
}

// The panel re-prepares tone stack and tube itself, guarded (one rebuild, never of a
// module its loop removed): the factory leaves every module as the editor left it.
TEST_F(TweakEditorFrame, PanelButtonsBindThroughTheModuleAndLeaveRepreparingToThePanel) {
  struct Row {
    qelTweakBinder binder;
    // Handed on to the module's setup call; the 3 of the filter row comes back in
    // "setupFilterTweak 3".
    int32_t index;
    const char* setup;
    bool reprepares;
  };
  const Row rows[] = {{qelTweakBinder::filter, 3, "setupFilterTweak 3", false},
                      {qelTweakBinder::tonestack, 0, "setupTonestackTweak 0", false},
                      {qelTweakBinder::tube, 0, "setupTubeTweak 0", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.setup);
    qelRecordingModalRunner runner;
    qelTweakEditorFactory factory(runner);
    std::vector<int32_t> bound;
    qelFillTestEditorSlots(factory, bound, {TWEAK_PAGE_FILTER_F, TWEAK_PAGE_TONESTACK, TWEAK_PAGE_TUBE});
    qelCountingModule module;
    runner.onRun = [&](wxDialog& d) {
      module.calls.push_back("run");
      // The module must already be known to the editor when it runs, not just afterwards.
      EXPECT_EQ(dynamic_cast<qelTestTweakEditor&>(d).getModule(), &module);
    };
    ASSERT_TRUE(factory.openBound(frame, module, row.binder, row.index, "Character 1"));
    // The module's setup call binds the editor and therefore has to stand before the run.
    std::vector<std::string> expected{row.setup, "run"};
    if (row.reprepares) expected.insert(expected.end(), {"unprepare", "prepare"});
    EXPECT_EQ(module.calls, expected);
    EXPECT_EQ(runner.titles, std::vector<std::string>{"Character 1"});
  }
}

TEST_F(TweakEditorFrame, APanelButtonWithoutItsEditorOpensNothing) {
  qelTestLogRecorder log;
  qelRecordingModalRunner runner;
  qelTweakEditorFactory factory(runner);
  qelCountingModule module;
  EXPECT_FALSE(factory.openBound(frame, module, qelTweakBinder::tonestack, 0, "Tonestack"));
  // The slot is checked before the module is asked to bind, so a missing editor costs no setup
  // call.
  EXPECT_TRUE(module.calls.empty());
  EXPECT_TRUE(runner.titles.empty());
}

TEST(TweakEngineLockHold, HoldsTheLockForItsScopeOnly) {
  qelCountingModule module;
  {
    qelEngineLockHold hold(&module);
    EXPECT_EQ(module.lockDepth, 1);
  }
  // The block's end destroyed the hold, and its destructor gave the lock back.
  EXPECT_EQ(module.lockDepth, 0);
  EXPECT_EQ(module.calls, (std::vector<std::string>{"lock", "unlock"}));
  qelEngineLockHold none(nullptr);  // a null module holds nothing and does not crash
}

}  // namespace
