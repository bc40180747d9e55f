/*
 * Checks what the bitmap class writes to the log when it creates, loads, shares, draws on or
 * flattens a bitmap. A qelTestLogRecorder collects the messages, and the tests then look them up
 * by text, level and number. The recorder has to exist before the call under test, while files a
 * test needs are written earlier so that their messages stay out of the counts.
 */
#include "gui/skin/qelAegForm.h"
#include "qelSkinTestUtil.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The recorded messages that belong to the shared-bitmap cache, in order.
std::vector<std::string> cacheMessages(const qelTestLogRecorder& log) {
  std::vector<std::string> out;
  for (const std::string& m : log.messages())
    if (m.find("shared bitmap") != std::string::npos) out.push_back(m);
  return out;
}

TEST(SkinLog, FailedSizeIsAnError) {
  qelTestLogRecorder log;
  qelBitmap b(0, 20);
  EXPECT_TRUE(log.hasMessage("Could not create bitmap with size 0 x 20", QEL_LOG_ERROR));
}

TEST(SkinLog, ImageFilesReportTheirOutcome) {
  std::string dir = qelTestDataDir();
  ASSERT_TRUE(qelWriteAegFile(solid(3, 2, grey(1)), wxString::FromUTF8(dir + "/a.aeg")));
  qelTestLogRecorder log;
  qelBitmap ok(wxString::FromUTF8(dir + "/a.aeg"), wxBITMAP_TYPE_ANY);
  qelBitmap missing(wxString::FromUTF8(dir + "/b.png"), wxBITMAP_TYPE_ANY);
  EXPECT_TRUE(log.hasMessage("Image " + dir + "/a.aeg: 3 x 2 pixels. Loaded ok.", QEL_LOG_VERBOSE));
  EXPECT_TRUE(log.hasMessage("Image " + dir + "/b.png:  Failed loading.", QEL_LOG_VERBOSE));
  // Every control of a kind loads the same images: a good one is named once, a failure every time.
  qelBitmap again(wxString::FromUTF8(dir + "/a.aeg"), wxBITMAP_TYPE_ANY);
  qelBitmap missingAgain(wxString::FromUTF8(dir + "/b.png"), wxBITMAP_TYPE_ANY);
  EXPECT_TRUE(again.isUsable());
  // The same file was loaded twice after the recorder started, yet its success line may appear
  // once. The missing file was tried twice and must be reported twice.
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "/a.aeg: 3 x 2 pixels. Loaded ok."), 1);
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "/b.png:  Failed loading."), 2);
}

TEST(SkinLog, CacheRecordsEveryStep) {
  std::string dir = qelTestDataDir();
  wxString path = wxString::FromUTF8(dir + "/k.aeg");
  ASSERT_TRUE(qelWriteAegFile(solid(2, 2, grey(1)), path));
  qelTestLogRecorder log;
  // Both calls name one path, so the use count goes 1, 2, then 1 after the first release and 0
  // after the third, which deletes the bitmap. The null release logs nothing. The last release
  // passes a pointer that is no longer in the cache, so it has to be refused as unknown.
  qelBitmap* a = qelBitmap::getShared(path);
  qelBitmap* b = qelBitmap::getShared(path);
  qelBitmap::releaseShared(a);
  qelBitmap::releaseShared(nullptr);
  qelBitmap::releaseShared(b);
  qelBitmap::releaseShared(b);
  EXPECT_EQ(cacheMessages(log),
            (std::vector<std::string>{"Loading new shared bitmap", "Loaded shared bitmap",
                                      "Incremented shared bitmap", "Decremented shared bitmap",
                                      "Decremented shared bitmap", "Deleted shared bitmap",
                                      "Unknown shared bitmap"}));
  EXPECT_TRUE(log.hasMessage("Unknown shared bitmap", QEL_LOG_ERROR));
  EXPECT_TRUE(log.hasMessage("Incremented shared bitmap", QEL_LOG_STATUS));

  qelTestLogRecorder missing;
  EXPECT_EQ(qelBitmap::getShared(wxString::FromUTF8(dir + "/none.png")), nullptr);
  EXPECT_TRUE(missing.hasMessage("Loading of shared bitmap failed", QEL_LOG_ERROR));
}

TEST(SkinLog, PolylineOfOnePointWarnsOnce) {
  qelBitmap b(4, 4);
  const float pt[] = {1.0f, 1.0f};
  qelTestLogRecorder log;
  b.drawPolyline(1, pt, wxColour(1, 1, 1), 1.0f, 0, 0);
  auto msgs = log.messages();
  // The count ignores the level, so a repeat at another level would also fail here.
  EXPECT_EQ(std::count(msgs.begin(), msgs.end(), "Need more than 1 point to draw a line. Duh."), 1);
  EXPECT_TRUE(log.hasMessage("Need more than 1 point to draw a line. Duh.", QEL_LOG_WARNING));
}

TEST(SkinLog, FlattenNamesItsBackground) {
  qelBitmap b(1, 1);
  qelTestLogRecorder log;
  b.flattenOnto(wxColour(1, 2, 3));
  EXPECT_TRUE(log.hasMessage("Background color is 1 2 3", QEL_LOG_VERBOSE));
}

}  // namespace
