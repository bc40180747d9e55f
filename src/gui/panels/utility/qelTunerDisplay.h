#pragma once

// What the chromatic tuner's panel draws, without its window: the dial (scale ticks and
// a smoothed needle, the note name while the reading is steady and clear) and the strobe
// (a row of bars drifting with the deviation, the note name in large letters). The panel
// reads the module on its timer and hands the readings in; every frame is drawn into a
// display's composition bitmap over the fading previous one.
//
// Readings are bounded first: a note outside the table names nothing and counts as the
// nearest note, cents and clarity that are not finite count as 0, and the strobe's phase
// stays within one bar spacing whatever the reading.

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>

class qelBitmap;

class qelTunerDisplay {
 public:
  static constexpr float kFade = 0.75f;          // opacity of the background over the last frame
  static constexpr float kClear = 1.5f;          // clarity above which a reading is clear
  static constexpr float kStrobeSpacing = 60.0f; // pixels from one bar to the next
  static constexpr float kMaxCents = 1000.0f;    // a deviation is never shown larger

  // The note name of a table entry, asked only when it is shown.
  using NameSource = std::function<wxString(int32_t note)>;

  // Draws the scale ticks into the dial's background copy (once, at creation).
  static void drawScale(qelBitmap& dial);
  // The angle of a deviation on the dial, in radians (0 cents points up).
  static float angleOf(float cents);

  // Starts a tick with the module's readings.
  void begin(int32_t note, float cents, float clarity);
  // The dial's frame: fade, needle, name. The needle's opacity is returned.
  float drawDial(qelBitmap& target, const qelBitmap* background, const NameSource& name);
  // The strobe's frame: fade, name, bars. Advances the phase.
  void drawStrobe(qelBitmap& target, const qelBitmap* background, const NameSource& name);
  // Ends the tick: this tick's readings become the previous ones.
  void end();

  float change() const { return m_fChange; }
  float strobeOffset() const { return m_fStrobeOffset; }
  float needle() const { return m_fNeedle; }
  bool dialNameShown() const { return m_bDialName; }
  bool strobeNameShown() const { return m_bStrobeName; }
  wxColour strobeColour() const { return m_strobeColour; }
  // Sets the phase (tests start from a given one).
  void setStrobeOffset(float offset) { m_fStrobeOffset = offset; }
  // The phase after one step of motion: one correction each way, then kept in -120 .. 0.
  static float wrapStrobe(float offset);

 private:
  bool clearNow() const { return m_fClarity > kClear && m_fLastClarity > kClear && m_bNoteValid; }

  int32_t m_iNote = 0;           // this tick's note, kept to the table
  bool m_bNoteValid = false;     // the module named a note of the table
  float m_fCents = 0.0f;         // this tick's deviation
  float m_fClarity = 0.0f;       // this tick's clarity
  float m_fChange = 0.0f;        // movement since the previous tick, in cents
  int32_t m_iLastNote = -1;      // note of the previous tick
  float m_fLastCents = 0.0f;     // deviation of the previous tick
  float m_fLastClarity = 0.0f;   // clarity of the previous tick
  float m_fStrobeCents = 0.0f;   // deviation of the last clear reading
  float m_fStrobeClarity = 0.0f; // clarity of the last clear reading
  float m_fStrobeOffset = 0.0f;  // phase of the bars, -120 .. 0 pixels
  float m_fNeedle = 0.0f;        // smoothed needle, cents
  bool m_bDialName = false;
  bool m_bStrobeName = false;
  wxColour m_strobeColour{150, 70, 70};
};
