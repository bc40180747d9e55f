#pragma once

// The rotary control: a fixed back plate, a body supplied at twice the control's size
// and turned with the value (with its shadow), a fixed overlay over the body, and a
// handle that travels on a circle blending between two looks. Vertical pointer travel,
// polled by a 10 ms timer, turns it, with optional inertia; Shift is ten times finer;
// integer stepping moves in whole steps; a double click glides back to the default.
// Every change goes to the parent as a scroll thumb-track event.

#include "gui/controls/qelControl.h"

#include <memory>

class qelKnob : public qelControl {
 public:
  static constexpr int kTimerId = 100;
  static constexpr int kNoStep = 268435455;

  qelKnob();
  qelKnob(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
          const wxString& name = wxControlNameStr);
  ~qelKnob() override;

  // The position the knob is drawn at (whole steps while stepping).
  float drawnPosition() const;

  void OnLDownControl(wxMouseEvent& event) override;
  void OnLUpControl(wxMouseEvent& event) override;
  void OnMotionControl(wxMouseEvent&) override {}
  void OnDoubleClickControl(wxMouseEvent& event) override;
  void applyHslModifiers() override;
  bool loadBitmaps() override;
  bool OnDoComposeBitmap() override;
  void announceValue() override;

  void OnTimer(wxTimerEvent& event);
  // One tick of the gesture, with the pointer's screen y and the Shift state.
  void stepMotion(int pointerY, bool shift);

  std::shared_ptr<qelBitmap> m_pBack;
  std::shared_ptr<qelBitmap> m_pRotate;  // the body, twice the control's size
  std::shared_ptr<qelBitmap> m_pOverlay;
  std::shared_ptr<qelBitmap> m_pRotateShadow;
  std::shared_ptr<qelBitmap> m_pHandleMin;
  std::shared_ptr<qelBitmap> m_pHandleMax;
  int m_iLastStep = kNoStep;  // the last whole step announced while stepping
  wxTimer m_timer;            // the motion timer, every 10 ms
  float m_fVelocity = 0.0f;   // change of the shaped position per tick
  bool m_bGlide = false;
  float m_fGlideTarget = 0.0f;
  int m_iLastX = 0;
  int m_iLastY = 0;

 protected:
  void postChange(float value);
  void resetKnob();
  // Reports missing images once per type, and never while painting.
  void reportMissingImages();

 private:
  wxDECLARE_DYNAMIC_CLASS(qelKnob);
  wxDECLARE_EVENT_TABLE();
};
