/*
 * Builds a panel's background in layers: face(), then dress() for the module's style, then the
 * plates, and last the texts. Each layer paints over the one before, so the order matters. Grain
 * and screw angles, and the pedal colour, come from a seed hashed from the panel's id, so a panel
 * looks the same on every run but changes if its id does.
 */
#include "skin/qelSkinPanelArt.h"

#include <cmath>

#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"
#include "skin/qelSkinPanelLayout.h"

using P = qelSkinPalette;

unsigned qelSkinPanelArt::seedOf(const std::string& name) {
  unsigned h = 2166136261u;
  // The cast keeps the hash the same whether char is signed or not. An empty name returns the
  // start value.
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

std::unique_ptr<qelBitmap> qelSkinPanelArt::face(int width, int height, unsigned seed) {
  auto image = std::make_unique<qelBitmap>(width, height);
  qelSkinPainter p(*image);
  p.verticalGradient({0, 0, width, height}, P::faceTop(), P::faceBottom());
  p.brushedGrain({0, 0, width, height}, 0.05f, seed);
  // Rack ears: a darker, ribbed strip at each end with two screws.
  for (int side = 0; side < 2; ++side) {
    const int x0 = side == 0 ? 0 : width - kEarWidth;
    p.fillRect({x0, 0, kEarWidth, height}, P::ear(), 0.85f);
    for (int y = 3; y < height - 3; y += 4) p.fillRect({x0 + 9, y, kEarWidth - 18, 1}, *wxBLACK, 0.35f);
    // A dark line on the ear's innermost column and a light one on the face column beside it,
    // mirrored for the right ear, make the ear look like a separate part.
    p.fillRect({side == 0 ? kEarWidth - 1 : x0, 0, 1, height}, *wxBLACK, 0.7f);
    p.fillRect({side == 0 ? kEarWidth : x0 - 1, 0, 1, height}, P::edgeLight(), 0.25f);
    const float cx = x0 + kEarWidth / 2.0f;
    // The remainder adds whole radians, so slots point different ways from panel to panel.
    p.screw(cx, 11.0f, 4.5f, 0.4f + side + seed % 7);
    p.screw(cx, height - 12.0f, 4.5f, 1.3f + side + seed % 5);
  }
  // Edges: light top line, dark bottom line, so stacked panels read as separate units.
  p.fillRect({0, 0, width, 1}, P::edgeLight(), 0.55f);
  p.fillRect({0, height - 1, width, 1}, *wxBLACK, 0.9f);
  p.fillRect({0, height - 2, width, 1}, *wxBLACK, 0.4f);
  return image;
}

void qelSkinPanelArt::plate(qelBitmap& target, int x, int y, int width, int height) {
  qelSkinPainter p(target);
  p.roundRect({x, y, width, height}, 3.0f, P::plate());
  // Black is passed as the light colour and the light edge as the dark one, which reverses the
  // bevel and makes the plate look sunken.
  p.bevel({x, y, width, height}, 3.0f, *wxBLACK, P::edgeLight(), 0.8f);
}

void qelSkinPanelArt::dress(qelBitmap& image, const std::string& style, unsigned seed) {
  qelSkinPainter p(image);
  const int w = image.m_iWidth, h = image.m_iHeight;
  // Leaves out the ears, the top row and the bottom two rows, so the edge lines drawn by face()
  // survive.
  const wxRect inner(kEarWidth, 1, w - 2 * kEarWidth, h - 3);
  if (style == "amp") {
    // Black vinyl covering with a fine pebbled grain and a gold piping line under the name.
    for (int y = inner.y; y < inner.y + inner.height; ++y)
      for (int x = inner.x; x < inner.x + inner.width; ++x) {
        // Pebbles of two by two pixels plus finer noise: n runs from 0 to below 1.5, so the
        // coverage lies between 0.55 and 0.73.
        const float n = qelSkinPainter::noise(x / 2, y / 2, seed) + qelSkinPainter::noise(x, y, seed + 7) * 0.5f;
        p.blend(x, y, wxColour(14, 14, 15), 0.55f + 0.12f * n);
      }
    // Row 27 is clear of the title, whose capitals start at 9 and are 11 high.
    p.fillRect({inner.x, 27, inner.width, 1}, wxColour(196, 160, 84), 0.9f);
    p.fillRect({inner.x, 28, inner.width, 1}, *wxBLACK, 0.6f);
  } else if (style == "pedal") {
    // A painted enclosure with rounded corners, its colour kept dark so labels stay legible.
    const wxColour paint = qelSkinPainter::scale(P::pedal(seed), 0.42f);
    const wxRect box(inner.x + 6, 4, inner.width - 12, h - 9);
    p.dropShadow(box, 4.0f, 0.6f);
    p.roundRect(box, 7.0f, paint);
    // The paint has covered the grain of the face, so the box gets its own.
    p.brushedGrain(box, 0.03f, seed);
    p.bevel(box, 7.0f, qelSkinPainter::scale(paint, 1.8f), *wxBLACK, 0.8f);
  } else if (style == "speaker") {
    // Woven grille cloth.
    for (int y = inner.y; y < inner.y + inner.height; ++y)
      for (int x = inner.x; x < inner.x + inner.width; ++x) {
        // Two crossing diagonal stripes. The 1000 keeps x - y from going negative, where division
        // and remainder round towards zero and would break the pattern. At x = 30, y = 33 the
        // halves are 31 and 498, so the pixel takes the lighter thread.
        const bool warp = ((x + y) / 2) % 2 == 0, weft = ((x - y + 1000) / 2) % 2 == 0;
        p.blend(x, y, warp != weft ? wxColour(58, 52, 44) : wxColour(22, 20, 18), 0.8f);
      }
    p.fillRect({inner.x, 27, inner.width, 1}, wxColour(170, 150, 110), 0.7f);
  } else if (style == "tool") {
    p.fillRect(inner, wxColour(20, 30, 44), 0.45f);
    p.fillRect({inner.x, 27, inner.width, 1}, wxColour(90, 150, 210), 0.6f);
  } else if (!style.empty()) {
    // Rack units: a coloured stripe under the name tells the kinds apart.
    p.fillRect({inner.x, 27, inner.width, 2}, P::stripe(style), 0.8f);
  }
}

std::unique_ptr<qelBitmap> qelSkinPanelArt::backdrop(const qelSkinPanel& panel) {
  auto image = face(panel.width, panel.height, seedOf(panel.id));
  dress(*image, panel.face, seedOf(panel.id));
  for (const qelSkinItem& item : panel.items) {
    if (item.kind == "plate") plate(*image, item.x, item.y, item.width, item.height);
  }
  return image;
}

std::unique_ptr<qelBitmap> qelSkinPanelArt::background(const qelSkinPanel& panel) {
  auto image = backdrop(panel);
  qelSkinPainter p(*image);
  // The same list that qelSkinPanelLayout::faults() measures, so what is checked is what is
  // painted.
  for (const qelSkinPanelLayout::Text& t : qelSkinPanelLayout::texts(panel))
    p.text(t.text, t.x, t.y, t.capHeight, t.colour, t.align, t.weight);
  return image;
}
