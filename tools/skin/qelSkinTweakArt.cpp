/*
 * Paints a board and a set of small icons, each in a function that returns a finished bitmap. Most
 * icons start from badge(), which lays down the plate, and add their symbol with a second painter
 * on the same bitmap; the marks between stages start from a bitmap without a plate. Within a
 * drawing the order of calls is the stacking order, since later shapes cover earlier ones. The
 * function at the end pairs each drawing with its file name, and some drawings serve several files
 * through a parameter.
 */
#include "skin/qelSkinTweakArt.h"

#include <cmath>
#include <memory>
#include <string>

#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"

using P = qelSkinPalette;
using Align = qelSkinPainter::Align;

namespace {

constexpr int kBoardWidth = 750;
constexpr int kBoardHeight = 402;
constexpr int kIcon = 48;
constexpr float kPi = 3.14159265f;

const wxColour kSolder(196, 200, 206);
const wxColour kCopper(206, 150, 70);
const wxColour kScreen(14, 40, 26);
const wxColour kTrace(110, 250, 140);
const wxColour kInk(236, 232, 220);

// A component badge: a dark rounded plate with a bevel, coloured rim by family.
std::unique_ptr<qelBitmap> badge(int w, int h, const wxColour& rim) {
  auto image = std::make_unique<qelBitmap>(w, h);
  qelSkinPainter p(*image);
  // The shadow goes first and reaches 2 pixels below the rim. The rim is then covered by a face
  // inset by 2 more pixels on each side, which leaves a 2-pixel coloured border: at 48 x 48 the
  // rim spans x 1 to 47 and the face 3 to 45.
  p.roundRect({1, 2, w - 2, h - 2}, 6.0f, *wxBLACK, 0.45f);
  p.roundRect({1, 1, w - 2, h - 3}, 6.0f, rim);
  p.roundRect({3, 3, w - 6, h - 7}, 4.5f, wxColour(26, 28, 32));
  p.bevel({1, 1, w - 2, h - 3}, 6.0f, P::edgeLight(), *wxBLACK, 0.6f);
  return image;
}

// A filled triangle pointing right: rows of height h from (x, y), as wide as `slope` times
// their distance from the nearer end.
void rightTriangle(qelSkinPainter& p, int x, int y, int h, float slope, const wxColour& c, float a = 1.0f) {
  for (int row = 0; row < h; ++row) {
    // Measuring from the row's centre (row + 0.5) makes the upper and lower halves mirror each
    // other. With h 14 and slope 1.6 the first row has half 0.5 and is 2 pixels wide, and the
    // seventh has half 6.5 and is 11 wide. The extra pixel keeps the tip rows from vanishing at
    // small slopes.
    const float half = h / 2.0f - std::fabs(row + 0.5f - h / 2.0f);
    p.fillRect({x, y + row, static_cast<int>(std::lround(half * slope)) + 1, 1}, c, a);
  }
}

// A small measurement screen with a trace drawn by f(t) for t in 0..1 (y 0..1 upwards).
template <typename F>
std::unique_ptr<qelBitmap> screen(F f, const wxColour& rim) {
  auto image = badge(kIcon, kIcon, rim);
  qelSkinPainter p(*image);
  p.roundRect({7, 8, 34, 28}, 2.0f, kScreen);
  for (int x = 11; x < 41; x += 8) p.fillRect({x, 9, 1, 26}, kTrace, 0.12f);
  for (int y = 14; y < 36; y += 7) p.fillRect({8, y, 32, 1}, kTrace, 0.12f);
  float px = 9.0f, py = 0.0f;
  for (int i = 0; i <= 30; ++i) {
    const float t = i / 30.0f;
    const float x = 9.0f + 30.0f * t;
    // Maps 0..1 to y 33..11, inside the screen's 8..36, so 0.5 lands on 22. Nothing clamps f, and
    // a value well outside 0..1 would draw over the rim.
    const float y = 33.0f - 22.0f * f(t);
    // The first pass has no previous point and merely seeds px and py.
    if (i > 0) p.segment(px, py, x, y, 1.3f, kTrace);
    px = x;
    py = y;
  }
  p.fillRect({12, 39, 24, 3}, wxColour(60, 62, 68));
  return image;
}

std::unique_ptr<qelBitmap> thdBars() {
  auto image = badge(kIcon, kIcon, wxColour(90, 150, 210));
  qelSkinPainter p(*image);
  p.roundRect({7, 8, 34, 28}, 2.0f, kScreen);
  const int heights[] = {22, 12, 8, 5, 3, 2};
  // The bars stand on y 34 because each top is moved up by its own height; the tallest starts at
  // 12.
  for (int i = 0; i < 6; ++i) p.fillRect({10 + 5 * i, 34 - heights[i], 3, heights[i]}, kTrace);
  p.fillRect({12, 39, 24, 3}, wxColour(60, 62, 68));
  return image;
}

// A glass tube: bulb, glowing heater, electrodes; the pentode has its extra grids.
std::unique_ptr<qelBitmap> tube(bool pentode) {
  auto image = badge(kIcon, kIcon, pentode ? wxColour(200, 90, 60) : wxColour(220, 150, 60));
  qelSkinPainter p(*image);
  const wxColour glass(150, 170, 190);
  p.disc(24.0f, 15.0f, 10.0f, glass, 0.35f);
  p.fillRect({14, 15, 20, 19}, glass, 0.35f);
  p.ring(24.0f, 15.0f, 10.0f, 1.0f, kInk, 0.6f);
  p.segment(14.0f, 15.0f, 14.0f, 34.0f, 1.0f, kInk, 0.6f);
  p.segment(34.0f, 15.0f, 34.0f, 34.0f, 1.0f, kInk, 0.6f);
  p.fillRect({16, 34, 16, 4}, wxColour(40, 40, 44));
  p.fillRect({19, 12, 10, 2}, wxColour(170, 170, 176));  // plate
  // Grid rows lie 3 pixels apart from y 17 down. The pentode's three, at 17, 20 and 23, just clear
  // the heater glow, which starts at 24, so a fourth would run into it.
  const int grids = pentode ? 3 : 1;
  for (int g = 0; g < grids; ++g)
    for (int x = 18; x < 31; x += 3) p.fillRect({x, 17 + 3 * g, 1, 1}, kInk, 0.9f);
  p.disc(24.0f, 29.0f, 3.0f, wxColour(255, 130, 30), 0.9f);  // heater glow
  // A wider, fainter disc over the core makes the glow fall off towards the edge.
  p.disc(24.0f, 29.0f, 5.0f, wxColour(255, 120, 20), 0.25f);
  for (int x = 18; x <= 30; x += 4) p.segment(x, 38.0f, x, 42.0f, 1.0f, kSolder);
  return image;
}

std::unique_ptr<qelBitmap> filterIcon() {
  auto image = badge(kIcon, kIcon, wxColour(70, 160, 150));
  qelSkinPainter p(*image);
  float px = 0.0f, py = 0.0f;
  for (int i = 0; i <= 32; ++i) {
    const float x = 8.0f + i;
    const float d = (x - 24.0f) / 6.0f;
    // A bell curve centred on x 24: its peak is at y 16, and at the ends, 16 pixels out, it has
    // fallen to within a fraction of a pixel of the base at 30.
    const float y = 30.0f - 14.0f * std::exp(-d * d);
    if (i > 0) p.segment(px, py, x, y, 1.6f, P::accent());
    px = x;
    py = y;
  }
  p.fillRect({8, 34, 32, 1}, kInk, 0.5f);
  p.text("EQ", 24.0f, 37.0f, 5.0f, kInk, Align::Centre);
  return image;
}

std::unique_ptr<qelBitmap> tonestackIcon() {
  auto image = badge(kIcon, kIcon, wxColour(210, 180, 90));
  qelSkinPainter p(*image);
  for (int i = 0; i < 3; ++i) {
    const float cx = 12.0f + 12.0f * i;
    p.shadedDisc(cx, 20.0f, 5.0f, P::knobBody(), 0.6f);
    // The index adds one radian per knob, so the three pointers stand at about -60, -3 and 55
    // degrees. As y grows downwards, negative angles point up.
    p.segment(cx, 20.0f, cx + 3.0f * std::cos(-kPi / 3 + i), 20.0f + 3.0f * std::sin(-kPi / 3 + i), 1.0f,
              P::pointer());
  }
  p.text("BMT", 24.0f, 32.0f, 6.0f, kInk, Align::Centre);
  return image;
}

std::unique_ptr<qelBitmap> rectifierIcon() {
  auto image = badge(kIcon, kIcon, wxColour(200, 70, 50));
  qelSkinPainter p(*image);
  // The diode: a triangle pointing right onto a bar.
  rightTriangle(p, 16, 10, 14, 1.6f, kInk);
  p.fillRect({29, 10, 2, 14}, kInk);
  p.segment(8.0f, 17.0f, 16.0f, 17.0f, 1.2f, kInk);
  p.segment(31.0f, 17.0f, 40.0f, 17.0f, 1.2f, kInk);
  p.text("PSU", 24.0f, 31.0f, 6.0f, P::accent(), Align::Centre);
  return image;
}

std::unique_ptr<qelBitmap> transformerIcon() {
  auto image = badge(kIcon, kIcon, wxColour(150, 120, 200));
  qelSkinPainter p(*image);
  for (int i = 0; i < 4; ++i) {
    // Radius 3 at a spacing of 6 makes the turns touch, and the column fills y 9 to 33 like the
    // core bars.
    p.ring(16.0f, 12.0f + 6.0f * i, 3.0f, 1.2f, kCopper);
    p.ring(32.0f, 12.0f + 6.0f * i, 3.0f, 1.2f, kCopper);
  }
  p.fillRect({22, 9, 1, 24}, kInk);
  p.fillRect({25, 9, 1, 24}, kInk);
  p.text("OT", 24.0f, 36.0f, 5.0f, kInk, Align::Centre);
  return image;
}

std::unique_ptr<qelBitmap> nfbIcon() {
  auto image = badge(kIcon, kIcon, wxColour(90, 180, 90));
  qelSkinPainter p(*image);
  // An amplifier triangle with its output looped back to the input.
  rightTriangle(p, 18, 20, 16, 1.4f, kInk);
  // The triangle covers y 20 to 36, so its axis is at 28, and both the output wire and the
  // returning loop must use that height.
  p.segment(30.0f, 28.0f, 38.0f, 28.0f, 1.2f, kInk);
  p.segment(38.0f, 28.0f, 38.0f, 12.0f, 1.2f, P::accent());
  p.segment(38.0f, 12.0f, 11.0f, 12.0f, 1.2f, P::accent());
  p.segment(11.0f, 12.0f, 11.0f, 28.0f, 1.2f, P::accent());
  p.segment(11.0f, 28.0f, 18.0f, 28.0f, 1.2f, P::accent());
  // This head is written out at width 1.2 to match the loop, since arrowHead() has a fixed width
  // of 1.6.
  p.segment(15.0f, 25.0f, 18.0f, 28.0f, 1.2f, P::accent());
  p.segment(15.0f, 31.0f, 18.0f, 28.0f, 1.2f, P::accent());
  return image;
}

// (x, y) is the tip and both barbs run back to the left, so the head can point right but in no
// other direction.
void arrowHead(qelSkinPainter& p, float x, float y, float size, const wxColour& c) {
  p.segment(x - size, y - size, x, y, 1.6f, c);
  p.segment(x - size, y + size, x, y, 1.6f, c);
}

std::unique_ptr<qelBitmap> signalIcon() {
  auto image = badge(kIcon, kIcon, wxColour(70, 140, 210));
  qelSkinPainter p(*image);
  p.segment(8.0f, 16.0f, 24.0f, 16.0f, 1.6f, kInk);
  arrowHead(p, 24.0f, 16.0f, 4.0f, kInk);
  p.segment(24.0f, 28.0f, 40.0f, 28.0f, 1.6f, P::accent());
  arrowHead(p, 40.0f, 28.0f, 4.0f, P::accent());
  p.text("I/O", 24.0f, 34.0f, 5.0f, kInk, Align::Centre);
  return image;
}

std::unique_ptr<qelBitmap> dbIcon() {
  auto image = badge(kIcon, kIcon, wxColour(120, 200, 220));
  qelSkinPainter p(*image);
  p.text("DB", 24.0f, 14.0f, 12.0f, P::accent(), Align::Centre, 1.3f);
  return image;
}

// A cabinet front with n speaker cones (0: the bare box).
std::unique_ptr<qelBitmap> cabinet(int cones) {
  auto image = badge(kIcon, kIcon, wxColour(120, 100, 80));
  qelSkinPainter p(*image);
  p.roundRect({8, 8, 32, 30}, 2.0f, wxColour(48, 44, 40));
  for (int x = 9; x < 40; x += 2) p.fillRect({x, 9, 1, 28}, *wxBLACK, 0.25f);
  auto cone = [&](float cx, float cy, float r) {
    p.disc(cx, cy, r, wxColour(20, 20, 22));
    p.ring(cx, cy, r, 1.0f, wxColour(110, 110, 116));
    p.disc(cx, cy, r * 0.35f, wxColour(70, 70, 74));
  };
  // Counts other than 0, 1, 2 and 4 match no branch and leave a plain grille. The pair's centres
  // are 14 apart with radius 6.5, which keeps a pixel between the cones.
  if (cones == 1) cone(24.0f, 23.0f, 11.0f);
  if (cones == 2) {
    cone(17.0f, 23.0f, 6.5f);
    cone(31.0f, 23.0f, 6.5f);
  }
  // i % 2 picks the column and i / 2 the row, giving centres at 17 and 31 across and 16 and 30
  // down.
  if (cones == 4)
    for (int i = 0; i < 4; ++i) cone(17.0f + 14.0f * (i % 2), 16.0f + 14.0f * (i / 2), 6.0f);
  if (cones == 0) {
    p.segment(10.0f, 41.0f, 38.0f, 41.0f, 1.0f, kInk);
    p.segment(41.0f, 10.0f, 41.0f, 36.0f, 1.0f, kInk);
  }
  return image;
}

// A microphone: capsule and body, tinted by model; the number of the model underneath.
std::unique_ptr<qelBitmap> mike(int model) {
  auto image = badge(kIcon, kIcon, model < 0 ? wxColour(90, 90, 96) : wxColour(180, 180, 190));
  qelSkinPainter p(*image);
  // Models 0 to 19 give 0 to 0.95, a share within 0..1 for the mix. The divisor matches the count
  // of the loop in write(), so more models need a larger one. A negative model means no microphone
  // and gets a grey rim and a red stroke instead of a number.
  const float hue = model < 0 ? 0.0f : model / 20.0f;
  const wxColour body = qelSkinPainter::mix(wxColour(60, 62, 70), wxColour(150, 120, 70), hue);
  p.roundRect({19, 22, 10, 14}, 2.0f, body);
  p.shadedDisc(24.0f, 16.0f, 7.0f, wxColour(160, 164, 170), 0.5f);
  for (int y = 12; y < 21; y += 2) p.fillRect({19, y, 10, 1}, *wxBLACK, 0.3f);
  if (model < 0) {
    p.segment(10.0f, 36.0f, 38.0f, 8.0f, 2.2f, P::ledRed());
  } else {
    // The number shown counts from 1 while the file names count from 0, so tweak_mike_0.png shows
    // 1.
    p.text(std::to_string(model + 1), 24.0f, 38.0f, 5.0f, kInk, Align::Centre);
  }
  return image;
}

// A jack socket with its caption (IN, OUT).
std::unique_ptr<qelBitmap> socket(const char* caption) {
  auto image = badge(kIcon, kIcon, wxColour(110, 112, 120));
  qelSkinPainter p(*image);
  // The discs must go from large to small, as each covers the middle of the one before.
  p.disc(24.0f, 19.0f, 9.0f, kSolder);
  p.disc(24.0f, 19.0f, 6.0f, wxColour(30, 30, 32));
  p.disc(24.0f, 19.0f, 3.0f, *wxBLACK);
  p.text(caption, 24.0f, 33.0f, 6.0f, kInk, Align::Centre);
  return image;
}

std::unique_ptr<qelBitmap> noneMark() {
  auto image = std::make_unique<qelBitmap>(64, 48);
  qelSkinPainter p(*image);
  p.roundRect({2, 4, 60, 40}, 5.0f, wxColour(26, 28, 32), 0.85f);
  p.ring(32.0f, 24.0f, 12.0f, 2.0f, P::label(), 0.8f);
  // The slash reaches about 11.3 pixels from the centre, so its ends meet the ring of radius 12
  // without crossing it.
  p.segment(24.0f, 32.0f, 40.0f, 16.0f, 2.0f, P::label(), 0.8f);
  return image;
}

// The marks between stages: an arrow, a gain triangle, delay taps and a summing node.
std::unique_ptr<qelBitmap> arrowRight() {
  auto image = std::make_unique<qelBitmap>(32, 16);
  qelSkinPainter p(*image);
  // The shaft stops a pixel short of the tip at 29, where the two barbs meet and close it.
  p.segment(2.0f, 8.0f, 28.0f, 8.0f, 2.0f, kInk);
  arrowHead(p, 29.0f, 8.0f, 5.0f, kInk);
  return image;
}

std::unique_ptr<qelBitmap> gainMark() {
  auto image = std::make_unique<qelBitmap>(32, 32);
  qelSkinPainter p(*image);
  rightTriangle(p, 6, 4, 24, 1.7f, kInk, 0.9f);
  // The letter sits left of the triangle's middle, at x 13, where the shape is tall enough to hold
  // it.
  p.text("G", 13.0f, 13.0f, 6.0f, wxColour(26, 28, 32), Align::Centre, 1.2f);
  return image;
}

std::unique_ptr<qelBitmap> tapsMark() {
  auto image = std::make_unique<qelBitmap>(40, 32);
  qelSkinPainter p(*image);
  p.segment(2.0f, 26.0f, 38.0f, 26.0f, 1.5f, kInk);
  const int heights[] = {20, 15, 11, 8, 6, 4};
  // As in thdBars(), subtracting the height from the base line at 26 makes the taps stand on it.
  for (int i = 0; i < 6; ++i) p.fillRect({5 + 6 * i, 26 - heights[i], 2, heights[i]}, P::accent());
  return image;
}

std::unique_ptr<qelBitmap> addMark() {
  auto image = std::make_unique<qelBitmap>(32, 32);
  qelSkinPainter p(*image);
  p.disc(16.0f, 16.0f, 13.0f, wxColour(26, 28, 32));
  p.ring(16.0f, 16.0f, 13.0f, 2.0f, kInk);
  p.segment(9.0f, 16.0f, 23.0f, 16.0f, 2.0f, kInk);
  p.segment(16.0f, 9.0f, 16.0f, 23.0f, 2.0f, kInk);
  return image;
}

// The board: green solder mask, copper traces and pads, a silk-screen frame and the
// top row's rail for the measurement icons.
std::unique_ptr<qelBitmap> circuitBoard() {
  auto image = std::make_unique<qelBitmap>(kBoardWidth, kBoardHeight);
  qelSkinPainter p(*image);
  p.verticalGradient({0, 0, kBoardWidth, kBoardHeight}, wxColour(26, 92, 52), wxColour(14, 60, 34));
  for (int y = 0; y < kBoardHeight; ++y)
    for (int x = 0; x < kBoardWidth; ++x) p.blend(x, y, *wxBLACK, 0.08f * qelSkinPainter::noise(x, y, 29u));
  const wxColour trace = qelSkinPainter::mix(kCopper, wxColour(26, 92, 52), 0.55f);
  for (int i = 0; i < 22; ++i) {
    const float y = 90.0f + 13.0f * i;
    // Multiplying before the remainder scatters the traces while keeping the picture repeatable:
    // rows 0, 1 and 2 start at x 20, 237 and 113. As 7 and 11 share no factor, eleven rows pass
    // before a start repeats. The rightmost possible end is 604 and the lowest 381, so the traces
    // stay on the board.
    const float x0 = 20.0f + 31.0f * ((i * 7) % 11);
    const float x1 = x0 + 120.0f + 17.0f * ((i * 5) % 9);
    p.segment(x0, y, x1, y, 2.0f, trace, 0.7f);
    p.segment(x1, y, x1 + 18.0f, y + 18.0f, 2.0f, trace, 0.7f);
    // Pads come after the segments so that they cover the trace ends.
    p.disc(x0, y, 3.5f, kSolder, 0.8f);
    p.disc(x1 + 18.0f, y + 18.0f, 3.5f, kSolder, 0.8f);
  }
  for (int x = 30; x < kBoardWidth - 20; x += 60) {
    p.disc(static_cast<float>(x), 390.0f, 2.5f, kSolder, 0.7f);
    p.disc(static_cast<float>(x), 12.0f, 2.5f, kSolder, 0.7f);
  }
  // The measurement rail under the top row.
  p.roundRect({4, 12, kBoardWidth - 8, 56}, 6.0f, *wxBLACK, 0.25f);
  // Drawn after the rail so that the frame lies on top of everything laid down so far.
  p.bevel({2, 2, kBoardWidth - 4, kBoardHeight - 4}, 8.0f, wxColour(220, 220, 200), *wxBLACK, 0.5f);
  // The text ends at x 724, which leaves room for the corner screw that covers 733 to 743.
  p.text("SIGNAL PATH", kBoardWidth - 26.0f, kBoardHeight - 18.0f, 6.0f, wxColour(220, 220, 200), Align::Right);
  // The upper screws sit at y 80 instead of in the corners, because the rail takes up the space
  // down to 68.
  for (float cx : {12.0f, kBoardWidth - 12.0f})
    for (float cy : {80.0f, kBoardHeight - 12.0f}) p.screw(cx, cy, 5.0f, 0.7f);
  return image;
}

}  // namespace

void qelSkinTweakArt::write(qelSkinOutput& out) {
  // The board paints its whole area, so JPEG, which has no transparency, loses nothing. The other
  // drawings leave pixels around their shapes unpainted and go out as PNG.
  out.jpeg("circuitboard.jpg", *circuitBoard());
  // The curve starts at 0.95, settles to a plateau near 0.75 and falls to 0.25 at the right end.
  out.png("tweak_frequency_response.png",
          *screen([](float t) { return 0.75f - 0.5f * std::pow(t, 3.0f) + 0.2f * std::exp(-40.0f * t); },
                  wxColour(90, 150, 210)));
  out.png("tweak_thd_analysis.png", *thdBars());
  // Two full periods between 0.1 and 0.9; screen() samples 15 steps for each.
  out.png("tweak_oscilloscope.png",
          *screen([](float t) { return 0.5f + 0.4f * std::sin(2.0f * kPi * 2.0f * t); }, wxColour(90, 150, 210)));
  // The trace jumps from 0.1 to 0.4 at t 0.2 and then climbs towards 0.9, staying within the range
  // screen() expects.
  out.png("tweak_transient.png", *screen([](float t) { return t < 0.2f ? 0.1f : 0.9f - 0.5f * std::exp(-8.0f * (t - 0.2f)); },
                                         wxColour(90, 150, 210)));
  // Flat at 0.45, then a decaying swing that begins at 0.95. The phase advances about 1.33 radians
  // per sample, fewer than five points a cycle, so a much higher frequency would lose its shape.
  out.png("tweak_ir.png", *screen([](float t) {
    return 0.45f + (t < 0.1f ? 0.0f : 0.5f * std::exp(-6.0f * (t - 0.1f)) * std::cos(40.0f * (t - 0.1f)));
  }, wxColour(90, 150, 210)));
  out.png("tweak_rectifier.png", *rectifierIcon());
  out.png("tweak_transformer.png", *transformerIcon());
  out.png("tweak_nfb.png", *nfbIcon());
  out.png("tweak_signalio.png", *signalIcon());
  out.png("tweak_genfilter.png", *filterIcon());
  out.png("tweak_tonestack.png", *tonestackIcon());
  out.png("tweak_tube_v2.png", *tube(false));
  out.png("tweak_pentode.png", *tube(true));
  out.png("tweak_db.png", *dbIcon());
  out.png("tweak_cabinet_box.png", *cabinet(0));
  // The counts must be ones cabinet() has a branch for.
  for (int n : {1, 2, 4}) out.png("tweak_speakers_" + std::to_string(n) + ".png", *cabinet(n));
  for (int m = 0; m < 20; ++m) out.png("tweak_mike_" + std::to_string(m) + ".png", *mike(m));
  out.png("tweak_mike_none.png", *mike(-1));
  out.png("tweak_input.png", *socket("IN"));
  out.png("tweak_output.png", *socket("OUT"));
  out.png("tweak_none.png", *noneMark());
  out.png("tweak_arrow_right.png", *arrowRight());
  out.png("tweak_gain.png", *gainMark());
  out.png("tweak_taps.png", *tapsMark());
  out.png("tweak_add_2.png", *addMark());
}
