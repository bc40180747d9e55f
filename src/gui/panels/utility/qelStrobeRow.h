#pragma once

// One string of the six-string tuner, without its window: the strobe bars that drift
// with the string's deviation and glow with the clarity of its reading, and the cents
// read-out. Readings are bounded first, so the bars' phase, their colour and the
// read-out's number stay defined whatever the module reports.

#include <wx/colour.h>
#include <wx/string.h>

class qelBitmap;

class qelStrobeRow {
 public:
  static constexpr float kSpacing = 30.0f;   // pixels from one bar to the next
  static constexpr float kMaxCents = 1000.0f;

  // The phase after a tick with this deviation: one correction each way, then kept in -60 .. 0.
  static float nextOffset(float offset, float cents);
  // The bars' colour for a clarity: black at 0, (255, 66, 66) from about 33.4 on.
  static wxColour colourOf(float clarity);
  // "(-3)" for -3.7 cents; empty while the clarity is below about 8.33.
  static wxString readout(float cents, float clarity);

  // One tick: fades the display with background (when there is one), advances the phase
  // and draws the ten bars inside a 3-pixel border.
  void draw(qelBitmap& target, const qelBitmap* background, float cents, float clarity);
  float offset() const { return m_fOffset; }
  void setOffset(float offset) { m_fOffset = offset; }

 private:
  static float brightness(float clarity);
  float m_fOffset = 0.0f;  // phase of the bars in pixels, -60 .. 0
};
