// The one-time session log of a session left alone: the controls repaint many times a
// second (meters, a knob under the pointer), and none of those paints reaches the file,
// while a chain edit still does.

#include "framework/qelLog.h"
#include "framework/qelPBlog.h"
#include "gui/controls/qelControl.h"
#include "gui/framework/qelMainGuiTestKit.h"
#include "support/qelTestFiles.h"

#include <filesystem>
#include <functional>

namespace {

class SessionLogAtRest : public qelMainGuiFixture {
 protected:
  void TearDown() override {
    qelLogSetEnabled(false);
    qelLogSetLevelThreshold(threshold);
    qelMainGuiFixture::TearDown();
  }

  // Every skinned control of the window, composed again as a paint does it.
  int repaintEveryControl() {
    int painted = 0;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
      if (auto* control = dynamic_cast<qelControl*>(w)) {
        control->m_bDirty = true;
        if (control->composeIfDirty()) ++painted;
        control->Refresh();
      }
      for (wxWindow* child : w->GetChildren()) walk(child);
    };
    walk(frame);
    frame->Update();
    return painted;
  }

  uint64_t threshold = qelLogLevelThreshold();
};

TEST_F(SessionLogAtRest, PaintsAddNothingWhileAChainEditIsLogged) {
  engine->insertModuleLast(kTestGainCore);
  pump();
  openWindow();
  pump();
  const std::string path = qelTestDataDir() + "/Session.htm";
  qelLogSetEnabled(true);
  {
    qelPBlog log("raZidovez", path);
    ASSERT_TRUE(log.isOk());
    repaintEveryControl();  // what the first paint after the log opened may say once
    const auto before = std::filesystem::file_size(path);
    int paints = 0;
    for (int i = 0; i < 100; ++i) paints += repaintEveryControl();
    ASSERT_GE(paints, 200) << "the window has its skinned controls";
    EXPECT_EQ(std::filesystem::file_size(path), before) << "the paints wrote to the log";

    engine->insertModuleLast(kTestGainCore);
    pump();
  }
  EXPECT_NE(qelTestReadFile(path).find("createNewModule: Index = " + std::to_string(kTestGainCore)),
            std::string::npos);
}

}  // namespace
