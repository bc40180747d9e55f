// The Tweak dialog of a real model on screen, with the shipped skin: a synthetic click
// through the X server on one of its pages opens that page's editor, and the model is
// prepared again when the editor has closed.

#include "support/qelPointerLock.h"
#include "../../controls/qelControlTestKit.h"
#include "framework/qelAppPaths.h"
#include "gui/framework/tweak/tweakModuleDialog.h"
#include "modules/duskan/amp_brennixDuskan.h"
#include "qelTweakEditorTestKit.h"
#include "support/qelModelRig.h"

#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

void pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    wxYield();
    wxMilliSleep(5);
  }
}

TEST(TweakDialogOnScreen, ASyntheticClickOnADuskanTubePageOpensItsEditorByPointer) {
  qelPointerLock pointer;  // the X pointer is shared with parallel tests
  if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
  qelSetInstallationDir(QEL_SOURCE_DIR);
  qelSetDataDir("data");
  qelModelRig<float, 0, qelDuskanAmplifier> rig;
  rig.model->prepare();
  qelRecordingModalRunner runner;
  qelTweakEditorFactory factory(runner);
  std::vector<int32_t> bound;
  qelFillTestEditorSlots(factory, bound, {TWEAK_PAGE_TUBE, TWEAK_PAGE_TONESTACK, TWEAK_PAGE_POWER_SUPPLY});

  auto* frame = new wxFrame(nullptr, wxID_ANY, "chain", wxPoint(0, 0), wxSize(800, 500));
  frame->Show();
  {
    tweakModuleDialog dialog(frame, rig.model.get());
    dialog.setEditorFactory(&factory);
    int tube = -1;
    for (size_t i = 0; i < dialog.pages.pages.size() && tube < 0; ++i)
      if (dialog.pages.pages[i].kind == TWEAK_PAGE_TUBE) tube = static_cast<int>(i);
    ASSERT_GE(tube, 0) << "the Duskan adds its tube stages";
    dialog.getPicture();
    ASSERT_NE(dialog.pages.pages[static_cast<size_t>(tube)].icon, nullptr) << "the shipped skin has the tube icon";
    dialog.Show();
    const wxRect r = dialog.pages.iconRect(tube);
    const wxString label = wxString::FromUTF8(dialog.pages.pages[static_cast<size_t>(tube)].label);

    // Another window of a parallel run may take the pointer: try a few times.
    wxUIActionSimulator sim;
    for (int attempt = 0; attempt < 5 && runner.titles.empty(); ++attempt) {
      dialog.Raise();
      pump(20);
      sim.MouseMove(dialog.ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
      pump(10);
      sim.MouseClick();
      pump(20);
    }
    ASSERT_EQ(runner.titles.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(runner.titles[0]), label);
    EXPECT_EQ(dialog.hoveredPage, tube);
    EXPECT_TRUE(rig.model->isPrepared()) << "unprepared and prepared again after the editor";
    dialog.Hide();
  }
  frame->Destroy();
  pump(5);
}

}  // namespace
