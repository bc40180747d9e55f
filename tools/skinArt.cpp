// Draws the host's own start-up artwork: the splash image and the window icon.
// Usage: qel-skin-art <output folder>  (writes splash.jpg and live.ico)

#include <wx/image.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>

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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  wxInitializer init;
  wxImage::AddHandler(new wxJPEGHandler);
  wxImage::AddHandler(new wxPNGHandler);
  wxImage::AddHandler(new wxICOHandler);
  const wxString folder = wxString::FromUTF8(argv[1]);
  const bool splash = drawSplash(480, 320).SaveFile(folder + "/splash.jpg", wxBITMAP_TYPE_JPEG);
  const bool icon = drawIcon(32).SaveFile(folder + "/live.ico", wxBITMAP_TYPE_ICO);
  return splash && icon ? 0 : 1;
}
