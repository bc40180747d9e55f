// The main GUI's column on a real engine: fillers, the insert button, posted rebuilds,
// scrolling, posted chain edits and the panels' lifetime.

#include "gui/framework/qelMainGuiTestKit.h"

#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/framework/main/qelFileDropTarget.h"
#include "gui/framework/options/Kelooptions.h"
#include "gui/skin/qelBitmap.h"
#include "modules/cabinet/convolver.h"

#include <wx/scrolbar.h>
#include <wx/xrc/xmlres.h>

namespace {

// Counts matching direct children over the fillers that exist; a slot without a filler is skipped,
// so the result covers the whole column however many fillers a rebuild left.
int insertButtons(qelGenericGUI& gui) {
  int n = 0;
  for (int32_t slot = 0; slot < qelGenericGUI::kFillerSlots; ++slot) {
    if (qelModulePanel* filler = gui.fillerPanel(slot)) {
      for (wxWindow* child : filler->GetChildren()) n += child->GetId() == XRCID("IDS_INSERT_MODULE_LAST");
    }
  }
  return n;
}

// Gives the positions in slot order, so the vector's size is also the number of live fillers and
// one comparison checks count, order and placement together.
std::vector<int32_t> fillerYs(qelGenericGUI& gui) {
  std::vector<int32_t> ys;
  for (int32_t slot = 0; slot < qelGenericGUI::kFillerSlots; ++slot) {
    if (qelModulePanel* filler = gui.fillerPanel(slot)) ys.push_back(filler->GetPosition().y);
  }
  return ys;
}

}  // namespace

using MainGui = qelMainGuiFixture;

// The fixture writes unit_height = 6, so the window is 6 x 64 = 384 pixels high. The header takes
// the first 64 and five fillers take the remaining 320.
TEST_F(MainGui, EmptyChainShowsHeaderAndFiveFillers) {
  openWindow();
  ASSERT_NE(gui, nullptr);
  // The parent passed here differs from the one openWindow used, yet the existing GUI must come
  // back and no second one be built.
  EXPECT_EQ(engine->createGUI(frame), gui) << "a second request returns the first GUI";
  ASSERT_NE(gui->chainHeader(), nullptr);
  EXPECT_EQ(gui->chainHeader()->GetPosition().y, 0);
  EXPECT_EQ(gui->chainHeader()->GetSize(), wxSize(750, 64));
  EXPECT_EQ(fillerYs(*gui), (std::vector<int32_t>{64, 128, 192, 256, 320}));
  EXPECT_EQ(gui->totalHeight(), 384);
  EXPECT_EQ(gui->fillerPanel(0)->fillerImage(), gui->emptyAbove());
  EXPECT_EQ(gui->fillerPanel(1)->fillerImage(), gui->emptyBelow());
  // The column's 384 pixels fit the window exactly, so there is nothing to scroll; the bar stays
  // in place beside the 750-pixel column, but disabled.
  EXPECT_FALSE(gui->scrollBar()->IsThisEnabled());
  EXPECT_EQ(gui->scrollBar()->GetRange(), 100);
  EXPECT_EQ(gui->scrollBar()->GetPosition().x, 750);
  EXPECT_EQ(insertButtons(*gui), 1);
}

// Goes through direct refreshes, a growing chain and a shrinking one, since each rebuild could
// leave an old insert button behind or lose the only one.
TEST_F(MainGui, RepeatedRebuildsKeepExactlyOneInsertButton) {
  openWindow();
  for (int i = 0; i < 3; ++i) gui->refreshModuleConfiguration(true);
  engine->insertModuleLast(kTestGainCore);
  pump();
  engine->deleteModule(engine->m_chain[0]);
  pump();
  EXPECT_EQ(insertButtons(*gui), 1);
  EXPECT_EQ(fillerYs(*gui).size(), 5u);
}

// Each insertion makes the forwarding notifier ask the GUI for a refresh, so two requests are
// pending before the first pump.
TEST_F(MainGui, PostedRebuildsFreezeOnceAndPlaceTheModules) {
  openWindow();
  engine->insertModuleLast(kTestGainCore);
  engine->insertModuleLast(kTestAmpCore);
  EXPECT_TRUE(gui->isFrozenOnce());
  EXPECT_TRUE(gui->IsFrozen());
  EXPECT_EQ(fillerYs(*gui).size(), 5u) << "nothing is rebuilt inside the chain edit";
  pump();
  EXPECT_FALSE(gui->isFrozenOnce());
  // wxWidgets counts Freeze and Thaw calls, so a second Freeze without its own Thaw would leave
  // the window frozen here.
  EXPECT_FALSE(gui->IsFrozen()) << "two requests, one freeze";
  ASSERT_NE(panelOf(0), nullptr);
  EXPECT_EQ(panelOf(0)->GetPosition().y, 64);
  EXPECT_EQ(panelOf(1)->GetPosition().y, 192);
  // The gain panel spans 64 to 192 and the amplifier 192 to 384, which already fills the window.
  // One filler still follows, because it carries the insert button; that makes the total 448.
  EXPECT_EQ(fillerYs(*gui), (std::vector<int32_t>{384}));
  EXPECT_EQ(gui->totalHeight(), 448);
  EXPECT_EQ(insertButtons(*gui), 1);
}

TEST_F(MainGui, TallColumnScrollsAndReturnsToTheTop) {
  openWindow();
  for (int i = 0; i < 3; ++i) engine->insertModuleLast(kTestAmpCore);
  pump();
  // 64 + 3 x 192 + 64 = 704 pixels in a window of 384.
  ASSERT_EQ(gui->totalHeight(), 704);
  EXPECT_TRUE(gui->scrollBar()->IsThisEnabled());
  EXPECT_EQ(gui->scrollBar()->GetRange(), 704);
  EXPECT_EQ(gui->scrollBar()->GetThumbSize(), 384);
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = -120;
  // Ten notches down must not run past the end: the offset stops at window height minus column
  // height, 384 - 704 = -320.
  for (int i = 0; i < 10; ++i) gui->OnMouseWheel(wheel);
  EXPECT_EQ(gui->scrollOffset(), 384 - 704);
  EXPECT_EQ(gui->chainHeader()->GetPosition().y, -320);
  EXPECT_EQ(panelOf(2)->GetPosition().y, -320 + 64 + 384);
  engine->deleteModule(engine->m_chain[0]);
  // Index 0 is right again: the first deletion takes effect in the chain at once, so the next
  // amplifier has moved up. Only the GUI's rebuild waits for pump.
  engine->deleteModule(engine->m_chain[0]);
  pump();
  EXPECT_EQ(gui->scrollOffset(), 0) << "the column ends above the window's bottom: back to the top";
  // One amplifier remains, ending at 64 + 192 = 256, which leaves room for two fillers of 64 up to
  // 384.
  EXPECT_EQ(fillerYs(*gui), (std::vector<int32_t>{256, 320})) << "fillers come back";
}

// A posted request carries a module pointer that may be stale by the time it runs, so it has to be
// looked up in the chain first. A null module must be ignored as well.
TEST_F(MainGui, PostedRequestsActOnlyOnModulesStillInTheChain) {
  openWindow();
  engine->insertModuleLast(kTestGainCore);
  engine->insertModuleLast(kTestGainCore);
  pump();
  II_miscCoreAccess* first = engine->m_chain[0];
  gui->postModuleRequest("IDS_DELETE_MODULE_BY_MODULECORE", first, 0);
  gui->postModuleRequest("IDS_DELETE_MODULE_BY_MODULECORE", first, 0);
  gui->postModuleRequest("IDS_INSERT_MODULE_AFTER_BY_MODULECORE_WITH_ID", first, kTestAmpCore);
  gui->postModuleRequest("IDS_DELETE_MODULE_BY_MODULECORE", nullptr, 0);
  EXPECT_EQ(engine->getModuleCount(), 2) << "requests wait for the event loop";
  pump();
  ASSERT_EQ(engine->getModuleCount(), 1) << "the second delete and the insert named a module that had gone";
  gui->postModuleRequest("IDS_INSERT_MODULE_BEFORE_BY_MODULECORE_WITH_ID", engine->m_chain[0], kTestAmpCore);
  // Both arguments are read before pump, so both requests name the gain module. The insertion
  // moves it to index 1, and the replacement still finds it there because it goes by module, not
  // by position.
  gui->postModuleRequest("IDS_REPLACE_MODULE_BY_MODULECORE_WITH_ID", engine->m_chain[0], kTestAmpCore);
  pump();
  EXPECT_EQ(engine->getModuleCount(), 2);
  EXPECT_STREQ(engine->m_chain[0]->getTypeName(), "test_amp");
  EXPECT_STREQ(engine->m_chain[1]->getTypeName(), "test_amp") << "the gain module was replaced";
}

TEST_F(MainGui, PanelsAreForgottenBeforeTheyAreDestroyed) {
  openWindow();
  engine->insertModuleLast(kTestGainCore);
  engine->insertModuleLast(kTestAmpCore);
  pump();
  auto* gain = engine->m_chain[0];
  ASSERT_NE(gain->getPanel(), nullptr);
  EXPECT_EQ(engine->getModuleGUI(0, gui), gain->getPanel()) << "one panel per module, reused";
  engine->deleteModule(gain);
  pump();
  EXPECT_EQ(engine->getModuleCount(), 1);
  // Deletes the frame with the GUI and its panels while the engine and its modules live on, so a
  // panel pointer left in a module would dangle.
  closeWindow();
  EXPECT_EQ(engine->getGUIWindow(), nullptr);
  EXPECT_EQ(engine->m_chain[0]->getPanel(), nullptr) << "the closing GUI detached every panel first";
  openWindow();
  EXPECT_NE(engine->m_chain[0]->getPanel(), nullptr) << "a new GUI builds new panels";
}

// The main GUI is the stack its own modal dialogs stand on: the module panels stay
// disabled until the last dialog has gone.
TEST_F(MainGui, ItsOwnDialogsDisableThePanelsUntilTheLastHasGone) {
  // Inserted before a window exists, so the notifier has no GUI to refresh; createGUI builds this
  // panel itself and no pump is needed.
  engine->insertModuleLast(kTestGainCore);
  openWindow();
  qelModulePanel* panel = panelOf(0);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(qelModalWindowStack::findFor(panel), static_cast<qelModalWindowStack*>(gui));
  auto* first = new Kelooptions(gui->chainHeader(), Kelooptions::kDialogId);
  EXPECT_FALSE(panel->IsThisEnabled());
  EXPECT_FALSE(qelModalWindowStack::isForeignInputAllowed());
  auto* second = new Kelooptions(gui->chainHeader(), Kelooptions::kDialogId);
  // The older dialog goes first, so closing need not follow the order of opening. Plain delete
  // runs the destructor at once, which lets the next line check the result without pumping events.
  delete first;
  EXPECT_FALSE(panel->IsThisEnabled()) << "one dialog is still open";
  delete second;
  EXPECT_TRUE(panel->IsThisEnabled());
  EXPECT_TRUE(qelModalWindowStack::isForeignInputAllowed());
  EXPECT_EQ(gui->modalWindowCount(), 0u);
}

TEST_F(MainGui, DroppedFilesReachTheGuiInOrder) {
  struct Recording : public qelGenericGUI {
    using qelGenericGUI::qelGenericGUI;
    bool OnCreatePanel() override { return true; }
    void OnRefreshGUI() override {}
    bool OnDropFile(const wxString& path) override {
      dropped.push_back(path);
      // Refuses each file, yet the test expects all three paths and a true result: one refusal
      // must not end the loop over the dropped files.
      return false;
    }
    std::vector<wxString> dropped;
  };
  Recording recording(engine.get(), nullptr);
  qelFileDropTarget target(&recording);
  wxArrayString names;
  for (const char* n : {"/a.wav", "/b.wav", "/c.wav"}) names.Add(n);
  EXPECT_TRUE(target.OnDropFiles(0, 0, names));
  EXPECT_EQ(recording.dropped, (std::vector<wxString>{"/a.wav", "/b.wav", "/c.wav"}));
}

class MainGuiCabinet : public qelMainGuiFixture {
 public:
  // The base fixture has already built an engine without the convolver. It is destroyed, the
  // module registered and a new engine built, so that the registration comes before construction.
  // The notifier holds a raw pointer and must be given the new engine.
  void SetUp() override {
    qelMainGuiFixture::SetUp();
    engine.reset();
    qelModuleRegistry::install("convolver", &convolver_register);
    engine = std::make_unique<Engine>(&host);
    engine->postCtor(-1, -1);
    notifier.engine = engine.get();
  }
};

TEST_F(MainGuiCabinet, AnAmplifierGetsItsCabinetBehindIt) {
  openWindow();
  engine->insertModuleLast(kTestGainCore);
  engine->insertModuleLast(kTestAmpCore);
  pump();
  ASSERT_EQ(engine->getModuleCount(), 3);
  EXPECT_STREQ(engine->m_chain[2]->getTypeName(), "convolver");
  engine->insertModuleBefore(engine->m_chain[0], kTestAmpCore);
  pump();
  // The chain is now amplifier, gain, amplifier, convolver; a second cabinet would have made it
  // five.
  EXPECT_EQ(engine->getModuleCount(), 4) << "a cabinet in the chain, also behind the amplifier, is enough";
}

TEST_F(MainGuiCabinet, ARequestForAnAmplifierThatLeftIsDropped) {
  openWindow();
  engine->insertModuleLast(kTestAmpCore);
  // Proves that the request was made and forwarded, so the empty chain at the end means it was
  // dropped, not that it never existed.
  ASSERT_EQ(notifier.cabinetRequests.size(), 1u);
  // Removes the amplifier while its cabinet request is still waiting; acting on that request in
  // pump would leave a lone convolver in the chain.
  engine->deleteModule(engine->m_chain[0]);
  pump();
  EXPECT_EQ(engine->getModuleCount(), 0);
}
