/*
 * Checks how a bitmap comes into being, from a size, another bitmap, an image, a file or a stream,
 * and what state a failed attempt leaves. The tests compare raw pixel bytes, four to a pixel in
 * the order blue, green, red, alpha. The file tests write PNGs into a test directory through
 * savePng and load them again, so saving and loading are checked against each other.
 */
#include "qelSkinTestUtil.h"
#include "gui/skin/qelImageHandlers.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <wx/image.h>
#include <wx/wfstream.h>

#include <gtest/gtest.h>

namespace {

TEST(BitmapConstruction, FailedSizeIsUnusableAndReportsZero) {
  qelBitmap b(0, 20);
  EXPECT_EQ(b.m_iWidth, 0);
  EXPECT_EQ(b.m_iHeight, 0);
  EXPECT_FALSE(b.isUsable());
  EXPECT_EQ(b.getBitsPerPixel(), 32);
  // 2^20 x 2^20 is 2^40 pixels, more than a 32-bit int can count.
  qelBitmap huge(1 << 20, 1 << 20);  // beyond the store limit
  EXPECT_FALSE(huge.isUsable());
  qelBitmap negative(-4, 4);
  EXPECT_FALSE(negative.isUsable());
}

TEST(BitmapConstruction, NewBitmapsAreZeroFilled) {
  qelBitmap b(3, 2);
  ASSERT_TRUE(b.isUsable());
  // 3 x 2 pixels of 4 bytes give 24 bytes, and a row of 3 x 4 = 12 bytes has no padding.
  EXPECT_EQ(bytesOf(b), std::string(24, '\0'));
  EXPECT_EQ(b.stride(), 12);
}

// Unlike a bitmap built with a zero size, a default one counts as usable: copying and filling work
// and touch no pixel.
TEST(BitmapConstruction, DefaultIsUsableWithNoPixel) {
  qelBitmap a, b;
  EXPECT_TRUE(a.isUsable());
  EXPECT_EQ(a.m_iWidth, 0);
  EXPECT_EQ(a.m_iHeight, 0);
  EXPECT_TRUE(a.copyFrom(&b));
  a.fill(wxColour(1, 2, 3), true);
  EXPECT_EQ(bytesOf(a), "");
}

TEST(BitmapConstruction, CopyTakesPixelsButDefaultTextSettings) {
  qelBitmap src = solid(2, 2, {1, 2, 3, 4});
  src.m_textColour = wxColour(200, 0, 0);
  src.m_iTextSize = 14;
  src.m_bTextBold = true;
  qelBitmap copy(src);
  EXPECT_EQ(bytesOf(copy), bytesOf(src));
  EXPECT_EQ(copy.m_textColour, wxColour(0, 0, 0));
  EXPECT_EQ(copy.m_iTextSize, 11);
  EXPECT_FALSE(copy.m_bTextBold);
  qelBitmap shared(std::make_shared<qelBitmap>(src));
  EXPECT_EQ(bytesOf(shared), bytesOf(src));
  qelBitmap fromEmpty{std::shared_ptr<qelBitmap>()};
  EXPECT_FALSE(fromEmpty.isUsable());
  // clone returns a raw pointer that the caller must delete, so the unique_ptr takes it over.
  std::unique_ptr<qelBitmap> cloned(qelBitmap::clone(&src));
  EXPECT_EQ(bytesOf(*cloned), bytesOf(src));
}

TEST(BitmapConstruction, CopyFromRefusesOtherSizes) {
  qelBitmap dst = solid(2, 2, grey(9));
  qelBitmap other = solid(3, 2, grey(1));
  qelBitmap failed(0, 0);
  EXPECT_FALSE(dst.copyFrom(&other));
  EXPECT_FALSE(dst.copyFrom(nullptr));
  EXPECT_FALSE(dst.copyFrom(&failed));
  EXPECT_EQ(at(dst, 0, 0), grey(9));
}

TEST(BitmapImages, AlphaChannelKeptMaskColourBecomesTransparent) {
  wxImage withAlpha(2, 1);
  withAlpha.SetRGB(0, 0, 10, 20, 30);
  // wxImage has no alpha channel until InitAlpha, so this must come before SetAlpha.
  withAlpha.InitAlpha();
  withAlpha.SetAlpha(0, 0, 99);
  qelBitmap a(withAlpha);
  EXPECT_EQ(at(a, 0, 0), (Px{30, 20, 10, 99}));

  wxImage masked(2, 1);
  masked.SetRGB(0, 0, 255, 0, 255);
  masked.SetRGB(1, 0, 1, 2, 3);
  masked.SetMaskColour(255, 0, 255);
  qelBitmap m(masked);
  EXPECT_EQ(at(m, 0, 0), (Px{255, 0, 255, 0}));
  EXPECT_EQ(at(m, 1, 0), (Px{3, 2, 1, 255}));

  wxImage plain(1, 1);
  plain.SetRGB(0, 0, 4, 5, 6);
  EXPECT_EQ(at(qelBitmap(plain), 0, 0), (Px{6, 5, 4, 255}));
  EXPECT_FALSE(qelBitmap(wxImage()).isUsable());
}

TEST(BitmapImages, ToImageRoundTrip) {
  qelBitmap b = solid(3, 2, {1, 2, 3, 4});
  // One odd pixel in the last place shows up swapped rows, columns or channels, which a uniform
  // bitmap would hide.
  put(b, 2, 1, {9, 8, 7, 6});
  EXPECT_EQ(bytesOf(qelBitmap(b.toImage())), bytesOf(b));
}

class BitmapFiles : public ::testing::Test {
 protected:
  std::string dir = qelTestDataDir();

  std::string savePng(const std::string& name, const qelBitmap& b) {
    // wxImage can write a PNG only once its handler is registered, so this comes before SaveFile.
    qelEnsureImageHandlers();
    std::string path = dir + "/" + name;
    // An ASSERT macro returns without a value and does not compile in a function that returns a
    // string, hence EXPECT.
    EXPECT_TRUE(b.toImage().SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    return path;
  }
};

TEST_F(BitmapFiles, PngWithAlphaLoads) {
  qelBitmap b = solid(3, 2, {10, 20, 30, 40});
  std::string path = savePng("face.png", b);
  qelBitmap loaded(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
  ASSERT_TRUE(loaded.isUsable());
  EXPECT_EQ(bytesOf(loaded), bytesOf(b));
  EXPECT_EQ(loaded.m_iTextSize, 11);
}

TEST_F(BitmapFiles, OversizedPngHeaderIsRefusedBeforeDecoding) {
  std::string path = savePng("big.png", solid(2, 2, grey(1)));
  std::string bytes = qelTestReadFile(path);
  ASSERT_GT(bytes.size(), 24u);
  // A PNG stores its width at byte 16 and its height at byte 20, high byte first: 0x00011170 is
  // 65536 + 4464 = 70000.
  for (size_t at : {16u, 20u}) {  // width and height: 70000 each
    bytes[at] = 0;
    bytes[at + 1] = 1;
    bytes[at + 2] = 0x11;
    bytes[at + 3] = 0x70;
  }
  qelTestWriteFile(path, bytes);
  qelBitmap loaded(wxString::FromUTF8(path), wxBITMAP_TYPE_ANY);
  EXPECT_FALSE(loaded.isUsable());
}

TEST_F(BitmapFiles, MissingFileFails) {
  qelBitmap loaded(wxString::FromUTF8(dir + "/nothing.png"), wxBITMAP_TYPE_ANY);
  EXPECT_FALSE(loaded.isUsable());
  EXPECT_EQ(loaded.m_iWidth, 0);
}

TEST_F(BitmapFiles, StreamConstructor) {
  qelBitmap b = solid(2, 2, {10, 20, 30, 40});
  wxFileInputStream stream(wxString::FromUTF8(savePng("s.png", b)));
  qelBitmap loaded(stream, wxBITMAP_TYPE_PNG);
  EXPECT_EQ(bytesOf(loaded), bytesOf(b));
}

}  // namespace
