#pragma once

// All 256 byte characters of one text size and weight, drawn once side by side:
// every atlas pixel is black and its alpha holds the glyph's coverage.

#include <memory>

class qelBitmap;

struct qelGlyphAtlas {
  struct Glyph {
    int iX = 0;      // left edge of the glyph in the atlas
    int iWidth = 0;  // advance width
  };

  int iPixelSize = 0;                  // text size in pixels
  bool bBold = false;                  // bold or regular
  std::unique_ptr<qelBitmap> pBitmap;  // 768 x size by 3 x size pixels
  Glyph glyphs[256];                   // per byte value
};
