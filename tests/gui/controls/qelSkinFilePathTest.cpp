// Skin files are read from the per-user data folder when it has them, else from the
// "data" folder shipped beside the program; a control's images follow the same rule.

#include "framework/qelAppPaths.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelSkinImage.h"
#include "gui/framework/main/qelSkinFile.h"
#include "qelControlTestKit.h"
#include "support/qelTestDataDir.h"

namespace {

class SkinFilePath : public qelControlWindowTest {
 protected:
  void SetUp() override {
    qelControlWindowTest::SetUp();
    if (!frame) return;
    m_program = qelTestMakeTempDir("program");
    m_previousProgram = qelExecutableDir();
    qelSetExecutableDir(m_program);
  }
  void TearDown() override {
    qelSetExecutableDir(m_previousProgram);
    qelControlWindowTest::TearDown();
  }
  // Writes a w x h image into the shipped data beside the stand-in program.
  void ship(const std::string& relative, int w, int h) {
    // The writer targets the data directory: point it there for the one write.
    const std::string data = qelInstallationDir();
    qelSetInstallationDir(m_program + "/data");
    qelSetDataDir("");
    qelWriteSkinImage(relative, w, h, wxColour(10, 200, 10));
    qelSetInstallationDir(data);
    qelSetDataDir("");
  }
  std::string m_program;
  std::string m_previousProgram;
};

TEST_F(SkinFilePath, PerUserCopyWinsElseTheShippedOne) {
  ship("skins/both.png", 4, 4);
  ship("skins/shipped.png", 4, 4);
  qelWriteSkinImage("skins/both.png", 4, 4, wxColour(1, 2, 3));
  const std::string own = qelDataDir() + "/skins/";
  const std::string shipped = m_program + "/data/skins/";
  struct Row {
    const char* file;
    std::string expected;
  };
  for (const Row& r : {Row{"both.png", own + "both.png"}, Row{"shipped.png", shipped + "shipped.png"},
                       Row{"none.png", own + "none.png"}}) {
    EXPECT_EQ(qelSkinFilePath(wxString("skins/") + r.file).ToStdString(), r.expected) << r.file;
    EXPECT_EQ(qelSkinFile(std::string("/skins/") + r.file).ToStdString(), r.expected) << r.file;
  }
}

TEST_F(SkinFilePath, AButtonFindsItsImagesBesideTheProgram) {
  ship("skins/pushbutton_on_77.png", 30, 12);
  ship("skins/pushbutton_off_77.png", 30, 12);
  auto* button = new qelPushButton(panel, wxID_ANY, wxPoint(0, 0), wxDefaultSize);
  button->setSkinPath("skins");
  button->setType(77);
  button->loadSkin();
  EXPECT_EQ(button->GetBestSize(), wxSize(30, 12));
}

}  // namespace
