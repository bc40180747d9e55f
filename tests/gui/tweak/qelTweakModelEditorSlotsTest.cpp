// The model-internals editors in the editor factory: each page kind opens its dialog
// with the page's caption, bound to the page's fields, and the re-prepare contract
// holds for them; a panel's filter button binds through the module under its lock.

#include "dsp/filter/qelFilterSettings.h"
#include "dsp/filter/qelcGenfilter.h"
#include "dsp/tonestack/qelTonestackSettings.h"
#include "dsp/transformer/qelTransformerSettings.h"
#include "framework/II_miscFilterEditor.h"
#include "framework/II_miscTweakPages.h"
#include "gui/controls/slider/qelSlider.h"
#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/framework/tweak/tweakPageEntry.h"
#include "gui/tweak/editors/TweakModuleGenfilter.h"
#include "modules/stages/II_qelcSignalIO.h"
#include "modules/stages/qelCabinetBoxSettings.h"
#include "modules/stages/qelMikingSettings.h"
#include "modules/stages/qelPowerSupplySettings.h"
#include "modules/stages/qelSignalIOSettings.h"
#include "modules/stages/qelSpeakerSettings.h"
#include "qelTweakLogicTestKit.h"
#include "support/qelRecordingModalRunner.h"

#include <wx/frame.h>

#include <string>

namespace {

// Opens editors through the real factory while a recording runner takes the place of the modal
// loop, so a test can look at the class and title of a dialog and act on it without blocking.
class TweakModelEditorSlots : public qelTweakFrameTest {
 protected:
  void SetUp() override {
    qelTweakFrameTest::SetUp();
    qelRegisterTweakEditors(factory);
  }
  // Fills a page the way a module would describe it. Arguments left out stay null or zero, so each
  // row names only what its editor needs.
  static tweakPageEntry page(int32_t kind, void* object, const char* label = nullptr, void* iface = nullptr,
                             void* extra = nullptr, int32_t count = 0, int32_t value = 0) {
    tweakPageEntry p;
    p.kind = kind;
    p.object = object;
    p.label = label;
    p.iface = iface;
    p.extra = extra;
    p.count = count;
    p.value = value;
    return p;
  }

  qelScriptedInput keys;
  qelRecordingModalRunner runner;
  // The factory is constructed from the runner, so the runner must stay declared above it; members
  // are built in declaration order and destroyed in reverse.
  qelTweakEditorFactory factory{runner};
  qelCountingModule module;
};

// Binding a signal page applies the settings to its stage, so the page needs a real object to call
// even where the result does not matter.
struct NullStage : II_qelcSignalIO {
  void applySettings(const qelSignalIOSettings&) override {}
};

}  // namespace

TEST_F(TweakModelEditorSlots, EveryKindOpensItsDialogBoundToThePage) {
  qelPowerSupplySettings supply{};
  setPowerSupplyTemplate(4, &supply);
  qelSignalIOSettings io{};
  NullStage stage;
  // The matching of -1 is deliberately out of range: its repair is the later evidence that the
  // dialog was bound to this very record.
  qelTransformerSettings transformer{3, 10.0f, 12000.0f, 0.05f, -1.0f, 0.0003f};
  float nfb = 1.0f;
  qelTonestackSettings stack{};
  qelFilterSettings filter{1000.0f, 0.0f, 0.7f, 0.0f, 1};
  qelcGenfilter<float, 0> filters[1];
  qelCabinetBoxSettings box{0.3f, 0.5f, 0.25f};
  qelSpeakerSettings speakers{};
  int32_t speakerType = 2;
  qelMikingSettings mike{1.0f, 0.5f, 0.7f, 1, 8};
  // A level of 40 is above the editor's range for the same reason; binding must bring it down to
  // 32.
  float level = 40.0f;
  float gains[1] = {1}, inverse[1] = {1};
  // The caption is listed apart from the page label because some dialogs keep their own title: the
  // page "Output transformer" opens as "Audio transformer", whereas the tonestack and filter
  // dialogs take over the label.
  const struct {
    tweakPageEntry page;
    const char* cls;
    const char* caption;
  } rows[] = {
      {page(TWEAK_PAGE_POWER_SUPPLY, &supply, "Power supply", nullptr, nullptr, 1), "TweakModulePowerSupply",
       "Power supply"},
      {page(TWEAK_PAGE_SIGNAL_IO, &io, "Signal input / output", &stage, nullptr, 1), "TweakModuleSignalIO",
       "Input & Output shaping"},
      {page(TWEAK_PAGE_TRANSFORMER, &transformer, "Output transformer"), "TweakModuleTransformer",
       "Audio transformer"},
      {page(TWEAK_PAGE_NFB, &nfb, "Feedback loop (NFB)"), "TweakModuleNFB", "Feedback loop (NFB)"},
      {page(TWEAK_PAGE_TONESTACK, &stack, "Clean tonestack"), "TweakModuleTonestack", "Clean tonestack"},
      {page(TWEAK_PAGE_FILTER_F, &filter, "Color", filters, nullptr, 1), "TweakModuleGenfilter", "Color"},
      {page(TWEAK_PAGE_CABINET_BOX, &box, "Cabinet"), "TweakModuleCabinetBox", "Cabinet size"},
      {page(TWEAK_PAGE_SPEAKERS, &speakers, "Speakers", nullptr, &speakerType), "TweakModuleSpeakers", "Speakers"},
      {page(TWEAK_PAGE_MICROPHONE, &mike, "Microphone"), "TweakModuleMiking", "Microphone"},
      {page(TWEAK_PAGE_DB_F, &level, "Level", gains, inverse, 1), "TweakModuleDB", "Level"},
  };
  for (const auto& row : rows) {
    // Asserted, not just expected, because the next lines read the last entry the runner recorded,
    // which exists only if a dialog was opened.
    ASSERT_TRUE(factory.openPage(frame, &module, row.page, {})) << row.cls;
    EXPECT_EQ(runner.classes.back(), row.cls);
    EXPECT_EQ(runner.titles.back(), row.caption);
  }
  // The bindings reached the records: repairs and clamps of the set operations.
  EXPECT_EQ(transformer.fMatching, 0.5f);
  EXPECT_EQ(level, 32.0f);
}

TEST_F(TweakModelEditorSlots, ClosingUnchangedReprepareOnlyTheRecordEditors) {
  qelPowerSupplySettings supply{};
  setPowerSupplyTemplate(4, &supply);
  qelSignalIOSettings io{};
  NullStage stage;
  float nfb = 1.0f;
  qelTonestackSettings stack{};
  qelFilterSettings filter{1000.0f, 0.0f, 0.7f, 0.0f, 1};
  qelcGenfilter<double, 1> filters[1];
  // The number is how many unprepare and prepare pairs closing must cause. Editors whose record is
  // read at prepare need one even when nothing was changed; the filter editor writes to the live
  // filters and needs none.
  const struct {
    tweakPageEntry page;
    int reprepares;
  } rows[] = {{page(TWEAK_PAGE_TONESTACK, &stack, "Tonestack"), 1},
              {page(TWEAK_PAGE_POWER_SUPPLY, &supply, "Power supply", nullptr, nullptr, 1), 1},
              {page(TWEAK_PAGE_NFB, &nfb, "Feedback loop (NFB)"), 1},
              {page(TWEAK_PAGE_SIGNAL_IO, &io, "Signal input / output", &stage, nullptr, 1), 1},
              {page(TWEAK_PAGE_FILTER_D, &filter, "Color", filters, nullptr, 1), 0}};
  for (const auto& row : rows) {
    // The module is shared by all rows, so its counters are cleared for each of them.
    module.prepares = module.unprepares = 0;
    // "Done" at once.
    runner.onRun = [](wxDialog& d) {
      wxCommandEvent done(wxEVT_BUTTON, 10027);
      d.FindWindow(10027)->ProcessWindowEvent(done);
    };
    ASSERT_TRUE(factory.openPage(frame, &module, row.page, {}));
    EXPECT_EQ(module.unprepares, row.reprepares) << row.page.kind;
    EXPECT_EQ(module.prepares, row.reprepares) << row.page.kind;
    // Holds for the row without a re-prepare too: whichever path is taken, the module must be left
    // prepared.
    EXPECT_TRUE(module.prepared) << row.page.kind;
  }
}

TEST_F(TweakModelEditorSlots, PanelFilterButtonBindsThroughTheModuleAndEditsUnderItsLock) {
  qelFilterSettings band{1000.0f, 0.0f, 0.7f, 0.0f, 1};
  qelcGenfilter<float, 0> filter(1, 44100.0f);
  filter.applySettings(band);
  // The editor is bound only for index 3. Had the factory passed another index, nothing would be
  // bound and the band would keep its 1000 Hz.
  module.filterBinder = [&](II_miscFilterEditor* editor, int32_t index) {
    if (index == 3) editor->set(&band, &filter, 1, 0x20002);
  };
  // Moves the frequency slider while the dialog is open: the value first, then the event that
  // makes the editor act on it.
  runner.onRun = [](wxDialog& d) {
    auto* s = dynamic_cast<qelSlider*>(d.FindWindow(10128));
    ASSERT_NE(s, nullptr);
    s->setValue(250.0f);
    wxScrollEvent e = s->thumbTrackEvent(250.0f);
    s->ProcessWindowEvent(e);
  };
  ASSERT_TRUE(factory.openBound(frame, module, qelTweakBinder::filter, 3, "Tweak"));
  EXPECT_EQ(runner.classes.back(), "TweakModuleGenfilter");
  EXPECT_EQ(band.frequency, 250.0f);
  EXPECT_EQ(filter.frequency, 250.0f);
  // The total covers opening and editing together, so the single hold belongs to the drag and
  // binding took none.
  EXPECT_EQ(module.locks, 1);
  EXPECT_EQ(module.lockDepth, 0);
  EXPECT_EQ(module.prepares, 0) << "the filter editor does not re-prepare";
}
