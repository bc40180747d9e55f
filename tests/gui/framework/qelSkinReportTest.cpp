#include "gui/framework/main/qelSkinReport.h"
#include "framework/qelMessage.h"
#include "gui/framework/qelMainGuiTestKit.h"
#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

size_t boxesWith(const qelTestMessagePresenter& boxes, const std::string& words) {
  size_t n = 0;
  for (const auto& box : boxes.shown) n += box.text.find(words) != std::string::npos;
  return n;
}

// The shipped data folder is missing: no layout file, no picture, no empty panel. The
// user hears of it once; what fails with it goes to the log.
TEST_F(qelMainGuiFixture, AMissingSkinFolderIsToldInOneBox) {
  std::filesystem::remove_all(qelDataDir() + "/skins");
  ASSERT_TRUE(qelShippedDataDir().empty());  // and nothing beside the program
  qelTestLogRecorder log;
  openWindow();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find("Please reinstall program.\nCould not load resource file:"), std::string::npos)
      << boxes.shown[0].text;
  EXPECT_NE(boxes.shown[0].text.find(qelDataDir() + "/skins/skin.xrc"), std::string::npos) << boxes.shown[0].text;
  EXPECT_EQ(boxes.shown[0].style, kQelBoxOkError);
  EXPECT_GE(log.count(QEL_LOG_ERROR, "the skin layouts are missing"), 2);
  // A GUI built again on the still missing skin says nothing more.
  closeWindow();
  openWindow();
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(qelMainGuiFixture, AMissingPictureOfAWholeSkinIsStillTold) {
  openWindow();  // the layouts load
  EXPECT_TRUE(boxes.shown.empty());
  qelSkinReport::partMissing("Could not load file:\n\"x.jpg\"");
  qelSkinReport::partMissing("Could not load empty panel. Please check the installation.");
  EXPECT_EQ(boxesWith(boxes, "x.jpg"), 1u);
  EXPECT_EQ(boxesWith(boxes, "empty panel"), 1u);
}

}  // namespace
