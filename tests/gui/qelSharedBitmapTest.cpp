/*
 * Covers the table of bitmaps that several users share by path, and the search for files whose
 * names differ in case. getShared loads a file once and counts its users, and each successful call
 * needs one releaseShared. Both are static, so the tests give back what they take, or it would
 * outlive them.
 */
#include "gui/skin/qelAegForm.h"
#include "gui/skin/qelFileNoCase.h"
#include "qelSkinTestUtil.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class SharedBitmaps : public ::testing::Test {
 protected:
  std::string dir = qelTestDataDir();
  qelBitmap face = solid(3, 3, {1, 2, 3, 4});

  // Writes the 3 x 3 face to disk; path() below builds a name without creating anything.
  wxString make(const std::string& name) {
    wxString p = wxString::FromUTF8(dir + "/" + name);
    EXPECT_TRUE(qelWriteAegFile(face, p));
    return p;
  }
  wxString path(const std::string& name) { return wxString::FromUTF8(dir + "/" + name); }
};

TEST_F(SharedBitmaps, CountsUsersAndDeletesWithTheLast) {
  wxString p = make("knob.aeg");
  qelBitmap* a = qelBitmap::getShared(p);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(bytesOf(*a), bytesOf(face));
  qelBitmap* b = qelBitmap::getShared(p);
  EXPECT_EQ(a, b);
  qelBitmap::releaseShared(a);
  qelBitmap::releaseShared(b);  // deletes it
  // The object is already gone, so the pointer may be looked up in the table but not followed.
  qelBitmap::releaseShared(b);  // unknown now: ignored
  qelBitmap::releaseShared(nullptr);

  // After the last release the file is loaded again.
  std::remove(p.utf8_string().c_str());
  // With the file removed, a null result proves that no entry was left behind by the last release.
  EXPECT_EQ(qelBitmap::getShared(p), nullptr);
  make("knob.aeg");
  qelBitmap* c = qelBitmap::getShared(p);
  ASSERT_NE(c, nullptr);
  qelBitmap::releaseShared(c);
}

TEST_F(SharedBitmaps, PathsCompareWithoutCase) {
  wxString p = make("Knob_Overlay.aeg");
  qelBitmap* a = qelBitmap::getShared(p);
  qelBitmap* b = qelBitmap::getShared(path("KNOB_OVERLAY.AEG"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  // Both pointers are the same object, counted twice, so it takes two releases.
  qelBitmap::releaseShared(b);
  qelBitmap::releaseShared(a);
}

TEST_F(SharedBitmaps, FileIsFoundWhateverTheCaseOfItsName) {
  make("Filmstrip_1.aeg");
  qelBitmap* a = qelBitmap::getShared(path("filmstrip_1.aeg"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(bytesOf(*a), bytesOf(face));
  qelBitmap::releaseShared(a);
}

TEST_F(SharedBitmaps, OtherSpellingsOfOnePathLoadTwice) {
  make("x.aeg");
  qelBitmap* a = qelBitmap::getShared(path("x.aeg"));
  // Paths are compared as text apart from case: the doubled slash names the same file but gets its
  // own object, released separately.
  qelBitmap* b = qelBitmap::getShared(wxString::FromUTF8(dir + "//x.aeg"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  qelBitmap::releaseShared(a);
  qelBitmap::releaseShared(b);
}

TEST_F(SharedBitmaps, MissingFileNeverEntersTheTable) {
  EXPECT_EQ(qelBitmap::getShared(path("missing.png")), nullptr);
  EXPECT_EQ(qelBitmap::getShared(path("missing.png")), nullptr);
  qelBitmap own(2, 2);
  // The bitmap lives on the stack, so deleting it here would be undefined behaviour.
  qelBitmap::releaseShared(&own);  // not the cache's: left alone
  EXPECT_TRUE(own.isUsable());
}

struct NoCaseRow {
  const char* name;
  const char* onDisk;
  const char* asked;
  const char* found;  // empty: the asked path comes back unchanged
};

class FindFileNoCase : public ::testing::TestWithParam<NoCaseRow> {};

TEST_P(FindFileNoCase, Resolves) {
  std::string dir = qelTestDataDir();
  // An empty file is enough, since the search looks at names and not at contents.
  std::FILE* f = std::fopen((dir + "/" + GetParam().onDisk).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  std::string asked = dir + "/" + GetParam().asked;
  std::string want = *GetParam().found ? dir + "/" + GetParam().found : asked;
  EXPECT_EQ(qelFindFileNoCase(wxString::FromUTF8(asked)).utf8_string(), want);
}

// In the last row b.png exists one folder up, yet the asked path comes back: the search does not
// leave the folder that was named.
INSTANTIATE_TEST_SUITE_P(Rows, FindFileNoCase,
                         ::testing::Values(NoCaseRow{"exact", "a.png", "a.png", "a.png"},
                                           NoCaseRow{"other_case", "Knob.PNG", "knob.png", "Knob.PNG"},
                                           NoCaseRow{"no_match", "b.png", "c.png", ""},
                                           NoCaseRow{"missing_folder", "b.png", "no/b.png", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
