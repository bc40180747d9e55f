#include "skin/qelSkinDesigner.h"

#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  wxDir dir(wxString::FromUTF8(folder));
  wxString name;
  for (bool more = dir.IsOpened() && dir.GetFirst(&name, "", wxDIR_FILES); more; more = dir.GetNext(&name))
    names.push_back(name.utf8_string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// The committed skin is exactly what the generator draws from the committed
// descriptions: no file missing, none left over, every byte the same. After a change
// to the generator or a description, run qel-skin-art data/skins and commit the result.
TEST(SkinRegeneration, CommittedSkinMatchesTheGenerator) {
  const std::string out = qelTestMakeTempDir("skin");
  std::vector<std::string> files;
  std::string error;
  ASSERT_TRUE(qelSkinDesigner::design(QEL_SKIN_PANELS, out, files, error)) << error;
  const std::string committed = std::string(QEL_SOURCE_DIR) + "/data/skins";
  EXPECT_EQ(filesIn(committed), files);
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const std::string made = qelTestReadFile(out + "/" + name);
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == qelTestReadFile(committed + "/" + name)) << "regenerate with qel-skin-art";
  }
}

// Two runs give the same bytes, so the comparison above never depends on the run.
TEST(SkinRegeneration, TwoRunsWriteTheSameBytes) {
  const std::string first = qelTestMakeTempDir("first"), second = qelTestMakeTempDir("second");
  std::vector<std::string> a, b;
  std::string error;
  ASSERT_TRUE(qelSkinDesigner::design(QEL_SKIN_PANELS, first, a, error)) << error;
  ASSERT_TRUE(qelSkinDesigner::design(QEL_SKIN_PANELS, second, b, error)) << error;
  ASSERT_EQ(a, b);
  for (const std::string& name : a) EXPECT_TRUE(qelTestReadFile(first + "/" + name) == qelTestReadFile(second + "/" + name)) << name;
}

TEST(SkinRegeneration, AFaultyDescriptionStopsTheRunWithItsLine) {
  const std::string panels = qelTestMakeTempDir("panels"), out = qelTestMakeTempDir("out");
  qelTestWriteFile(panels + "/a.panel", "panel IDS_A 750x64\nknob IDS_K 1,2 48x48 Type=1\nwobble 1,2\n");
  std::vector<std::string> files;
  std::string error;
  EXPECT_FALSE(qelSkinDesigner::design(panels, out, files, error));
  EXPECT_EQ(error, "a.panel:3: unknown line kind wobble");
  EXPECT_FALSE(qelSkinDesigner::design(panels + "/missing", out, files, error));
}
