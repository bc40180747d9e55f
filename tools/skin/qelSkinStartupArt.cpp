/*
 * Computes both pictures pixel by pixel from their size alone, so a repeated run gives the same
 * pixels, and hands each to the output object under a fixed file name.
 */
#include "skin/qelSkinStartupArt.h"

#include <wx/image.h>

#include <cmath>

namespace {

// Dark blue-grey field with concentric rings, like the grille of a cabinet.
wxImage drawSplash(int w, int h) {
  wxImage image(w, h);
  const double cx = w * 0.3, cy = h * 0.45;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      const double ring = 0.5 + 0.5 * std::cos(d * 0.12);
      const double fade = std::exp(-d / (w * 0.6));
      // The sums stay in byte range without clamping: ring and fade are at most 1, so red stays
      // below 80, green below 84 and blue at most 130.
      const int r = static_cast<int>(20 + 40 * ring * fade + 20.0 * y / h);
      const int g = static_cast<int>(24 + 50 * ring * fade + 10.0 * x / w);
      const int b = static_cast<int>(40 + 90 * ring * fade);
      image.SetRGB(x, y, r, g, b);
    }
  }
  return image;
}

// A small amber dial on black.
wxImage drawIcon(int size) {
  wxImage image(size, size);
  image.InitAlpha();
  const double c = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x - c, y - c) / c;
      const bool pointer = std::fabs((x - c) - (c - y)) < size * 0.06 && x > c && y < c;
      // Alpha alone cuts out the disc. In the corners d reaches about 1.41, where the colour is
      // still positive (60, 26, 20), so the casts remain valid.
      const unsigned char a = d <= 1.0 ? 255 : 0;
      if (pointer)
        image.SetRGB(x, y, 250, 240, 220);
      else
        image.SetRGB(x, y, static_cast<int>(230 - 120 * d), static_cast<int>(140 - 80 * d), 20);
      image.SetAlpha(x, y, a);
    }
  }
  return image;
}

}  // namespace

void qelSkinStartupArt::write(qelSkinOutput& out) {
  out.image("splash.jpg", drawSplash(480, 320), wxBITMAP_TYPE_JPEG);
  out.image("live.ico", drawIcon(32), wxBITMAP_TYPE_ICO);
}
