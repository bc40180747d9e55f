/*
 * Draws three schematics from shared symbol helpers. Each builder takes a titled paper sheet, puts
 * a painter of its own on that bitmap and joins the symbols with straight wires. The wires use
 * fixed pixel coordinates worked out from the symbols' extents, so moving a symbol means moving
 * its wires as well.
 */
#include "skin/qelSkinTubeConfigArt.h"

#include <memory>

#include "skin/qelSkinPainter.h"

using Align = qelSkinPainter::Align;

namespace {

constexpr int kSize = 200;
const wxColour kPaper(238, 234, 222);
const wxColour kInk(40, 44, 52);
const wxColour kGlow(220, 120, 40);

// A triode symbol centred at (cx, cy): envelope, plate above, grid dashed, cathode below.
void triode(qelSkinPainter& p, float cx, float cy) {
  p.ring(cx, cy, 22.0f, 1.6f, kInk);
  p.segment(cx - 10, cy - 10, cx + 10, cy - 10, 2.0f, kInk);  // plate
  // Four dashes of 3 pixels start at cx - 12, which is where a wire to the grid has to end. The
  // plate's lead ends on the envelope at cy - 22, and the cathode lies at cy + 10.
  for (float x = cx - 12; x < cx + 12; x += 6) p.segment(x, cy, x + 3, cy, 1.4f, kInk);  // grid
  p.segment(cx - 9, cy + 10, cx + 9, cy + 10, 1.6f, kGlow);  // cathode
  p.segment(cx, cy - 10, cx, cy - 22, 1.4f, kInk);
}

void resistor(qelSkinPainter& p, float x, float y0, float y1) {
  p.segment(x, y0, x, y0 + 6, 1.4f, kInk);
  p.segment(x, y1 - 6, x, y1, 1.4f, kInk);
  // An ink box with a paper box 2 pixels inside it leaves the outline, so the order matters. From
  // 28 to 78 the ink covers y 34 to 72 and the paper 36 to 70. The length must exceed 16 or the
  // inner height is no longer positive.
  p.fillRect({static_cast<int>(x) - 4, static_cast<int>(y0) + 6, 8, static_cast<int>(y1 - y0) - 12}, kInk);
  p.fillRect({static_cast<int>(x) - 2, static_cast<int>(y0) + 8, 4, static_cast<int>(y1 - y0) - 16}, kPaper);
}

// An output transformer: two coils and the core between them.
void transformer(qelSkinPainter& p, float x, float y) {
  // Rings of radius 4 set 8 apart just touch, and the column spans y - 4 to y + 28, the same as
  // the core lines.
  for (int i = 0; i < 4; ++i) {
    p.ring(x - 10, y + 8.0f * i, 4.0f, 1.4f, kInk);
    p.ring(x + 10, y + 8.0f * i, 4.0f, 1.4f, kInk);
  }
  p.segment(x - 2, y - 4, x - 2, y + 28, 1.2f, kInk);
  p.segment(x + 2, y - 4, x + 2, y + 28, 1.2f, kInk);
}

std::unique_ptr<qelBitmap> sheet(const char* title) {
  auto image = std::make_unique<qelBitmap>(kSize, kSize);
  qelSkinPainter p(*image);
  p.fillRect({0, 0, kSize, kSize}, kPaper);
  p.text(title, kSize / 2.0f, 186.0f, 8.0f, kInk, Align::Centre);
  return image;
}

std::unique_ptr<qelBitmap> plateFollower() {
  auto image = sheet("PLATE FOLLOWER");
  qelSkinPainter p(*image);
  triode(p, 100, 100);
  // The load ends at 78, the top of the envelope (100 - 22).
  resistor(p, 100, 28, 78);                                // plate load
  p.segment(60, 28, 140, 28, 1.4f, kInk);                  // supply rail
  p.text("VPP", 150, 32, 7.0f, kInk);
  p.segment(100, 110, 100, 128, 1.4f, kInk);
  resistor(p, 100, 128, 168);                              // cathode resistor
  p.segment(30, 100, 88, 100, 1.4f, kInk);                 // grid input
  p.segment(100, 66, 160, 66, 1.4f, kInk);                 // output
  p.segment(150, 60, 150, 72, 1.6f, kInk);                 // coupling capacitor
  p.segment(154, 60, 154, 72, 1.6f, kInk);
  p.segment(70, 168, 130, 168, 1.4f, kInk);
  return image;
}

std::unique_ptr<qelBitmap> pushPull() {
  auto image = sheet("PUSH-PULL");
  qelSkinPainter p(*image);
  triode(p, 60, 70);
  triode(p, 60, 140);
  transformer(p, 130, 90);
  // The plate leads start at 48 and 118, 22 above each triode's centre. They end on the left coil
  // column at x 120: the upper one at the top of the first ring, the lower one at the centre of
  // the last.
  p.segment(60, 48, 60, 40, 1.4f, kInk);
  p.segment(60, 40, 120, 40, 1.4f, kInk);
  p.segment(120, 40, 120, 86, 1.4f, kInk);
  p.segment(60, 118, 60, 112, 1.4f, kInk);
  p.segment(60, 112, 120, 112, 1.4f, kInk);
  p.segment(120, 112, 120, 114, 1.4f, kInk);
  p.segment(140, 90, 180, 90, 1.4f, kInk);
  p.segment(140, 114, 180, 114, 1.4f, kInk);
  p.segment(10, 70, 48, 70, 1.4f, kInk);
  p.segment(10, 140, 48, 140, 1.4f, kInk);
  return image;
}

std::unique_ptr<qelBitmap> singleEnded() {
  auto image = sheet("SINGLE ENDED");
  qelSkinPainter p(*image);
  triode(p, 80, 110);
  transformer(p, 140, 50);
  p.segment(80, 88, 80, 60, 1.4f, kInk);
  p.segment(80, 60, 130, 60, 1.4f, kInk);
  // The supply enters the left coil column from above at x 130, while the plate wire meets the
  // same column lower down at y 60.
  p.segment(130, 30, 130, 46, 1.4f, kInk);
  p.segment(60, 30, 130, 30, 1.4f, kInk);
  p.text("VPP", 40, 34, 7.0f, kInk);
  p.segment(150, 50, 185, 50, 1.4f, kInk);
  p.segment(150, 74, 185, 74, 1.4f, kInk);
  p.segment(80, 120, 80, 132, 1.4f, kInk);
  resistor(p, 80, 132, 170);
  p.segment(20, 110, 68, 110, 1.4f, kInk);
  return image;
}

}  // namespace

void qelSkinTubeConfigArt::write(qelSkinOutput& out) {
  out.jpeg("tube_config_pf.jpg", *plateFollower());
  out.jpeg("tube_config_pp.jpg", *pushPull());
  out.jpeg("tube_config_se.jpg", *singleEnded());
}
