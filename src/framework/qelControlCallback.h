#pragma once

// The listener a skinned control reports its edit gestures to. The engine's
// implementation turns press and release into host automation gestures.

class qelControlCallback {
 public:
  virtual ~qelControlCallback() = default;
  virtual void OnControlMouseDown() = 0;
  virtual void OnControlMouseUp() = 0;
  virtual void OnControlMotion() = 0;
};
