// The editor keys of the panels in the program: the GUI factories install the panels'
// dialogs at start-up, and each key opens its real editor, bound through the module,
// with its caption; tube and tone stack rebuild the module once.

#include "gui/panels/qelEffectPanelTestKit.h"

#include "gui/framework/main/qelMainGuiFactory.h"
#include "gui/panels/effects/qelCharacterPanel.h"
#include "gui/panels/equaliser/fx_gr8_gui.h"
#include "gui/panels/qelStandardPanelDialogs.h"
#include "gui/panels/utility/utl_tonestack_gui.h"
#include "gui/panels/utility/utl_tube_gui.h"
#include "gui/tweak/editors/TweakModuleGenfilter.h"
#include "gui/tweak/editors/TweakModuleTonestack.h"
#include "gui/tweak/tube/TweakModuleTubeV2.h"

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records which binder the editor came through.
class BindingModule : public qelEffectFakeModule {
 public:
  // The index and a null editor both go into the text, so comparing with "tonestack 0" also proves
  // that a real editor was passed.
  void setupTonestackTweak(II_miscTonestackEditor* editor, int32_t index) override {
    bound.push_back("tonestack " + std::to_string(index) + (editor != nullptr ? "" : " null"));
  }
  void setupTubeTweak(II_miscTubeEditor* editor, int32_t index) override {
    bound.push_back("tube " + std::to_string(index) + (editor != nullptr ? "" : " null"));
  }
  void setupFilterTweak(II_miscFilterEditor* editor, int32_t index) override {
    bound.push_back("filter " + std::to_string(index) + (editor != nullptr ? "" : " null"));
  }
  std::vector<std::string> bound;
};

class PanelEditorKeys : public ::testing::Test {
 protected:
  // The factories must be in place before a key is clicked, because they install the dialogs that
  // the keys open.
  void SetUp() override { qelInstallGuiFactories(); }
  void TearDown() override { qelRemoveGuiFactories(); }

  // Clicks the key and closes the modal dialog it opens; answers that dialog's title,
  // empty when none opened.
  wxString clickAndClose(qelBoundPanel& panel, const char* key, const std::function<bool(wxDialog&)>& expectedKind) {
    wxString title;
    bool done = false;
    int looks = 0;  // a key that opens nothing must not keep the queue busy for ever
    // Looks for a modal dialog and queues itself again until one is found. It runs inside the
    // dialog's own event loop, since the click does not return while the dialog is open.
    std::function<void()> closeWhenOpen = [&] {
      if (done || ++looks > 100000) return;
      for (wxWindow* w : wxTopLevelWindows) {
        auto* d = dynamic_cast<wxDialog*>(w);
        // A dialog that exists but is not yet modal is passed over and looked at again on the next
        // round, as EndModal needs a running modal loop.
        if (d == nullptr || !d->IsModal()) continue;
        EXPECT_TRUE(expectedKind(*d)) << d->GetClassInfo()->GetClassName();
        // Read before the dialog is ended, because it may be gone once its modal loop returns.
        title = d->GetTitle();
        d->EndModal(0);
        return;
      }
      wxTheApp->CallAfter(closeWhenOpen);
    };
    // Queued before the click; afterwards would be too late, as the click blocks until the dialog
    // closes.
    wxTheApp->CallAfter(closeWhenOpen);
    qelPanelRig::click(panel, key);
    // When no dialog opened, a queued call may still be waiting, and it refers to this function's
    // locals. Setting the flag stops it from queueing again, and the pending events are then run
    // so that none outlives this call.
    done = true;
    wxTheApp->ProcessPendingEvents();
    return title;
  }

  // Declared before the rig, which keeps a reference to it and so must be destroyed first.
  BindingModule module;
  qelEffectPanelRig rig{module};
};

// Lets a dialog class stand in the table below as a plain predicate, such as
// is<TweakModuleTubeV2>.
template <typename Editor>
bool is(wxDialog& d) {
  return dynamic_cast<Editor*>(&d) != nullptr;
}

TEST_F(PanelEditorKeys, TheFactoriesInstallThePanelsDialogs) {
  // Installing returns the dialogs that were installed before, so passing null is the way to read
  // them. This also takes them out, hence the second call that puts them back.
  II_miscPanelDialogs* installed = qelInstallPanelDialogs(nullptr);
  EXPECT_NE(dynamic_cast<qelStandardPanelDialogs*>(installed), nullptr);
  qelInstallPanelDialogs(installed);
  qelRemoveGuiFactories();
  EXPECT_EQ(qelInstallPanelDialogs(nullptr), nullptr) << "removed with the other factories";
  // Installed again so that TearDown finds the state it expects to remove.
  qelInstallGuiFactories();
}

TEST_F(PanelEditorKeys, EveryEditorKeyOpensItsEditor) {
  struct Row {
    std::function<qelBoundPanel*()> make;
    const char* key;
    std::function<bool(wxDialog&)> kind;
    const char* title;
    const char* binding;
    int rebuilds;
  };
  // Keys count from 1 and binder indices from 0, so "IDS_TWEAK8" must bind "filter 7". The filter
  // editors expect no rebuild, the tube and tone stack editors one.
  const Row rows[] = {
      {[&] { return rig.make<fx_gr8_gui>(); }, "IDS_TWEAK1", is<TweakModuleGenfilter>, "Tweak", "filter 0", 0},
      {[&] { return rig.make<fx_gr8_gui>(); }, "IDS_TWEAK8", is<TweakModuleGenfilter>, "Tweak", "filter 7", 0},
      {[&] { return qelMakeFamilyPanel<qelCharacterPanel>(rig, "reverb_2"); }, "IDS_CHAR1", is<TweakModuleGenfilter>,
       "Character 1", "filter 0", 0},
      {[&] { return qelMakeFamilyPanel<qelCharacterPanel>(rig, "reverb_2"); }, "IDS_CHAR3", is<TweakModuleGenfilter>,
       "Character 3", "filter 2", 0},
      {[&] { return rig.make<utl_tube_gui>(); }, "IDS_TUBE", is<TweakModuleTubeV2>, "Tube", "tube 0", 1},
      {[&] { return rig.make<utl_tonestack_gui>(); }, "IDS_TONESTACK", is<TweakModuleTonestack>, "Tonestack",
       "tonestack 0", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    // All rows share one module, so its records are cleared before each panel is made.
    module.bound.clear();
    module.prepares = module.unprepares = 0;
    qelBoundPanel* panel = r.make();
    EXPECT_EQ(clickAndClose(*panel, r.key, r.kind), r.title);
    // Comparing the whole list also catches a second binding by the same key.
    EXPECT_EQ(module.bound, std::vector<std::string>{r.binding});
    EXPECT_EQ(module.unprepares, r.rebuilds);
    EXPECT_EQ(module.prepares, r.rebuilds) << "one rebuild, by the panel";
    panel->Destroy();
  }
}

}  // namespace
