#include "skin/qelSkinPanelArt.h"

#include <cmath>

#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"

using P = qelSkinPalette;

unsigned qelSkinPanelArt::seedOf(const std::string& name) {
  unsigned h = 2166136261u;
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
    p.fillRect({side == 0 ? kEarWidth - 1 : x0, 0, 1, height}, *wxBLACK, 0.7f);
    p.fillRect({side == 0 ? kEarWidth : x0 - 1, 0, 1, height}, P::edgeLight(), 0.25f);
    const float cx = x0 + kEarWidth / 2.0f;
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
  p.bevel({x, y, width, height}, 3.0f, *wxBLACK, P::edgeLight(), 0.8f);
}

std::unique_ptr<qelBitmap> qelSkinPanelArt::background(const qelSkinPanel& panel) {
  auto image = face(panel.width, panel.height, seedOf(panel.id));
  qelSkinPainter p(*image);
  if (!panel.title.empty()) {
    p.text(panel.title, kEarWidth + 12.0f, 9.0f, 11.0f, P::accent(), qelSkinPainter::Align::Left, 1.2f);
  }
  for (const qelSkinItem& item : panel.items) {
    if (item.kind == "plate") plate(*image, item.x, item.y, item.width, item.height);
  }
  for (const qelSkinItem& item : panel.items) {
    const float size = static_cast<float>(std::atof(item.param("size", "7").c_str()));
    if (item.kind == "text") {
      const std::string align = item.param("align", "left");
      const auto a = align == "centre" ? qelSkinPainter::Align::Centre
                     : align == "right" ? qelSkinPainter::Align::Right
                                        : qelSkinPainter::Align::Left;
      p.text(item.label, static_cast<float>(item.x), static_cast<float>(item.y), size,
             item.param("colour") == "accent" ? P::accent() : P::label(), a);
    } else if (!item.label.empty()) {
      p.text(item.label, item.x + item.width / 2.0f, static_cast<float>(item.y + item.height + 4), 7.0f, P::label(),
             qelSkinPainter::Align::Centre);
    }
  }
  return image;
}
