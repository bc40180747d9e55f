#pragma once

// The learn countdown of the level meter panels, without its window. A press of the learn
// button starts 50 ticks; on the 1st to the 49th the level adjust is set to minus the
// input peak the module measured since the press (bounded to -32 .. 32 dB), and on the
// 50th the button pops out. A release, or a move of a level knob, stops it.
//
// A tick whose peak is no peak at all (the module's lowest float for silence, or a
// reading that is not finite) leaves the level adjust as it is: silence must not learn
// a 32 dB boost that would blast the next note.

class qelLevelLearn {
 public:
  static constexpr int kTicks = 50;
  static constexpr float kBound = 32.0f;

  enum class Tick {
    Idle,     // nothing to do
    Learn,    // a learn step: read the peak(s) and set the level adjust from them
    Release,  // the countdown has run out: release the button
  };

  // The learn button's click with its new pressed state; true when learning starts (the
  // panel then resets the module's peak).
  bool click(bool pressed);
  // A level-adjust knob moved, or the panel stops learning for another reason.
  void cancel() { m_iCountdown = -1; }
  // One timer tick.
  Tick tick();
  bool learning() const { return m_iCountdown > 0; }
  int countdown() const { return m_iCountdown; }

  // The level adjust learned from a peak in dB; false (adjust untouched) without a peak.
  static bool adjustFromPeak(float peakDb, float* adjust);

 private:
  int m_iCountdown = -1;  // ticks left; 0 ending, negative idle
};
