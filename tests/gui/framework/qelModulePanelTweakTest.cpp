// Tweak from a module panel: the engine keeps the button off the face, and the face's
// context menu offers Tweak on every panel that asks for it, where it opens the module's
// Tweak dialog (its pages, or its measurements alone); otherwise the entry is disabled.

#include "gui/framework/qelMainGuiTestKit.h"

#include "gui/framework/panel/qelFaceButtons.h"
#include "gui/framework/tweak/tweakModuleDialog.h"

#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <memory>

namespace {

// A panel with the face-button mask of its choice (the tuners and meters ask for 43 or 40).
class MaskedPanel : public qelModulePanel {
 public:
  MaskedPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, int32_t mask)
      : qelModulePanel(parent, module, engine, wxPoint(0, 0)), m_mask(mask) {}
  int32_t getFaceButtons() override { return m_mask; }

 private:
  int32_t m_mask;
};

// Runs the Tweak menu entry of the panel and answers which module's Tweak dialog it
// showed modally (null: none), closing it with its Done button.
II_miscCoreAccess* tweakShownBy(qelModulePanel& panel) {
  II_miscCoreAccess* shown = nullptr;
  bool done = false;
  int looks = 0;  // an entry that opens nothing must not keep the queue busy for ever
  std::function<void()> closeWhenOpen = [&] {
    if (done || ++looks > 100000) return;
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* d = dynamic_cast<tweakModuleDialog*>(w); d != nullptr && d->IsModal()) {
        shown = d->m_pModule;
        wxCommandEvent press(wxEVT_BUTTON, tweakModuleDialog::kDoneId);
        d->ProcessWindowEvent(press);
        return;
      }
    }
    wxTheApp->CallAfter(closeWhenOpen);
  };
  wxTheApp->CallAfter(closeWhenOpen);
  wxCommandEvent choose(wxEVT_MENU, XRCID("IDS_TWEAK"));
  panel.GetEventHandler()->ProcessEvent(choose);
  done = true;
  wxTheApp->ProcessPendingEvents();
  return shown;
}

bool tweakEntryEnabled(qelModulePanel& panel) {
  std::unique_ptr<wxMenu> menu(panel.buildContextMenu());
  if (!menu) return false;
  wxMenuItem* item = menu->FindItem(XRCID("IDS_TWEAK"));
  return item != nullptr && item->IsEnabled();
}

using PanelTweak = qelMainGuiFixture;

TEST_F(PanelTweak, TheFaceHasNoTweakButtonButTheMenuOpensTheDialog) {
  engine->insertModuleLast(kTestGainCore);
  dynamic_cast<qelTestModule<float, 0>&>(*engine->m_chain[0]).m_bTweakPage = true;
  openWindow();
  qelModulePanel* panel = panelOf(0);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(engine->isFaceTweakAllowed());
  EXPECT_EQ(panel->FindWindow(XRCID("IDS_TWEAK")), nullptr) << "the face keeps no Tweak button";
  EXPECT_TRUE(panel->offersTweak());
  EXPECT_TRUE(tweakEntryEnabled(*panel));
  EXPECT_EQ(tweakShownBy(*panel), engine->m_chain[0]);
  // A second time after closing: the engine let the first one go.
  EXPECT_EQ(tweakShownBy(*panel), engine->m_chain[0]);
}

TEST_F(PanelTweak, TheEntryIsEnabledExactlyOnPanelsThatAskForTweak) {
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  qelFakeHost otherHost;
  qelTestEngine<float, 0> services(&otherHost);
  qelTestModule<float, 0> module(services);
  struct Row {
    int32_t mask;
    bool pages;
    bool offered;
  };
  // A module without pages of its own is offered all the same: its dialog measures it.
  for (const Row& r : {Row{63, true, true}, Row{qelFaceButtons::kTweak, true, true}, Row{43, true, false},
                       Row{40, true, false}, Row{0, true, false}, Row{63, false, true},
                       Row{qelFaceButtons::kTweak, false, true}, Row{43, false, false}, Row{0, false, false}}) {
    SCOPED_TRACE(testing::Message() << r.mask << (r.pages ? " with pages" : " without pages"));
    module.m_bTweakPage = r.pages;
    auto* panel = new MaskedPanel(gui, &module, engine.get(), r.mask);
    EXPECT_EQ(panel->offersTweak(), r.offered);
    EXPECT_EQ(tweakEntryEnabled(*panel), r.offered) << "never an enabled entry that does nothing";
    EXPECT_EQ(tweakShownBy(*panel), r.offered ? &module : nullptr);
    panel->Destroy();
  }
}

}  // namespace
