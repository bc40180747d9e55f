// Text, fonts and device contexts draw with the platform's text system: these
// tests need the GUI library started on a display.

#include "gui/skin/qelBevelOnDC.h"
#include "gui/skin/qelFontBunch.h"
#include "gui/skin/qelGlyphAtlas.h"
#include "gui/skin/qelMemoryDC.h"
#include "qelSkinTestUtil.h"
#include "qelWxTestApp.h"

#include <wx/fontenum.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Fixture for tests that need the toolkit. The suite setup reports a missing display as a failure,
// and SetUp skips the single test. qelStartWxForTests keeps its first result in a static, so
// calling it again before each test does not start the toolkit twice.
class SkinText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(qelStartWxForTests()) << "no display for the GUI library"; }
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP();
  }
};

TEST_F(SkinText, UnknownFaceFallsBackToTheDefaultGuiFont) {
  wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // An empty name takes the same fallback as a face that is not installed.
  for (const char* face : {"Qelvarn Nonexistent Sans", ""}) {
    qelFontBunch bunch{wxString(face)};
    EXPECT_EQ(bunch.faceName(), gui.GetFaceName()) << face;
    EXPECT_EQ(bunch.family(), gui.GetFamily());
    EXPECT_EQ(bunch.style(), gui.GetStyle());
    EXPECT_EQ(bunch.weight(), gui.GetWeight());
  }
}

TEST_F(SkinText, FontsAreMadeOncePerHeightAndWeight) {
  qelFontBunch bunch{wxString()};
  wxFont* light = bunch.getFont(11, false);
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->IsOk());
  // Pointers are compared on purpose: the same height and weight must return the very same font
  // object, and another weight a different one.
  EXPECT_EQ(bunch.getFont(11, false), light);
  EXPECT_NE(bunch.getFont(11, true), light);
  EXPECT_EQ(light->GetFaceName(), bunch.faceName());
  // The text system settles on whole point sizes whose line height stays within the request.
  EXPECT_LE(light->GetPixelSize().GetHeight(), 11);
  EXPECT_GE(light->GetPixelSize().GetHeight(), 9);
  qelFontBunch windows{wxString("Tahoma")};
  // Where Tahoma is installed the two bunches may rightly differ, so the fallback is compared only
  // on systems without it.
  if (!wxFontEnumerator::IsValidFacename("Tahoma")) {
    EXPECT_EQ(windows.faceName(), bunch.faceName());
    EXPECT_EQ(windows.getFont(14, true)->GetPixelSize(), bunch.getFont(14, true)->GetPixelSize());
  }
  EXPECT_EQ(bunch.getFont(-5, false), bunch.getFont(1, false));  // heights are clamped
  EXPECT_EQ(bunch.getFont(128, false), bunch.getFont(127, false));
  // The smallest integer has no positive counterpart, so this also covers a clamp that would
  // negate the height first.
  EXPECT_EQ(bunch.getFont(INT32_MIN, true), bunch.getFont(1, true));
}

TEST_F(SkinText, AtlasHoldsCoverageOnlyAndIsSharedPerSizeAndWeight) {
  qelGlyphAtlas* atlas = qelBitmap::getGlyphAtlas(12, false);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->iPixelSize, 12);
  EXPECT_FALSE(atlas->bBold);
  EXPECT_EQ(qelBitmap::getGlyphAtlas(12, false), atlas);
  qelGlyphAtlas* bold = qelBitmap::getGlyphAtlas(12, true);
  EXPECT_NE(bold, atlas);
  EXPECT_TRUE(bold->bBold);

  const qelBitmap& b = *atlas->pBitmap;
  // The atlas is 768 times the pixel size wide and three times as high: 9216 x 36 at size 12.
  ASSERT_EQ(b.m_iWidth, 768 * 12);
  ASSERT_EQ(b.m_iHeight, 36);
  int ink = 0;
  for (int y = 0; y < b.m_iHeight; ++y)
    for (int x = 0; x < b.m_iWidth; ++x) {
      Px p = at(b, x, y);
      // Colour bytes stay zero because the atlas is shared by size and weight alone; the text
      // colour belongs to the bitmap that is drawn on. Coverage sits in the alpha byte.
      ASSERT_EQ(p[0] | p[1] | p[2], 0);
      ink += p[3] > 0;
    }
  EXPECT_GT(ink, 0);
  // Glyphs follow each other with two empty columns between them: one at column 10 with width 7
  // puts the next at 19. The loop stops at 254 because it reads glyph c + 1.
  for (int c = 0; c < 255; ++c)
    EXPECT_EQ(atlas->glyphs[c + 1].iX, atlas->glyphs[c].iX + atlas->glyphs[c].iWidth + 2);
  // 'W' has ink inside its own cell.
  const qelGlyphAtlas::Glyph& w = atlas->glyphs[int('W')];
  ASSERT_GT(w.iWidth, 0);
  int cellInk = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = w.iX; x < w.iX + w.iWidth; ++x) cellInk += at(b, x, y)[3] > 0;
  EXPECT_GT(cellInk, 0);
  EXPECT_GT(atlas->glyphs[0xe9].iWidth, 0);  // characters above 127 have their own glyphs
}

// Black text is black: the stems of the menu's 14-pixel text reach full coverage in both
// weights, while the curves keep their antialiased edges.
TEST_F(SkinText, StemsOfBlackTextAreBlackAndEdgesStaySoft) {
  // On a white ground the green byte falls from 255 as coverage grows, so a value of at most 10
  // means a nearly fully covered pixel. The letter o has no straight stem, so it is checked for
  // intermediate values instead.
  for (bool bold : {false, true})
    for (char glyph : {'l', 'H', 'E', 'm', 'o'}) {
      SCOPED_TRACE(std::string(1, glyph) + (bold ? " bold" : " regular"));
      qelBitmap b = solid(30, 20, grey(255));
      b.m_iTextSize = 14;
      b.m_bTextBold = bold;
      b.m_textColour = *wxBLACK;
      b.drawText(wxString(glyph), 2, 2, 1.0f);
      int darkest = 255, soft = 0;
      for (int y = 0; y < b.m_iHeight; ++y)
        for (int x = 0; x < b.m_iWidth; ++x) {
          const int v = at(b, x, y)[1];
          darkest = std::min(darkest, v);
          soft += v > 0 && v < 255;
        }
      if (glyph == 'o') {
        EXPECT_GT(soft, 0);
      } else {
        EXPECT_LE(darkest, 10);
      }
    }
}

TEST_F(SkinText, LargeSizesAreDrawnAcrossTheWholeAtlas) {
  qelGlyphAtlas* atlas = qelBitmap::getGlyphAtlas(60, false);  // wider than one native surface
  // Glyph columns grow with the character code, so z, at 122, lies well into the atlas and shows
  // that drawing went on beyond its start.
  const qelGlyphAtlas::Glyph& z = atlas->glyphs[int('z')];
  ASSERT_GT(z.iWidth, 0);
  int ink = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = z.iX; x < z.iX + z.iWidth; ++x) ink += at(*atlas->pBitmap, x, y)[3] > 0;
  EXPECT_GT(ink, 0);
}

TEST_F(SkinText, ExtentIsTheSumOfAdvances) {
  qelBitmap b(10, 10);
  int width = -1, height = -1;
  b.getTextExtent(wxString(), &width, &height);
  EXPECT_EQ(width, 0);
  // A new bitmap has a text size of 11, and the height is that size even for an empty string.
  EXPECT_EQ(height, 11);
  qelGlyphAtlas* atlas = qelBitmap::getGlyphAtlas(11, false);
  b.getTextExtent("AB", &width, nullptr);
  // Advances are simply added up, without kerning and without the two-column gap of the atlas. The
  // null height pointer shows that a caller may leave out a result.
  EXPECT_EQ(width, atlas->glyphs[int('A')].iWidth + atlas->glyphs[int('B')].iWidth);
  b.m_bTextBold = true;
  b.m_iTextSize = 14;
  b.getTextExtent("AB", &width, &height);
  qelGlyphAtlas* bold = qelBitmap::getGlyphAtlas(14, true);
  EXPECT_EQ(width, bold->glyphs[int('A')].iWidth + bold->glyphs[int('B')].iWidth);
  EXPECT_EQ(height, 14);
}

TEST_F(SkinText, DrawingAdvancesByTheMeasuredWidth) {
  qelBitmap whole = solid(200, 20, grey(255));
  qelBitmap parts = solid(200, 20, grey(255));
  whole.drawText("Gain 7.5", 3, 2, 1.0f);
  int width = 0;
  // The first part ends in a space, so the pieces line up only if the space has its own advance.
  parts.getTextExtent("Gain ", &width, nullptr);
  parts.drawText("Gain ", 3, 2, 1.0f);
  parts.drawText("7.5", 3 + width, 2, 1.0f);
  EXPECT_EQ(bytesOf(whole), bytesOf(parts));
  // Without this check, two bitmaps left blank would also compare equal.
  EXPECT_NE(bytesOf(whole), bytesOf(solid(200, 20, grey(255))));

  qelBitmap empty = solid(20, 20, grey(255));
  empty.drawText(wxString(), 0, 0, 1.0f);
  EXPECT_EQ(bytesOf(empty), bytesOf(solid(20, 20, grey(255))));
}

TEST_F(SkinText, OpacityZeroKeepsColoursButRaisesAlpha) {
  // Starting from alpha 0, any alpha found later must come from the glyphs. The black text colour
  // would show as a blue byte below 200 if opacity 0 still mixed colour in.
  qelBitmap b = solid(60, 20, grey(200, 0));
  b.m_textColour = wxColour(0, 0, 0);
  b.drawText("WWW", 0, 0, 0.0f);
  int raised = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      Px p = at(b, x, y);
      ASSERT_EQ(p[0], 200);
      raised += p[3] > 0;
    }
  EXPECT_GT(raised, 0);
}

TEST_F(SkinText, TextLeftOfTheBitmapShowsItsVisibleColumns) {
  qelBitmap full = solid(40, 20, grey(255));
  // The cut bitmap is three columns narrower and its text starts at -3, so its column x must equal
  // column x + 3 of the full one. Column 0 is compared with 3, and 36 with 39.
  qelBitmap cut = solid(37, 20, grey(255));
  full.drawText("MW", 0, 0, 1.0f);
  cut.drawText("MW", -3, 0, 1.0f);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(at(cut, x, y), at(full, x + 3, y)) << x << "," << y;
}

TEST_F(SkinText, SizeZeroDrawsNothing) {
  qelBitmap b = solid(20, 20, grey(255));
  b.m_iTextSize = 0;
  b.drawText("abc", 0, 0, 1.0f);
  EXPECT_EQ(bytesOf(b), bytesOf(solid(20, 20, grey(255))));
  // The width starts at -1 so that a result of 0 proves the call wrote it.
  int width = -1;
  b.getTextExtent("abc", &width, nullptr);
  EXPECT_EQ(width, 0);
}

TEST_F(SkinText, MemoryDCDrawsIntoTheStoreAndKeepsAlpha) {
  qelBitmap b = solid(8, 8, {0, 0, 0, 77});
  {
    // The inner scope destroys the device context before the pixels are read, so the test asks for
    // an up-to-date store only from then on.
    qelMemoryDC dc(&b);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(10, 20, 30)));
    dc.DrawRectangle(2, 2, 4, 4);
  }
  // Px holds blue first, so the brush colour 10, 20, 30 reads back as 30, 20, 10. Alpha stays 77
  // both inside the rectangle and outside it.
  EXPECT_EQ(at(b, 3, 3), (Px{30, 20, 10, 77}));
  EXPECT_EQ(at(b, 0, 0), (Px{0, 0, 0, 77}));

  // Creation by class name needs the class to be registered with the toolkit's runtime type
  // information. The caller owns the object and deletes it.
  wxObject* made = wxCreateDynamicObject("qelMemoryDC");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxMemoryDC)));
  delete made;
}

TEST_F(SkinText, BevelOnDCUsesLightAndDarkPens) {
  qelBitmap b = solid(6, 6, grey(100));
  {
    qelMemoryDC dc(&b);
    qelDrawBevelFrameOnDC(dc, wxRect(0, 0, 6, 6), false, wxColour(100, 100, 100));
    qelDrawBevelFrameOnDC(dc, wxRect(0, 0, 6, 6), false, wxColour());  // unset: nothing
  }
  // The light edges are the base colour plus 64 and the dark ones minus 64: 100 gives 164 and 36.
  // The samples keep away from the corners, where a light and a dark edge meet.
  EXPECT_EQ(at(b, 2, 0), grey(164));
  EXPECT_EQ(at(b, 0, 2), grey(164));
  EXPECT_EQ(at(b, 2, 5), grey(36));
  EXPECT_EQ(at(b, 5, 2), grey(36));
  EXPECT_EQ(at(b, 2, 2), grey(100));
}

}  // namespace
