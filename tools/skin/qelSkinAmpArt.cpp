/*
 * Draws the lever switch, the round key and the jewel lamps and hands them to the skin output as
 * PNG files. Each drawing function makes a bitmap, paints it from back to front through a
 * qelSkinPainter and returns it, so later calls cover earlier ones. write() asks for both states
 * of each picture and builds the file names from the type numbers or the lamp names.
 */
#include "skin/qelSkinAmpArt.h"

#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"

#include <string>

using P = qelSkinPalette;

namespace {

// A chrome bat lever in a round bushing: up when on, down when off.
qelBitmap lever(bool on) {
  constexpr int kW = 24, kH = 36;
  qelBitmap image(kW, kH);
  qelSkinPainter p(image);
  const float cx = kW / 2.0f, cy = kH / 2.0f;
  p.disc(cx, cy + 1.0f, 9.0f, *wxBLACK, 0.5f);
  p.shadedDisc(cx, cy, 8.5f, wxColour(150, 152, 158), 0.6f);
  p.ring(cx, cy, 8.5f, 1.0f, wxColour(40, 40, 44));
  p.disc(cx, cy, 4.0f, wxColour(30, 30, 34));
  // The tip stays 3.5 pixels from the edge so that the ball of radius 3.2 fits: y is 3.5 when on
  // and 36 - 3.5 = 32.5 when off.
  const float tip = on ? 3.5f : kH - 3.5f;
  p.segment(cx + 1.0f, cy + 1.0f, cx + 1.0f, tip + 1.0f, 4.5f, *wxBLACK, 0.4f);
  p.segment(cx, cy, cx, tip, 4.0f, wxColour(205, 208, 214));
  p.disc(cx, tip, 3.2f, wxColour(238, 240, 244));
  p.disc(cx - 1.0f, tip - 1.0f, 1.2f, *wxWHITE, 0.8f);
  return image;
}

// A jewel lamp in a black bezel; unlit it shows a dark glass of its colour.
qelBitmap jewel(const wxColour& colour, bool lit) {
  constexpr int kSide = 16;
  qelBitmap image(kSide, kSide);
  qelSkinPainter p(image);
  const float c = kSide / 2.0f;
  p.disc(c, c, 7.5f, wxColour(14, 14, 16));
  p.ring(c, c, 7.0f, 1.0f, P::edgeLight(), 0.6f);
  p.shadedDisc(c, c, 5.2f, lit ? colour : qelSkinPainter::scale(colour, 0.22f), lit ? 0.95f : 0.35f);
  // The glow comes after the glass and reaches radius 7.5, so it tints the bezel as well.
  if (lit) p.disc(c, c, 7.5f, colour, 0.2f);
  p.disc(c - 1.8f, c - 1.8f, 1.3f, *wxWHITE, lit ? 0.8f : 0.3f);
  return image;
}

// A round black push cap for the momentary channel keys; pressed it sits lower and glows.
qelBitmap cap(bool on) {
  constexpr int kSide = 20;
  qelBitmap image(kSide, kSide);
  qelSkinPainter p(image);
  const float c = kSide / 2.0f;
  p.disc(c, c + 1.0f, 9.0f, *wxBLACK, 0.6f);
  p.disc(c, c, 9.0f, wxColour(70, 72, 78));
  // The pressed cap moves down one pixel inside the fixed rim, and the accent ring uses the same
  // shifted centre.
  p.shadedDisc(c, c + (on ? 1.0f : 0.0f), 6.5f, on ? wxColour(60, 52, 40) : wxColour(34, 34, 38), 0.5f);
  if (on) p.ring(c, c + 1.0f, 6.5f, 1.2f, P::accent(), 0.8f);
  return image;
}

}  // namespace

void qelSkinAmpArt::write(qelSkinOutput& out) {
  const std::string type = std::to_string(kLeverType);
  out.png("pushbutton_off_" + type + ".png", lever(false));
  out.png("pushbutton_on_" + type + ".png", lever(true));
  const std::string key = std::to_string(kKeyType);
  out.png("pushbutton_off_" + key + ".png", cap(false));
  out.png("pushbutton_on_" + key + ".png", cap(true));
  const struct {
    const char* name;
    wxColour colour;
  } lamps[] = {{"green", P::ledGreen()}, {"red", P::ledRed()}};
  for (const auto& lamp : lamps) {
    out.png(std::string("Tarn_") + lamp.name + "_on.png", jewel(lamp.colour, true));
    out.png(std::string("Tarn_") + lamp.name + "_off.png", jewel(lamp.colour, false));
  }
}
