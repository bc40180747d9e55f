/*
 * Draws the skin's two-state buttons and writes each as an off and an on PNG. Plain buttons start
 * from key(), which paints the blank cap, and get a symbol, pictogram or label on top; the
 * perspective faces start from an empty bitmap instead. writePair() then names both files after a
 * stem and the type number. Index 0 of each states array is the released picture and index 1 the
 * pressed one, an order the loops and the writePair() calls share.
 */
#include "skin/qelSkinButtonArt.h"

#include <cmath>
#include <string>

#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"

using P = qelSkinPalette;
using Align = qelSkinPainter::Align;

namespace {

enum class Icon { Led, Tweak, Mono, Normalize, Load, Save, Plus, Up, Root };

// The symbol of a face button, centred at (cx, cy) for a button of side s.
void icon(qelSkinPainter& p, Icon kind, float cx, float cy, float s, bool on) {
  const wxColour ink = on ? P::accent() : P::label();
  // Offsets below are in sixteenths of the side: u is 1 for a 16-pixel button, 2.25 for 36 pixels
  // and 4 for the perspective faces, which pass 64.
  const float u = s / 16.0f;
  switch (kind) {
    case Icon::Led:
      p.disc(cx, cy, 4.5f * u, wxColour(10, 10, 10));
      p.shadedDisc(cx, cy, 3.6f * u, on ? P::ledRed() : wxColour(80, 20, 16), on ? 0.9f : 0.3f);
      if (on) p.disc(cx, cy, 5.5f * u, P::ledRed(), 0.25f);
      break;
    case Icon::Tweak:
      p.text("T", cx, cy - 3.5f * u, 7.0f * u, ink, Align::Centre, 1.2f);
      break;
    case Icon::Mono:
      p.text(on ? "S" : "M", cx, cy - 3.5f * u, 7.0f * u, on ? wxColour(110, 190, 255) : P::label(), Align::Centre,
             1.2f);
      break;
    case Icon::Normalize:
      p.text("N", cx, cy - 3.5f * u, 7.0f * u, ink, Align::Centre, 1.2f);
      break;
    case Icon::Load:
    case Icon::Save: {
      const bool load = kind == Icon::Load;
      p.segment(cx - 4.0f * u, cy + 4.5f * u, cx + 4.0f * u, cy + 4.5f * u, 1.4f * u, ink);
      // Load points up, away from the line, and save points down towards it. With cy = 8 and u = 1
      // the line is at 12.5; load runs from 10 up to 3.5 with its barbs starting at 6.5, save from
      // 3.5 down to 10 with its barbs starting at 7.
      const float tail = load ? cy + 2.0f * u : cy - 4.5f * u, head = load ? cy - 4.5f * u : cy + 2.0f * u;
      p.segment(cx, tail, cx, head, 1.4f * u, ink);
      const float back = load ? head + 3.0f * u : head - 3.0f * u;
      p.segment(cx - 3.0f * u, back, cx, head, 1.4f * u, ink);
      p.segment(cx + 3.0f * u, back, cx, head, 1.4f * u, ink);
      break;
    }
    case Icon::Plus:
      p.segment(cx - 4.5f * u, cy, cx + 4.5f * u, cy, 1.8f * u, ink);
      p.segment(cx, cy - 4.5f * u, cx, cy + 4.5f * u, 1.8f * u, ink);
      break;
    case Icon::Up:
      p.segment(cx, cy + 4.0f * u, cx, cy - 4.0f * u, 1.5f * u, ink);
      p.segment(cx - 3.5f * u, cy - 0.5f * u, cx, cy - 4.0f * u, 1.5f * u, ink);
      p.segment(cx + 3.5f * u, cy - 0.5f * u, cx, cy - 4.0f * u, 1.5f * u, ink);
      break;
    case Icon::Root:
      p.segment(cx - 4.5f * u, cy - 4.5f * u, cx + 4.5f * u, cy - 4.5f * u, 1.5f * u, ink);
      p.segment(cx, cy + 4.5f * u, cx, cy - 2.5f * u, 1.5f * u, ink);
      p.segment(cx - 3.5f * u, cy + 1.0f * u, cx, cy - 2.5f * u, 1.5f * u, ink);
      p.segment(cx + 3.5f * u, cy + 1.0f * u, cx, cy - 2.5f * u, 1.5f * u, ink);
      break;
  }
}

// A small square key; pressed keys sit a pixel lower and darker.
qelBitmap key(int w, int h, bool on) {
  qelBitmap image(w, h);
  qelSkinPainter p(image);
  // The released face is one row shorter, which leaves the dark base showing below it: on a
  // 16-pixel key the face covers 15 rows when released and 16 when pressed.
  const int depth = on ? 0 : 1;
  p.roundRect({0, 1, w, h - 1}, 2.5f, *wxBLACK, 0.8f);
  p.roundRect({0, 0, w, h - depth}, 2.5f, on ? wxColour(36, 38, 42) : P::buttonFace());
  p.bevel({0, 0, w, h - depth}, 2.5f, on ? wxColour(20, 20, 22) : P::edgeLight(), *wxBLACK, 0.7f);
  return image;
}

void writePair(qelSkinOutput& out, const char* stem, int type, const qelBitmap& off, const qelBitmap& on) {
  out.png(std::string(stem) + "_off_" + std::to_string(type) + ".png", off);
  out.png(std::string(stem) + "_on_" + std::to_string(type) + ".png", on);
}

void iconKey(qelSkinOutput& out, int type, int side, Icon kind) {
  qelBitmap states[2] = {key(side, side, false), key(side, side, true)};
  for (int on = 0; on < 2; ++on) {
    qelSkinPainter p(states[on]);
    // The symbol follows the middle of the face: with side 16 that is y = 7.5 for the 15-row
    // released face and 8 for the pressed one.
    icon(p, kind, side / 2.0f, side / 2.0f - (on ? 0.0f : 0.5f), static_cast<float>(side), on == 1);
  }
  writePair(out, "pushbutton", type, states[0], states[1]);
}

// The perspective face: the symbol alone at four times the button's size, over the shape strip.
void perspectiveFace(qelSkinOutput& out, int type, Icon kind) {
  // 72 is four times the 18-pixel grid, and the 64 passed to icon() is four times the 16-pixel
  // button. The released symbol sits 4 pixels higher, which is one pixel at button size.
  constexpr int kSide = 72;
  qelBitmap states[2] = {qelBitmap(kSide, kSide), qelBitmap(kSide, kSide)};
  for (int on = 0; on < 2; ++on) {
    qelSkinPainter p(states[on]);
    icon(p, kind, kSide / 2.0f, kSide / 2.0f - (on ? 0.0f : 4.0f), 64.0f, on == 1);
  }
  writePair(out, "perspectivebutton", type, states[0], states[1]);
}

// The module chooser's category buttons: a pictogram on a large key.
void categoryKey(qelSkinOutput& out, int type, int shape) {
  qelBitmap states[2] = {key(64, 64, false), key(64, 64, true)};
  for (int on = 0; on < 2; ++on) {
    qelSkinPainter p(states[on]);
    const wxColour ink = on ? P::accent() : P::label();
    // Shapes drawn with float coordinates rise half a pixel when released, while the casts to int
    // below drop the fraction and give a whole one: 14 - 0.5 becomes 13.
    const float y = on ? 0.0f : -0.5f;
    switch (shape) {
      case 0:  // a preamp valve
      case 1:  // two power valves
        for (int v = 0; v < (shape == 0 ? 1 : 2); ++v) {
          const float cx = shape == 0 ? 32.0f : 22.0f + 20.0f * v;
          p.roundRect({static_cast<int>(cx - 7), static_cast<int>(14 + y), 14, 30}, 7.0f, ink, 0.9f);
          p.roundRect({static_cast<int>(cx - 5), static_cast<int>(18 + y), 10, 22}, 5.0f, wxColour(255, 150, 40), on ? 0.9f : 0.3f);
          p.fillRect({static_cast<int>(cx - 8), static_cast<int>(44 + y), 16, 5}, ink);
        }
        break;
      case 2:  // a speaker
        p.ring(32.0f, 31.0f + y, 18.0f, 3.0f, ink);
        p.ring(32.0f, 31.0f + y, 10.0f, 2.0f, ink);
        p.disc(32.0f, 31.0f + y, 4.0f, ink);
        break;
      case 3:  // a stomp box
        p.roundRect({18, static_cast<int>(12 + y), 28, 40}, 3.0f, ink);
        p.disc(25.0f, 21.0f + y, 3.5f, wxColour(30, 30, 30));
        p.disc(39.0f, 21.0f + y, 3.5f, wxColour(30, 30, 30));
        p.disc(32.0f, 42.0f + y, 5.0f, wxColour(30, 30, 30));
        break;
      case 4:  // effects: waves
        // Three sine curves around y = 22, 32 and 42, built from one-pixel steps; each step ends
        // where the next begins, so the line has no gaps.
        for (int w = 0; w < 3; ++w)
          for (int x = 14; x < 50; ++x)
            p.segment(x, 22.0f + 10 * w + 4.0f * std::sin(x * 0.35f) + y, x + 1.0f,
                      22.0f + 10 * w + 4.0f * std::sin((x + 1) * 0.35f) + y, 2.0f, ink);
        break;
      case 5:  // tools: a meter
        p.ring(32.0f, 42.0f + y, 20.0f, 2.5f, ink);
        p.fillRect({10, static_cast<int>(43 + y), 44, 12}, on ? wxColour(36, 38, 42) : P::buttonFace());
        p.segment(32.0f, 42.0f + y, 44.0f, 26.0f + y, 2.5f, P::accent());
        break;
      // write() passes type - 8, so type 14 arrives here as shape 6. The five knobs run from x =
      // 19 to 45 along y = 25, the middle of the dark strip.
      default:  // an amp head
        p.roundRect({12, static_cast<int>(18 + y), 40, 28}, 3.0f, ink);
        p.fillRect({16, static_cast<int>(22 + y), 32, 6}, wxColour(30, 30, 30));
        for (int k = 0; k < 5; ++k) p.disc(19.0f + 6.5f * k, 25.0f + y, 1.8f, ink);
        break;
    }
  }
  writePair(out, "pushbutton", type, states[0], states[1]);
}

}  // namespace

void qelSkinButtonArt::textKey(qelSkinOutput& out, int type, int w, int h, const char* label, const wxColour& ink) {
  qelBitmap states[2] = {key(w, h, false), key(w, h, true)};
  for (int on = 0; on < 2; ++on) {
    qelSkinPainter p(states[on]);
    // On an 18-pixel key the text gets y = 6 when pressed and 5.5 when released, following the
    // face as the icons do.
    p.text(label, w / 2.0f, (h - 6.0f) / 2.0f - (on ? 0.0f : 0.5f), 6.0f, on ? P::accent() : ink, Align::Centre);
  }
  writePair(out, "pushbutton", type, states[0], states[1]);
}

void qelSkinButtonArt::write(qelSkinOutput& out) {
  // Module face buttons, plain style (16 x 16 on an 18-pixel grid).
  iconKey(out, 84, 16, Icon::Led);
  iconKey(out, 85, 16, Icon::Tweak);
  iconKey(out, 80, 16, Icon::Mono);
  iconKey(out, 95, 16, Icon::Normalize);
  iconKey(out, 81, 16, Icon::Load);
  iconKey(out, 82, 16, Icon::Save);
  // The same buttons in the perspective style.
  perspectiveFace(out, 1, Icon::Led);
  perspectiveFace(out, 6, Icon::Tweak);
  perspectiveFace(out, 7, Icon::Mono);
  // Type 95 serves both styles; the file stems differ, so neither picture overwrites the other.
  perspectiveFace(out, 95, Icon::Normalize);
  perspectiveFace(out, 8, Icon::Load);
  perspectiveFace(out, 9, Icon::Save);
  // The insert button on the first empty panel, and the file selector's buttons.
  iconKey(out, 192, 36, Icon::Plus);
  iconKey(out, 300, 22, Icon::Up);
  iconKey(out, 301, 22, Icon::Root);
  // The chain header: options in the real-time and the mix-down engine, and its text keys.
  textKey(out, 88, 48, 18, "OPTIONS", P::label());
  textKey(out, 96, 48, 18, "OPTIONS", wxColour(120, 200, 255));
  const char* const texts[] = {"SAVE", "NEW", "DELETE", "IMPORT", "EXPORT", "CLEAR", "HELP", "ABOUT", "NORM"};
  // The position in the list sets the type: SAVE is 200 and NORM is 208. Adding a label means
  // raising the bound of 9, and inserting one in the middle renumbers those after it.
  for (int i = 0; i < 9; ++i) textKey(out, 200 + i, 48, 18, texts[i], P::label());
  // The module chooser's categories: Preamps 8, Poweramps 9, Speakers 10, Stomp boxes 11,
  // Effects 12, Tools 13, Amps 14.
  for (int t = 8; t <= 14; ++t) categoryKey(out, t, t - 8);
}
