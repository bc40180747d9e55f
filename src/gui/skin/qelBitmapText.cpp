/*
 * Draws text by copying glyphs out of an atlas that is built once per size and weight.
 * getGlyphAtlas finds or builds the atlas: glyphs are measured, drawn black on white in bands,
 * then turned into an alpha mask. drawText and getTextExtent look up the same records by byte
 * value, so the measured width matches the pen's advance. drawMaskRect then tints the mask with
 * the text colour.
 */
#include <algorithm>
#include <vector>

#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelComposeRect.h"
#include "gui/skin/qelFontBunch.h"
#include "gui/skin/qelGlyphAtlas.h"
#include "gui/skin/qelMemoryDC.h"

namespace {

// Atlases live for the whole run; each record stays at its address.
std::vector<std::unique_ptr<qelGlyphAtlas>>& glyphAtlases() {
  static std::vector<std::unique_ptr<qelGlyphAtlas>> atlases;
  return atlases;
}

// Made on the first atlas and kept to the end of the run (fonts outlive the GUI library's
// own clean-up otherwise).
qelFontBunch* g_pAtlasFonts = nullptr;

// Native bitmaps are drawn in bands no wider than this; the text system cannot
// make surfaces as wide as the atlases of large sizes.
constexpr int kBandWidth = 4096;

// One byte of single-byte text: characters beyond 255 show as '?'.
inline uint8_t textByte(wxUniChar ch) {
  wxUint32 code = ch.GetValue();
  return code < 256 ? static_cast<uint8_t>(code) : static_cast<uint8_t>('?');
}

// Measuring and drawing share this set-up so that the widths fit the drawn glyphs. The transparent
// background keeps one glyph's cell from painting over its neighbour's ink, and makeAlphaMask
// relies on the black.
void prepareDC(wxDC& dc, wxFont* font) {
  dc.SetFont(*font);
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// Fills in the positions drawGlyphs needs; the tiny probe bitmap only gives the DC something to
// select. Glyphs are set 2 pixels apart: widths 5 and 7 put the first three at 0, 7 and 16.
void measureGlyphs(qelGlyphAtlas& atlas, wxFont* font) {
  qelBitmap probe(1, 1);
  qelMemoryDC dc(&probe);
  prepareDC(dc, font);
  int x = 0;
  for (int c = 0; c < 256; ++c) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(wxString(wxUniChar(static_cast<wxUint32>(c))), &w, &h);
    atlas.glyphs[c] = {x, static_cast<int>(w)};
    x += static_cast<int>(w) + 2;
  }
}

void drawGlyphs(qelGlyphAtlas& atlas, wxFont* font) {
  qelBitmap& target = *atlas.pBitmap;
  int overhang = atlas.iPixelSize;  // ink may reach past a glyph's advance
  for (int bandX = 0; bandX < target.m_iWidth; bandX += kBandWidth) {
    // The last band takes what is left: a 9216-pixel atlas is drawn as 4096, 4096 and 1024.
    int bandWidth = std::min(kBandWidth, target.m_iWidth - bandX);
    qelBitmap band(bandWidth, target.m_iHeight);
    // White must be laid down first, because makeAlphaMask turns white into zero alpha.
    band.tintRect(*wxWHITE, 0, 0, bandWidth, target.m_iHeight, 1.0f);
    {
      // The inner block ends the DC before copyRect reads the band.
      qelMemoryDC dc(&band);
      prepareDC(dc, font);
      for (int c = 0; c < 256; ++c) {
        const qelGlyphAtlas::Glyph& g = atlas.glyphs[c];
        // A glyph on a seam is drawn in both bands, each keeping its own part. At size 12, a glyph
        // at 4090 with width 8 is drawn at 4090 in the first band and at -6 in the second.
        if (g.iX - overhang >= bandX + bandWidth || g.iX + g.iWidth + overhang <= bandX) continue;
        dc.DrawText(wxString(wxUniChar(static_cast<wxUint32>(c))), g.iX - bandX, 0);
      }
    }
    target.copyRect(&band, bandX, 0, bandWidth, target.m_iHeight, 0, 0);
  }
}

}  // namespace

qelGlyphAtlas* qelBitmap::getGlyphAtlas(int size, bool bold) {
  if (!g_pAtlasFonts) g_pAtlasFonts = new qelFontBunch(wxString());
  for (const auto& atlas : glyphAtlases())
    if (atlas->iPixelSize == size && atlas->bBold == bold) return atlas.get();

  auto atlas = std::make_unique<qelGlyphAtlas>();
  atlas->iPixelSize = size;
  atlas->bBold = bold;
  // Worked out in 64 bits, since 768 * size passes the int range from size 2796203 on; such a size
  // asks for a 0 x 0 bitmap.
  int64_t width = int64_t{768} * size, height = int64_t{3} * size;
  bool fits = width <= INT32_MAX && height <= INT32_MAX;
  atlas->pBitmap = std::make_unique<qelBitmap>(fits ? static_cast<int>(width) : 0,
                                               fits ? static_cast<int>(height) : 0);
  qelBitmap& bitmap = *atlas->pBitmap;
  // A size with no bitmap keeps its record, with no glyphs, and draws nothing.
  if (bitmap.isUsable() && bitmap.m_iWidth > 0) {
    bitmap.tintRect(*wxWHITE, 0, 0, bitmap.m_iWidth, bitmap.m_iHeight, 1.0f);
    wxFont* font = g_pAtlasFonts->getFont(size, bold);
    // The order matters: drawing needs the measured positions, and the mask step needs the
    // finished black-on-white picture.
    measureGlyphs(*atlas, font);
    drawGlyphs(*atlas, font);
    bitmap.makeAlphaMask();
  }
  // Stored even without a usable bitmap, so the next request for this size ends at the lookup
  // instead of trying again.
  glyphAtlases().push_back(std::move(atlas));
  return glyphAtlases().back().get();
}

// Darkness becomes alpha: white gives 0, black 255, and channels 200, 100, 60 average 120 and give
// 135. Run it once per picture, as a second pass would find only black and make every pixel
// opaque.
void qelBitmap::makeAlphaMask() {
  if (!isUsable()) return;
  for (int y = 0; y < m_iHeight; ++y) {
    uint8_t* p = row(y);
    for (int x = 0; x < m_iWidth; ++x, p += 4) {
      int grey = (p[QEL_PX_BLUE] + p[QEL_PX_GREEN] + p[QEL_PX_RED]) / 3;
      p[QEL_PX_ALPHA] = static_cast<uint8_t>(255 - grey);
      p[QEL_PX_BLUE] = p[QEL_PX_GREEN] = p[QEL_PX_RED] = 0;
    }
  }
}

// Either output pointer may be null. The first call for a size builds its atlas, even when only
// the height is wanted.
void qelBitmap::getTextExtent(const wxString& text, int* width, int* height) const {
  qelGlyphAtlas* atlas = getGlyphAtlas(m_iTextSize, m_bTextBold);
  if (height) *height = m_iTextSize;
  if (!width) return;
  int64_t sum = 0;
  for (wxUniChar ch : text) sum += atlas->glyphs[textByte(ch)].iWidth;
  *width = static_cast<int>(std::min<int64_t>(sum, INT32_MAX));
}

void qelBitmap::drawText(const wxString& text, int x, int y, float opacity) {
  qelGlyphAtlas* atlas = getGlyphAtlas(m_iTextSize, m_bTextBold);
  for (wxUniChar ch : text) {
    const qelGlyphAtlas::Glyph& g = atlas->glyphs[textByte(ch)];
    // Copies just the advance width, so ink beyond it is left out. A record without glyphs has
    // width 0 and draws nothing.
    drawMaskRect(atlas->pBitmap.get(), m_textColour, x, y, g.iWidth, m_iTextSize, g.iX, 0, opacity);
    x += g.iWidth;
  }
}

bool qelBitmap::drawMaskRect(const qelBitmap* mask, wxColour colour, int x, int y, int width,
                             int height, int sourceX, int sourceY, float opacity) {
  // Kept in blue, green, red order to match the pixel bytes indexed by c below.
  const float tint[3] = {static_cast<float>(colour.Blue()), static_cast<float>(colour.Green()),
                         static_cast<float>(colour.Red())};
  return qelComposeRect(*this, mask, x, y, width, height, sourceX, sourceY,
                        [&tint, opacity](uint8_t* d, const uint8_t* m) {
                          float ma = m[QEL_PX_ALPHA] / 255.0f;
                          // Opacity scales the colour blend only; the alpha below is composed from
                          // the unscaled mask value.
                          float a = ma * opacity;
                          for (int c = 0; c < 3; ++c)
                            d[c] = qelTruncByte((m[c] + tint[c]) * a + d[c] * (1.0f - a));
                          d[QEL_PX_ALPHA] = qelOverAlpha(ma, d[QEL_PX_ALPHA]);
                        });
}
