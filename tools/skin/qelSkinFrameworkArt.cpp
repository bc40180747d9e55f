/*
 * Draws the pictures that belong to no single module, each in a function of its own that returns a
 * finished bitmap for write to store under a fixed file name. The functions share no state and
 * take nothing from the panel description, so they can run in any order. Pictures that fill their
 * whole rectangle go out as JPEG; icons and marks with an unpainted surround go out as PNG, since
 * JPEG has no transparency. Within a picture, order matters: shadows and outlines are painted
 * first and covered by what follows.
 */
#include "skin/qelSkinFrameworkArt.h"

#include <cmath>

#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"
#include "skin/qelSkinPanelArt.h"

using P = qelSkinPalette;
using Align = qelSkinPainter::Align;

namespace {

// Width and unit height in pixels. They match the 750 and 64 that qelSkinModuleArt::describe
// writes for its panels, so a filler lines up with them; change them together.
constexpr int kColumnWidth = 750;
constexpr int kUnit = 64;

// An empty rack slot: a dark recess between the ears, as if no unit were mounted.
std::unique_ptr<qelBitmap> emptySlot(bool first) {
  auto image = qelSkinPanelArt::face(kColumnWidth, kUnit, first ? 11u : 12u);
  qelSkinPainter p(*image);
  // The recess begins 6 pixels inside the left ear, and taking x0 off twice leaves the same margin
  // on the right.
  const int x0 = qelSkinPanelArt::kEarWidth + 6, w = kColumnWidth - 2 * x0;
  p.roundRect({x0, 6, w, kUnit - 12}, 4.0f, wxColour(10, 10, 12));
  // Dark comes before light here, the reverse of the module badges' bevel, so the slot looks sunk
  // in rather than raised.
  p.bevel({x0, 6, w, kUnit - 12}, 4.0f, *wxBLACK, P::edgeLight(), 0.7f);
  // Dots stand every 18 pixels from 14 inside the left edge, and the loop stops 10 short of the
  // right edge so that none touches the rim.
  for (int x = x0 + 14; x < x0 + w - 10; x += 18) p.disc(x, kUnit / 2.0f, 1.2f, wxColour(40, 42, 46));
  if (first) {
    // The two captions are aligned towards the middle from x 335 and 415, which keeps 80 pixels
    // about the centre free of lettering.
    p.text("ADD A MODULE", kColumnWidth / 2.0f - 40.0f, kUnit / 2.0f - 4.0f, 8.0f, P::label(), Align::Right);
    p.text("OR DROP ONE HERE", kColumnWidth / 2.0f + 40.0f, kUnit / 2.0f - 4.0f, 8.0f, P::label(), Align::Left);
  }
  return image;
}

// Light paper for the message box: black text is drawn on it at twice the size.
// The box stands on the image's bottom edge at half size, and its answer keys (white
// labels 22 pixels high, 32 above the box's bottom) sit on a strip of the rack's dark
// face along that edge: 80 rows here, 40 in the box, below the lowest line of text.
std::unique_ptr<qelBitmap> messageBackground() {
  constexpr int kWidth = 1600, kHeight = 800, kKeyStrip = 80;
  auto image = std::make_unique<qelBitmap>(kWidth, kHeight);
  qelSkinPainter p(*image);
  // The paper ends at row 720, exactly where the key strip begins, so both gradients follow
  // kKeyStrip if it changes.
  p.verticalGradient({0, 0, kWidth, kHeight - kKeyStrip}, wxColour(236, 234, 228), wxColour(206, 204, 198));
  p.fillRect({0, 0, kWidth, 6}, P::accent());
  p.verticalGradient({0, kHeight - kKeyStrip, kWidth, kKeyStrip}, P::faceTop(), P::faceBottom());
  p.fillRect({0, kHeight - kKeyStrip, kWidth, 2}, P::edgeLight());
  return image;
}

// Makes a 48 pixel icon, a shaded ball when round is set and a triangle otherwise, with the mark
// lettered over it in white.
std::unique_ptr<qelBitmap> messageIcon(const wxColour& colour, const char* mark, bool round) {
  auto image = std::make_unique<qelBitmap>(48, 48);
  qelSkinPainter p(*image);
  if (round) {
    // The shadow lies half a pixel right and one and a half down from the ball, and has to be
    // painted before it.
    p.disc(24.5f, 25.5f, 21.0f, wxColour(0, 0, 0), 0.35f);
    p.shadedDisc(24.0f, 24.0f, 21.0f, colour, 0.7f);
  } else {
    // A warning triangle.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        // fy runs from 0 at the apex to 1 at the base and fx from 0 on the centre line to 1 at 22
        // pixels away, so fx <= fy widens the shape evenly downwards. At y = 23, fy is 19.5 / 40 =
        // 0.4875, which allows about 10.7 pixels to each side.
        const float fy = (y + 0.5f - 4.0f) / 40.0f, fx = std::fabs(x + 0.5f - 24.0f) / 22.0f;
        if (fy >= 0.0f && fy <= 1.0f && fx <= fy) p.blend(x, y, qelSkinPainter::scale(colour, 1.1f - 0.3f * fy), 1.0f);
      }
  }
  // The triangle is narrow near its top, so its mark sits lower and is smaller than the one on the
  // ball.
  p.text(mark, 24.0f, round ? 12.0f : 16.0f, round ? 22.0f : 20.0f, *wxWHITE, Align::Centre, 1.4f);
  return image;
}

// Kind 0 is a folder and kind 1 a pale sheet; any other value gives the blue-tinted sheet.
std::unique_ptr<qelBitmap> fileIcon(int kind) {
  auto image = std::make_unique<qelBitmap>(18, 18);
  qelSkinPainter p(*image);
  if (kind == 0) {
    // The tab goes first because the folder's body covers its lower two rows.
    p.roundRect({1, 3, 7, 4}, 1.0f, wxColour(200, 150, 50));
    p.roundRect({1, 5, 16, 11}, 1.5f, wxColour(236, 180, 70));
    p.fillRect({2, 6, 14, 1}, wxColour(255, 220, 140));
  } else {
    const wxColour sheet = kind == 1 ? wxColour(240, 240, 236) : wxColour(170, 200, 236);
    // The darker shape is one pixel larger on each side than the sheet, and what stays visible of
    // it is the outline.
    p.roundRect({3, 1, 12, 16}, 1.0f, wxColour(90, 90, 96));
    p.roundRect({4, 2, 10, 14}, 0.5f, sheet);
    // Gives four text lines, at rows 5, 8, 11 and 14, all inside the sheet, which ends at row 16.
    for (int y = 5; y < 15; y += 3) p.fillRect({6, y, 6, 1}, wxColour(120, 120, 130));
  }
  return image;
}

std::unique_ptr<qelBitmap> deleteMark() {
  auto image = std::make_unique<qelBitmap>(72, 72);
  qelSkinPainter p(*image);
  p.disc(36.0f, 37.5f, 32.0f, *wxBLACK, 0.4f);
  p.disc(36.0f, 36.0f, 32.0f, wxColour(200, 24, 20));
  p.ring(36.0f, 36.0f, 30.0f, 3.0f, *wxWHITE, 0.9f);
  // Both strokes cross at 36, the centre of the disc, reaching 14 pixels each way so that they
  // stay inside the white ring.
  p.segment(22.0f, 22.0f, 50.0f, 50.0f, 7.0f, *wxWHITE);
  p.segment(50.0f, 22.0f, 22.0f, 50.0f, 7.0f, *wxWHITE);
  return image;
}

std::unique_ptr<qelBitmap> moveMark() {
  auto image = std::make_unique<qelBitmap>(200, 44);
  qelSkinPainter p(*image);
  // The translucent black plate shows as a border two pixels wide around the accent plate laid
  // over it.
  p.roundRect({0, 0, 200, 44}, 10.0f, wxColour(0, 0, 0, 200));
  p.roundRect({2, 2, 196, 40}, 9.0f, P::accent());
  // A shaft and two short strokes that meet at (22, 32) form an arrow pointing down. The caption
  // is centred at 112 instead of 100 to leave room for it.
  p.segment(22.0f, 12.0f, 22.0f, 32.0f, 4.0f, *wxBLACK);
  p.segment(14.0f, 24.0f, 22.0f, 32.0f, 4.0f, *wxBLACK);
  p.segment(30.0f, 24.0f, 22.0f, 32.0f, 4.0f, *wxBLACK);
  p.text("MOVE HERE", 112.0f, 14.0f, 14.0f, *wxBLACK, Align::Centre, 1.3f);
  return image;
}

std::unique_ptr<qelBitmap> noLogo() {
  // The same 120x60 as the badges qelSkinModuleArt draws, so it fits wherever one of those is
  // shown.
  auto image = std::make_unique<qelBitmap>(120, 60);
  qelSkinPainter p(*image);
  p.verticalGradient({0, 0, 120, 60}, wxColour(70, 72, 78), wxColour(40, 41, 45));
  p.text("NO LOGO", 60.0f, 25.0f, 10.0f, P::label(), Align::Centre);
  return image;
}

}  // namespace

void qelSkinFrameworkArt::write(qelSkinOutput& out) {
  out.jpeg("empty_above.jpg", *emptySlot(true));
  out.jpeg("empty_below.jpg", *emptySlot(false));
  out.jpeg("mb_background.jpg", *messageBackground());
  out.png("mb_exclamation.png", *messageIcon(wxColour(226, 160, 20), "!", false));
  out.png("mb_question.png", *messageIcon(wxColour(40, 110, 200), "?", true));
  out.png("mb_error.png", *messageIcon(wxColour(200, 30, 24), "X", true));
  out.png("generic_folder.png", *fileIcon(0));
  out.png("generic_file.png", *fileIcon(1));
  out.png("filtered_file.png", *fileIcon(2));
  out.png("deletemodule.png", *deleteMark());
  out.png("move_here.png", *moveMark());
  out.jpeg("no_logo.jpg", *noLogo());
}
