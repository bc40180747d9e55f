// The Tweak dialog window: modal-stack registration, its size, the composed picture,
// the dotted hover frame, and what a click opens (and re-prepares) through the factory.

#include "../../controls/qelControlTestKit.h"
#include "../qelModalTestKit.h"
#include "framework/qelAppPaths.h"
#include "gui/framework/main/qelMainGuiFactory.h"
#include "gui/framework/tweak/tweakModuleDialog.h"
#include "gui/skin/qelBitmap.h"
#include "modules/stages/qelSpeakerSettings.h"
#include "qelTweakEditorTestKit.h"
#include "support/qelCountingModule.h"
#include "support/qelTestDataDir.h"

#include <wx/frame.h>

#include <filesystem>
#include <functional>

namespace {

// Runs a real tweakModuleDialog against fakes and checks it by reading pixels, sending it client
// points and looking at what was recorded. The fixture writes single-colour skin images, so one
// pixel tells whether an icon or the board lies there. It then has the counting module supply the
// pages and opens the dialog, whose first picture request fixes the page positions. Clicks go
// through the editor factory to a runner that notes the editor's title and may play the user's
// edit, while module.calls keeps the order of unprepare and prepare.
const wxColour kBoard(30, 90, 40);
const wxColour kIcon(200, 60, 40);

class TweakDialog : public qelWxTest {
 protected:
  void SetUp() override {
    qelWxTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be asked for
    // here. The frame then stays null, which is why TearDown tests it.
    if (IsSkipped()) return;
    qelWriteSkinImage("skins/circuitboard.jpg", 750, 402, kBoard);
    for (const char* f : {"tweak_genfilter.png", "tweak_tonestack.png", "tweak_arrow_right.png",
                          "tweak_frequency_response.png", "tweak_speakers_2.png"})
      qelWriteSkinImage(std::string("skins/") + f, 40, 30, kIcon);
    // Wider than the 40-pixel icon for two speakers, so a changed speaker count shows up in the
    // icon width.
    qelWriteSkinImage("skins/tweak_speakers_4.png", 56, 30, kIcon);
    frame = new wxFrame(nullptr, wxID_ANY, "gui", wxPoint(0, 0), wxSize(800, 500));
    gui = new qelFakeMainGUI(frame);
    panel = new qelFakeModulePanel(gui);
    engine.panels.push_back(panel);
    gui->setModalStackEngine(&engine);
    frame->Show();
    // The frequency response kind is left out on purpose: a later test clicks its page to see what
    // an empty slot does.
    qelFillTestEditorSlots(factory, bound, {TWEAK_PAGE_FILTER_F, TWEAK_PAGE_TONESTACK, TWEAK_PAGE_SPEAKERS});
    // Coordinates of -1 leave a page to the column layout, while the speakers page is pinned at
    // (600, 300). The null filter pointer serves only through its type, which picks the float
    // overload and so a TWEAK_PAGE_FILTER_F page.
    module.tweakPages = [this](II_miscTweakPages& pages) {
      pages.addGenfilter(nullptr, static_cast<qelcGenfilter<float, 0>*>(nullptr), 1, "Highs", 0);
      pages.addBitmap("tweak_arrow_right.png", nullptr, -1, -1);
      pages.nextColumn();
      pages.addTonestack(nullptr, "Tone stack", 0, -1, -1);
      pages.addSpeakers(&speakers, &speakerType, "Speakers", 0, 600, 300);
    };
    speakers.count = 2;
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    // Destroy only queues a top-level window for deletion. The idle pass deletes it now, before
    // the fixture members it may still refer to go away.
    if (wxTheApp) wxTheApp->ProcessIdle();
  }
  std::unique_ptr<tweakModuleDialog> open() {
    auto d = std::make_unique<tweakModuleDialog>(panel, &module);
    d->setEditorFactory(&factory);
    d->getPicture();  // lays the pages out
    return d;
  }
  // The client point at a page's icon centre.
  static wxPoint centreOf(tweakModuleDialog& d, int index) {
    const wxRect r = d.pages.iconRect(index);
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
  }
  // The module's arrow (column 1, no label).
  static int arrowOf(tweakModuleDialog& d) {
    for (size_t i = 0; i < d.pages.pages.size(); ++i) {
      const tweakPageEntry& p = d.pages.pages[i];
      // The kind alone would not do: the dialog adds picture pages of its own in the columns
      // before and after those of the module.
      if (p.kind == TWEAK_PAGE_BITMAP && p.label == nullptr && p.column == 1) return static_cast<int>(i);
    }
    return -1;
  }
  static int indexOf(tweakModuleDialog& d, int32_t kind) {
    for (size_t i = 0; i < d.pages.pages.size(); ++i)
      if (d.pages.pages[i].kind == kind) return static_cast<int>(i);
    return -1;
  }

  wxFrame* frame = nullptr;
  qelFakeMainGUI* gui = nullptr;
  qelFakeModulePanel* panel = nullptr;
  qelPanelEngine engine;
  qelCountingModule module;
  qelRecordingModalRunner runner;
  // Built on the runner, so it must stay declared after it; members are destroyed in reverse
  // order.
  qelTweakEditorFactory factory{runner};
  std::vector<int32_t> bound;
  qelSpeakerSettings speakers{};
  int32_t speakerType = 0;
};

TEST_F(TweakDialog, StandsOnTheModalStackWhileItLivesAndFitsThePicture) {
  {
    auto d = open();
    EXPECT_EQ(gui->modalWindowCount(), 1u);
    EXPECT_FALSE(panel->IsThisEnabled());
    EXPECT_EQ(d->GetId(), 10010);
    EXPECT_EQ(d->GetTitle(), "Module Tweak GUI");
    EXPECT_EQ(d->GetClientSize().x, 760) << "the 750-pixel picture with its 5-pixel border";
    // 412 is the 402-pixel board plus the 5-pixel border above and below.
    EXPECT_GT(d->GetClientSize().y, 412) << "the Done row lies below the picture";
    EXPECT_NE(d->FindWindow(5101), nullptr);
    EXPECT_EQ(d->getPicture().m_iWidth, 750);
  }
  // Leaving the block destroyed the dialog, and that alone must take it off the stack and enable
  // the panel again.
  EXPECT_EQ(gui->modalWindowCount(), 0u);
  EXPECT_TRUE(panel->IsThisEnabled());
}

TEST_F(TweakDialog, IconsAreComposedOntoTheBoardAndTheHoverFrameIsDotted) {
  auto d = open();
  const int filter = indexOf(*d, TWEAK_PAGE_FILTER_F);
  const tweakPageEntry& p = d->pages.pages[static_cast<size_t>(filter)];
  uint8_t r, g, b, a;
  // A page's x and y are the centre of its icon in picture coordinates. iconRect, used for the
  // mouse points, is in client coordinates, which lie 5 pixels further right and down.
  ASSERT_TRUE(d->getPicture().getPixel(p.x, p.y, r, g, b, a));
  EXPECT_EQ(wxColour(r, g, b), kIcon);
  ASSERT_TRUE(d->getPicture().getPixel(5, 200, r, g, b, a));
  EXPECT_EQ(wxColour(r, g, b), kBoard);

  EXPECT_TRUE(d->hoverAt(centreOf(*d, filter)));
  EXPECT_FALSE(d->hoverAt(centreOf(*d, filter) + wxPoint(1, 0))) << "the same page: nothing to repaint";
  auto view = d->composeView();
  // The icon is 40 x 30 around its centre, so its top left corner is 20 to the left and 15 up.
  const int left = p.x - 20, top = p.y - 15;
  ASSERT_TRUE(view->getPixel(left, top, r, g, b, a));
  EXPECT_EQ(wxColour(r, g, b), wxColour(127, 100, 90));
  ASSERT_TRUE(view->getPixel(left + 1, top, r, g, b, a));
  EXPECT_EQ(wxColour(r, g, b), kIcon) << "dotted: every other pixel";

  const int arrow = arrowOf(*d);
  ASSERT_GE(arrow, 0);
  const tweakPageEntry& mark = d->pages.pages[static_cast<size_t>(arrow)];
  EXPECT_TRUE(d->hoverAt(centreOf(*d, arrow)));
  // The view has to be composed again, since the earlier one shows the hover on the filter page.
  view = d->composeView();
  ASSERT_TRUE(view->getPixel(mark.x - mark.iconWidth() / 2, mark.y - mark.iconHeight() / 2, r, g, b, a));
  EXPECT_EQ(wxColour(r, g, b), kIcon) << "pictures get no frame";
  wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
  d->OnLeaveWindow(leave);
  EXPECT_EQ(d->hoveredPage, -1);
}

TEST_F(TweakDialog, AnEmptySpotOrAnArrowOpensAndPreparesNothing) {
  auto d = open();
  // x = 3 falls within the 5-pixel border, where no icon can be.
  d->clickAt(wxPoint(3, 300));
  const int arrow = arrowOf(*d);
  ASSERT_GE(arrow, 0);
  d->clickAt(centreOf(*d, arrow));
  // Proves that the click did hit the arrow, so the empty records below do not come from a missed
  // point.
  EXPECT_EQ(d->hoveredPage, arrow);
  EXPECT_TRUE(runner.titles.empty());
  EXPECT_TRUE(module.calls.empty());
}

TEST_F(TweakDialog, FilterEditorLeavesThePreparedModuleToneStackReprepares) {
  auto d = open();
  d->clickAt(centreOf(*d, indexOf(*d, TWEAK_PAGE_FILTER_F)));
  EXPECT_EQ(runner.titles, std::vector<std::string>{"Highs"});
  EXPECT_TRUE(module.calls.empty()) << "the filter editor writes live: still prepared";
  d->clickAt(centreOf(*d, indexOf(*d, TWEAK_PAGE_TONESTACK)));
  EXPECT_EQ(runner.titles.back(), "Tone stack");
  // The whole list is compared: one pair after two editors means that the filter editor added
  // nothing.
  EXPECT_EQ(module.calls, (std::vector<std::string>{"unprepare", "prepare"}));
  d->clickAt(centreOf(*d, indexOf(*d, TWEAK_PAGE_FREQUENCY_RESPONSE)));
  EXPECT_EQ(runner.titles.size(), 2u) << "an empty measurement slot opens nothing";
}

TEST_F(TweakDialog, EditedSpeakerCountReplacesTheIconInPlace) {
  auto d = open();
  const int page = indexOf(*d, TWEAK_PAGE_SPEAKERS);
  EXPECT_EQ(d->pages.pages[static_cast<size_t>(page)].iconWidth(), 40);
  // Stands in for the user: the record changes while the editor runs, before the dialog looks at
  // it again.
  runner.onRun = [this](wxDialog&) { speakers.count = 4; };
  d->clickAt(centreOf(*d, page));
  const tweakPageEntry& p = d->pages.pages[static_cast<size_t>(page)];
  EXPECT_EQ(p.iconWidth(), 56);
  EXPECT_EQ(p.x, 600);
  EXPECT_EQ(p.y, 300);
  uint8_t r, g, b, a;
  // At x = 625 the two icons differ: 40 pixels around 600 cover 580 to 619, 56 pixels cover 572 to
  // 627. The board colour here would mean the old picture.
  ASSERT_TRUE(d->getPicture().getPixel(600 + 25, 300, r, g, b, a));
  EXPECT_EQ(wxColour(r, g, b), kIcon) << "the picture was composed again with the wider icon";
  EXPECT_EQ(module.calls, (std::vector<std::string>{"unprepare", "prepare"}));
}

TEST_F(TweakDialog, AFreshDataDirectoryShowsTheShippedBoardAndIcons) {
  const wxColour shippedBoard(10, 20, 200), shippedIcon(220, 210, 10);
  // Removes the images SetUp wrote, so the pictures can come from nowhere but the shipped folder.
  // The colours above differ from kBoard and kIcon for the same reason.
  std::filesystem::remove_all(qelDataDir() + "/skins");
  const std::string program = qelTestMakeTempDir("program");
  const std::string previousProgram = qelExecutableDir();
  const std::string data = qelInstallationDir();
  // The writer targets the data directory: point it at the shipped folder for the writes.
  qelSetInstallationDir(program + "/data");
  qelSetDataDir("");
  qelWriteSkinImage("skins/circuitboard.jpg", 750, 402, shippedBoard);
  qelWriteSkinImage("skins/tweak_genfilter.png", 40, 30, shippedIcon);
  qelSetInstallationDir(data);
  qelSetDataDir("");
  // The shipped images lie in the data folder below this directory, and the dialog has to find
  // them through the executable's directory.
  qelSetExecutableDir(program);
  {
    auto d = open();
    const tweakPageEntry& p = d->pages.pages[static_cast<size_t>(indexOf(*d, TWEAK_PAGE_FILTER_F))];
    EXPECT_EQ(p.iconWidth(), 40);
    uint8_t r, g, b, a;
    ASSERT_TRUE(d->getPicture().getPixel(p.x, p.y, r, g, b, a));
    EXPECT_EQ(wxColour(r, g, b), shippedIcon);
    ASSERT_TRUE(d->getPicture().getPixel(5, 200, r, g, b, a));
    EXPECT_EQ(wxColour(r, g, b), shippedBoard);
  }
  // The directory is a global setting, so it is put back once the dialog is gone.
  qelSetExecutableDir(previousProgram);
}

TEST_F(TweakDialog, TheEngineHookShowsTheModulesDialogModally) {
  qelMainGuiFactory program;
  bool modal = false;
  II_miscCoreAccess* shown = nullptr;
  // A std::function, because the callback has to name itself to post itself again until the dialog
  // is up.
  std::function<void()> closeWhenOpen = [&] {
    for (wxWindow* w : wxTopLevelWindows) {
      // Waits for IsModal as well, because the dialog exists for a while before its modal loop
      // starts, and Done is meant to end that loop.
      if (auto* d = dynamic_cast<tweakModuleDialog*>(w); d && d->IsModal()) {
        modal = true;
        shown = d->m_pModule;
        wxCommandEvent done(wxEVT_BUTTON, tweakModuleDialog::kDoneId);
        d->ProcessWindowEvent(done);
        return;
      }
    }
    wxTheApp->CallAfter(closeWhenOpen);
  };
  // Has to be posted first: runModuleTweak does not return until the dialog is closed, and the
  // callback runs inside its event loop.
  wxTheApp->CallAfter(closeWhenOpen);
  program.runModuleTweak(module);
  EXPECT_TRUE(modal);
  EXPECT_EQ(shown, &module);
}

}  // namespace
