#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <string>

// The build makes the guide the header's help key opens into the shipped data folder.
TEST(UserGuide, TheBuildPutsAPdfIntoTheDataFolder) {
  const std::string pdf = qelTestReadFile(std::string(QEL_SOURCE_DIR) + "/data/userguide.pdf");
  ASSERT_GT(pdf.size(), 10000u) << "made by the userguide target from docs/userguide.ms";
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}
