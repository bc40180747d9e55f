#include "skin/qelSkinControlArt.h"

#include <cmath>
#include <string>

#include "skin/qelSkinButtonArt.h"
#include "skin/qelSkinPainter.h"
#include "skin/qelSkinPalette.h"

using P = qelSkinPalette;
using Align = qelSkinPainter::Align;

namespace {

constexpr float kPi = 3.14159265f;
// The knob's travel: from the lower left (bottom of the range) clockwise to the lower right.
constexpr float kStartAngle = 3.926875f;
constexpr float kTravel = 4.7122498f;

std::string name(const char* stem, int type, const char* tail = "") {
  return std::string(stem) + std::to_string(type) + tail + ".png";
}

// Screen direction of a knob angle (mathematical angle, y up).
float dirX(float a) { return std::cos(a); }
float dirY(float a) { return -std::sin(a); }

// A scale of ticks around a knob of diameter d centred in a w x w picture.
void scaleTicks(qelSkinPainter& p, float c, float inner, float outer, int ticks, const wxColour& colour) {
  for (int i = 0; i < ticks; ++i) {
    const float a = kStartAngle - kTravel * i / (ticks - 1);
    const bool major = i == 0 || i == ticks - 1 || i == (ticks - 1) / 2;
    const float r0 = major ? inner - 1.0f : inner;
    p.segment(c + r0 * dirX(a), c + r0 * dirY(a), c + outer * dirX(a), c + outer * dirY(a), major ? 1.6f : 1.1f,
              colour, major ? 1.0f : 0.75f);
  }
}

// A knob body drawn at scale s (1 for the film strip frames, 2 for the rotating body),
// its pointer at the angle a.
void knobBody(qelSkinPainter& p, float c, float r, float a, const wxColour& cap, bool skirt) {
  if (skirt) {
    p.disc(c, c, r, wxColour(18, 18, 20));
    for (int i = 0; i < 36; ++i) {  // knurled edge of the skirt
      const float t = a + 2.0f * kPi * i / 36;
      p.segment(c + (r - 1.0f) * dirX(t), c + (r - 1.0f) * dirY(t), c + (r * 0.82f) * dirX(t),
                c + (r * 0.82f) * dirY(t), std::max(1.0f, r * 0.03f), wxColour(52, 52, 56), 0.9f);
    }
    p.shadedDisc(c, c, r * 0.74f, cap, 0.55f);
  } else {
    p.shadedDisc(c, c, r, cap, 0.55f);
  }
  const float inner = skirt ? r * 0.2f : r * 0.25f;
  p.segment(c + inner * dirX(a), c + inner * dirY(a), c + (r - r * 0.1f) * dirX(a), c + (r - r * 0.1f) * dirY(a),
            std::max(1.5f, r * 0.11f), P::pointer());
}

struct KnobType {
  int type;
  int size;
  bool skirt;
  wxColour cap;
};

constexpr int kFrames = 61;

}  // namespace

void qelSkinControlArt::writeKnobs(qelSkinOutput& out) {
  const KnobType knobs[] = {{1, 48, true, wxColour(40, 40, 44)},
                            {2, 32, false, wxColour(44, 44, 48)},
                            {3, 64, true, wxColour(38, 38, 42)},
                            {4, 40, false, wxColour(150, 30, 26)}};
  for (const KnobType& k : knobs) {
    const float w = static_cast<float>(k.size), c = w / 2.0f;
    qelBitmap back(k.size, k.size);
    {
      qelSkinPainter p(back);
      scaleTicks(p, c, c - 4.0f, c - 1.0f, 11, P::label());
      p.disc(c, c + 1.0f, c - 5.0f, *wxBLACK, 0.5f);
    }
    out.png(name("knob_back_", k.type), back);
    qelBitmap body(2 * k.size, 2 * k.size);
    {
      qelSkinPainter p(body);
      knobBody(p, w, w - 11.0f, kStartAngle, k.cap, k.skirt);
    }
    out.png(name("knob_rotate_", k.type), body);
    qelBitmap overlay(k.size, k.size);
    {
      // A soft light from the upper left that stays put while the body turns.
      qelSkinPainter p(overlay);
      p.disc(c - c * 0.25f, c - c * 0.3f, c * 0.35f, *wxWHITE, 0.08f);
    }
    out.png(name("knob_overlay_", k.type), overlay);
    qelBitmap shadow(k.size, k.size);
    {
      qelSkinPainter p(shadow);
      p.disc(c, c, c - 5.0f, *wxBLACK, 0.45f);
    }
    out.png(name("knob_rotateshadow_", k.type), shadow);
  }
}

void qelSkinControlArt::writeFilmStrips(qelSkinOutput& out) {
  // Rotary strips: each frame a knob turned a little further, the scale behind it a
  // separate decoration that the control darkens with its depth effect.
  const KnobType strips[] = {{30, 44, true, wxColour(46, 46, 50)},
                             {31, 30, false, wxColour(46, 46, 50)},
                             {34, 32, false, wxColour(120, 36, 30)}};
  for (const KnobType& s : strips) {
    qelBitmap strip(s.size, s.size * kFrames);
    const float c = s.size / 2.0f;
    for (int f = 0; f < kFrames; ++f) {
      qelBitmap frame(s.size, s.size);
      qelSkinPainter p(frame);
      p.disc(c + 1.0f, c + 2.0f, c - 5.0f, *wxBLACK, 0.45f);
      knobBody(p, c, c - 5.5f, kStartAngle - kTravel * f / (kFrames - 1), s.cap, s.skirt);
      strip.drawBitmap(&frame, 0, f * s.size, 1.0f);
    }
    out.png(name("filmstrip_", s.type), strip);
    qelBitmap decoration(s.size, s.size);
    qelSkinPainter d(decoration);
    scaleTicks(d, c, c - 3.5f, c - 1.0f, 11, P::label());
    // Type 30 carries the decade's scale; the others have their own size.
    out.png(s.type == 30 ? std::string("filmstrip_3x_b.png") : name("filmstrip_", s.type, "_b"), decoration);
  }
  // Amp knobs (types 50 and 51) with the numbered scale of their decade, 0 to 10.
  constexpr int kAmp = 56;
  const float ac = kAmp / 2.0f;
  for (int variant = 0; variant < 2; ++variant) {
    qelBitmap strip(kAmp, kAmp * kFrames);
    for (int f = 0; f < kFrames; ++f) {
      qelBitmap frame(kAmp, kAmp);
      qelSkinPainter p(frame);
      const float a = kStartAngle - kTravel * f / (kFrames - 1);
      const float dx = dirX(a), dy = dirY(a);
      if (variant == 0) {
        // A pointer knob: a round hub with a tapering beak.
        p.disc(ac + 1.0f, ac + 2.0f, 13.0f, *wxBLACK, 0.45f);
        p.segment(ac - 7.0f * dx, ac - 7.0f * dy, ac + 10.0f * dx, ac + 10.0f * dy, 12.0f, wxColour(24, 24, 26));
        p.segment(ac + 8.0f * dx, ac + 8.0f * dy, ac + 15.0f * dx, ac + 15.0f * dy, 6.0f, wxColour(24, 24, 26));
        p.shadedDisc(ac, ac, 9.5f, wxColour(40, 40, 44), 0.5f);
        p.segment(ac + 3.0f * dx, ac + 3.0f * dy, ac + 16.0f * dx, ac + 16.0f * dy, 1.8f, P::pointer());
      } else {
        // A cream top-hat knob with a dark line.
        p.disc(ac + 1.0f, ac + 2.0f, 14.0f, *wxBLACK, 0.45f);
        p.shadedDisc(ac, ac, 14.0f, wxColour(200, 190, 160), 0.45f);
        p.ring(ac, ac, 10.0f, 1.0f, wxColour(150, 140, 115), 0.8f);
        p.segment(ac + 4.0f * dx, ac + 4.0f * dy, ac + 13.0f * dx, ac + 13.0f * dy, 2.2f, wxColour(30, 28, 24));
      }
      strip.drawBitmap(&frame, 0, f * kAmp, 1.0f);
    }
    out.png(name("filmstrip_", 50 + variant), strip);
  }
  qelBitmap numbers(kAmp, kAmp);
  {
    qelSkinPainter p(numbers);
    scaleTicks(p, ac, 17.5f, 19.5f, 21, P::label());
    for (int n = 0; n <= 10; n += 2) {
      const float a = kStartAngle - kTravel * n / 10.0f;
      const std::string digits = std::to_string(n);
      p.text(digits, ac + 24.0f * dirX(a), ac + 24.0f * dirY(a) - 2.5f, 5.0f, P::label(), Align::Centre, 1.1f);
    }
  }
  out.png("filmstrip_5x_b.png", numbers);
  // A toggle switch in two positions (types 40 to 49 are switches): lever down, lever up.
  qelBitmap toggle(28, 56);
  for (int f = 0; f < 2; ++f) {
    qelBitmap frame(28, 28);
    qelSkinPainter p(frame);
    p.disc(14.0f, 14.0f, 9.0f, wxColour(90, 92, 98));
    p.ring(14.0f, 14.0f, 9.0f, 1.5f, wxColour(30, 30, 34));
    p.disc(14.0f, 14.0f, 5.0f, wxColour(40, 40, 44));
    const float tip = f == 0 ? 25.0f : 3.0f;
    p.segment(14.0f, 14.0f, 14.0f, tip, 5.0f, wxColour(210, 212, 218));
    p.disc(14.0f, tip, 3.2f, wxColour(235, 236, 240));
    toggle.drawBitmap(&frame, 0, f * 28, 1.0f);
  }
  out.png("filmstrip_40.png", toggle);
  // The perspective face buttons' body, seen from the left, the middle and the right
  // of the column: released frames first, then pressed ones.
  constexpr int kSide = 18, kViews = 5;
  qelBitmap shapes(kSide, kSide * kViews * 2);
  for (int pressed = 0; pressed < 2; ++pressed)
    for (int v = 0; v < kViews; ++v) {
      qelBitmap frame(kSide, kSide);
      qelSkinPainter p(frame);
      const float lean = (v - (kViews - 1) / 2.0f) * 0.8f;
      const int depth = pressed ? 1 : 3;
      p.roundRect({1 + static_cast<int>(lean > 0 ? 0 : -lean), 1 + depth, 16 - static_cast<int>(std::fabs(lean)),
                   16 - depth}, 3.0f, wxColour(8, 8, 10));
      p.roundRect({1, 1, 16, 16 - depth}, 3.0f, pressed ? wxColour(40, 42, 46) : P::buttonFace());
      p.bevel({1, 1, 16, 16 - depth}, 3.0f, P::edgeLight(), *wxBLACK, 0.7f);
      shapes.drawBitmap(&frame, 0, (pressed * kViews + v) * kSide, 1.0f);
    }
  out.png("filmstrip_100.png", shapes);
}

void qelSkinControlArt::writeSliders(qelSkinOutput& out) {
  // A small fader cap; the top picture shows at the top (or right end) of the range, the bottom one at the
  // bottom (or left end), the control crossfades between them. Type 1 serves the program's own sliders,
  // type 2 the plug-in host's editor for plug-ins without their own, whose sliders are 16 high: its
  // horizontal cap fills that height. A labelled slider there starts its track below the 12-pixel label
  // line, so only the cap's top shows: the grip line starts at the cap's top edge, so that part still reads
  // as the thumb.
  for (int type = 1; type <= 2; ++type)
    for (int vertical = 0; vertical < 2; ++vertical) {
      const int w = vertical ? 20 : 10, h = vertical ? 10 : 16;
      for (int top = 0; top < 2; ++top) {
        qelBitmap cap(w, h);
        qelSkinPainter p(cap);
        p.roundRect({0, 0, w, h}, 2.0f, wxColour(190, 192, 198));
        p.bevel({0, 0, w, h}, 2.0f, *wxWHITE, wxColour(60, 60, 64), 0.8f);
        const wxColour grip = top ? P::accent() : wxColour(30, 30, 30);
        if (vertical)
          p.fillRect({2, h / 2, w - 4, 1}, grip);
        else if (type == 1)
          p.fillRect({w / 2, 2, 1, h - 4}, grip);
        else
          p.fillRect({w / 2 - 1, 1, 2, h - 2}, grip);
        out.png("slider_" + std::to_string(type) + (vertical ? "" : "_h") + (top ? "_top.png" : "_bottom.png"), cap);
      }
    }
}

void qelSkinControlArt::writeMeters(qelSkinOutput& out) {
  // Type 1: a vertical LED bar of 16 segments. A vertical bar fills from the bottom with the
  // "min" picture, so that one holds the lit segments and "max" the dark ones.
  constexpr int kW = 8, kH = 64, kSegments = 16;
  for (int lit = 0; lit < 2; ++lit) {
    qelBitmap bar(kW, kH);
    qelSkinPainter p(bar);
    p.fillRect({0, 0, kW, kH}, wxColour(6, 6, 8));
    for (int s = 0; s < kSegments; ++s) {
      const int y = kH - (s + 1) * 4;
      const wxColour led = s >= 14 ? P::ledRed() : s >= 11 ? P::ledAmber() : P::ledGreen();
      p.fillRect({1, y + 1, kW - 2, 3}, lit ? led : qelSkinPainter::scale(led, 0.18f));
    }
    out.png(name(lit ? "progress_min_" : "progress_max_", 1), bar);
  }
  // Types 2 and 3: round lamps, red and green; a square picture blends between off (min) and lit (max).
  const wxColour lamps[] = {P::ledRed(), P::ledGreen(), P::ledAmber()};
  for (int t = 0; t < 3; ++t)
    for (int lit = 0; lit < 2; ++lit) {
      qelBitmap lamp(14, 14);
      qelSkinPainter p(lamp);
      p.disc(7.0f, 7.0f, 6.5f, wxColour(10, 10, 12));
      p.shadedDisc(7.0f, 7.0f, 5.0f, lit ? lamps[t] : qelSkinPainter::scale(lamps[t], 0.25f), lit ? 0.9f : 0.3f);
      if (lit) p.disc(7.0f, 7.0f, 6.5f, lamps[t], 0.25f);
      out.png(name(lit ? "progress_max_" : "progress_min_", 2 + t), lamp);
    }
  // Type 5: a horizontal bar for values such as a tuner's deviation.
  for (int lit = 0; lit < 2; ++lit) {
    qelBitmap bar(120, 8);
    qelSkinPainter p(bar);
    p.fillRect({0, 0, 120, 8}, wxColour(6, 6, 8));
    for (int s = 0; s < 30; ++s)
      p.fillRect({s * 4 + 1, 1, 3, 6}, lit ? P::ledGreen() : qelSkinPainter::scale(P::ledGreen(), 0.18f));
    out.png(name(lit ? "progress_max_" : "progress_min_", 5), bar);
  }
}

void qelSkinControlArt::writeDisplays(qelSkinOutput& out) {
  // Text display type 1: an amber-on-black read-out.
  qelBitmap background(240, 40);
  {
    qelSkinPainter p(background);
    p.roundRect({0, 0, 240, 40}, 3.0f, wxColour(12, 10, 6));
    p.bevel({0, 0, 240, 40}, 3.0f, *wxBLACK, P::edgeLight(), 0.8f);
  }
  out.png("textdisplay_background_1.png", background);
  qelBitmap highlight(240, 14);
  qelSkinPainter(highlight).fillRect({0, 0, 240, 14}, P::accent(), 0.35f);
  out.png("textdisplay_highlight_1.png", highlight);
  // Drop-down type 1: a gloss over the face and the arrows of its three buttons.
  qelBitmap overlay(64, 16);
  qelSkinPainter(overlay).verticalGradient({0, 0, 64, 8}, wxColour(255, 255, 255, 40), wxColour(255, 255, 255, 6));
  out.png("graph_overlay_1.png", overlay);
  const struct {
    const char* file;
    bool up;
    bool wide;
  } arrows[] = {{"graph_icon_1.png", false, true}, {"graph_icon_1b.png", true, false}, {"graph_icon_1c.png", false, false}};
  for (const auto& a : arrows) {
    const int w = a.wide ? 10 : 8, h = a.wide ? 6 : 4;
    qelBitmap icon(w, h);
    qelSkinPainter p(icon);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float t = a.up ? (h - 1 - y + 0.5f) / h : (y + 0.5f) / h;
        if (std::fabs(x + 0.5f - w / 2.0f) <= (1.0f - t) * w / 2.0f + 0.5f) p.blend(x, y, P::label(), 1.0f);
      }
    out.png(a.file, icon);
  }
  // Graph type 1: the plot's glass (stretched to the graph's size) and the circle on the curve.
  qelBitmap glass(256, 128);
  {
    qelSkinPainter p(glass);
    p.verticalGradient({0, 0, 256, 128}, wxColour(16, 24, 22), wxColour(6, 10, 9));
    p.fillRect({0, 0, 256, 1}, *wxBLACK);
    p.fillRect({0, 127, 256, 1}, wxColour(60, 66, 64));
  }
  out.jpeg("graph_highlight_1.jpg", glass);
  qelBitmap circle(12, 12);
  {
    qelSkinPainter p(circle);
    p.fillRect({0, 0, 12, 12}, *wxBLACK);
    p.ring(6.0f, 6.0f, 4.0f, 1.8f, P::accent());
  }
  out.jpeg("graph_circle_1.jpg", circle);
}

void qelSkinControlArt::write(qelSkinOutput& out) {
  writeKnobs(out);
  writeFilmStrips(out);
  writeSliders(out);
  writeMeters(out);
  writeDisplays(out);
  qelSkinButtonArt::write(out);
}
