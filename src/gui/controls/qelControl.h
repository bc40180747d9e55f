#pragma once

// Base of the skinned controls: a window that draws itself from skin images over the
// background of its panel, keeps a value in a range (qelControlValue), turns mouse
// gestures into a press protocol with hooks for the subclasses, reports edit gestures
// to a listener, shows a value tip beside the pointer and offers MIDI learn on a right
// click.

#include "gui/controls/qelControlValue.h"

#include <wx/control.h>
#include <wx/event.h>
#include <wx/timer.h>

#include <memory>

class qelBitmap;
class qelControlCallback;
class qelFontBunch;

class qelControl : public wxControl, public qelControlValue {
 public:
  static constexpr int kReleaseTimerId = 436;
  static constexpr float kDisabledOpacity = 0.33f;

  qelControl();
  qelControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0,
             const wxValidator& validator = wxDefaultValidator, const wxString& name = wxControlNameStr);
  ~qelControl() override;

  // Hooks for the subclasses; the base does nothing (or what the comment says).
  virtual void invalidateCache() {}
  virtual void OnPaintDC(wxDC&) {}
  virtual void OnLostFocusControl(wxFocusEvent&) {}
  virtual void OnLDownControl(wxMouseEvent&) {}
  virtual void OnRDownControl(wxMouseEvent&) {}
  virtual void OnLUpControl(wxMouseEvent&) {}
  virtual void OnMotionControl(wxMouseEvent&) {}
  virtual void OnDoubleClickControl(wxMouseEvent&) {}
  virtual void OnLeaveControl(wxMouseEvent&) {}
  virtual bool OnMouseWheelControl(wxMouseEvent&) { return false; }
  // True: the base neither shows the MIDI learn menu nor passes the click on.
  virtual bool handlesRightClick() { return false; }
  virtual void applyHslModifiers() {}
  // Loads the skin images; true when the control can be composed.
  virtual bool loadBitmaps() { return false; }
  virtual bool freeBitmaps() { return true; }
  // Fills the composition with what lies under the control.
  virtual bool drawBackground();
  // Draws the control's state into the composition.
  virtual bool OnDoComposeBitmap() { return true; }
  // Sends the change notification a user change sends (MIDI learn finds the parameter by it).
  virtual void announceValue() {}

  bool Enable(bool enable = true) override;

  // Value (the model is in qelControlValue).
  void setValue(float x);
  void setValueAndDefault(float v);
  bool resetToDefault();
  void redraw(bool now);

  // Skin and composition.
  void setSkinPath(const wxString& path);
  void setType(int type);
  void loadSkin();
  void setHslModifiers(const wxString& text);
  void setBackgroundSource(qelBitmap** slot);
  // Walks up to an enclosing notebook and takes its theme background colour.
  void adoptNotebookBackground();
  // Rebuilds the composition when it is stale; true when a valid one exists afterwards.
  bool composeIfDirty();
  // Mixes a (weight t) and b (weight 1 - t) over the rectangle (x, y, w, h) of background,
  // clipped to all three bitmaps.
  static void composeMix(const std::shared_ptr<qelBitmap>& background, const std::shared_ptr<qelBitmap>& a,
                         const std::shared_ptr<qelBitmap>& b, int x, int y, int w, int h, float t, float opacity);

  // Press protocol, release timer, value tip and MIDI learn.
  void startReleaseTimer(int ms);
  void setTipFormat(const wxString& format, bool now);
  void showValueTip();
  static void closeValueTip();
  static qelControl* takeMenuControl();
  static void drawTextLines(wxDC& dc, const wxString& text, int x, int y, int lineHeight);
  // The value tip's text for the current value.
  wxString tipText() const;
  // The scroll thumb-track event a value change sends: the value truncated toward zero.
  wxScrollEvent thumbTrackEvent(float value);

  void OnLDown(wxMouseEvent& event);
  void OnLUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnLostFocus(wxFocusEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnTimerLButUp(wxTimerEvent& event);
  void OnRDown(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);

  wxString m_sSkinPath;                        // skin folder below the data directory
  std::unique_ptr<qelFontBunch> m_pFontBunch;  // fonts of the control's texts and its tip
  qelControlCallback* m_pCallback = nullptr;   // edit-gesture listener, not owned
  int m_iWidth = 0;                            // fixed size; 0: the next paint takes the window's
  int m_iHeight = 0;
  float m_fOpacity = 1.0f;  // of the current composition: 1, or 0.33 while disabled
  bool m_bDirty = true;     // the composition must be rebuilt at the next paint
  std::shared_ptr<qelBitmap> m_pComposition;
  std::shared_ptr<qelBitmap> m_pRelief;
  qelBitmap** m_ppBackground = nullptr;  // the panel's background slot, not owned
  wxString m_sUnit;                      // second argument of the value format
  wxString m_sValuePrintf;               // value format of the slider and the knob family
  float m_fPositionPercent = 50.0f;      // centre of the control in percent of the parent's width
  bool m_bReliefOn = false;
  float m_fReliefA = 0.0f;
  float m_fReliefB = 0.5f;
  int m_iType = -1;  // skin variant; below 0: no skin
  std::unique_ptr<wxTimer> m_pReleaseTimer;
  wxPoint m_prevMouse;  // pointer at the previous motion, client coordinates
  wxPoint m_curMouse;   // last known pointer, client coordinates
  bool m_bMouseDown = false;
  bool m_bMoved = true;        // moved since the last composition (the film strips read it)
  int m_iReleaseDelay = 500;   // ms, for the momentary push button
  bool m_bCaptureMouse = true;
  float m_fHue = 0.0f;
  float m_fSaturation = 0.0f;
  float m_fLightness = 0.0f;
  bool m_bHslPending = false;  // set only while setHslModifiers runs
  bool m_bSkinLoaded = false;  // loadBitmaps has succeeded once
  wxString m_sToolTip;         // value tip format; empty: no tip
  bool m_bMidiLearnOffered = false;
  bool m_bMidiAware = false;
  float m_fMovementWeight = 0.0f;
  bool m_bComposing = false;  // a paint is composing: loads must not open message boxes

 protected:
  void reset();
  // The part of the panel background under the control into target; false without one.
  bool copyPanelBackground(qelBitmap& target);
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void buildRelief();
  void applyRelief();
  void closeTipIfOutside();
  // The control whose MIDI learn menu was opened last.
  static qelControl*& menuControl();

  wxDECLARE_DYNAMIC_CLASS(qelControl);
  wxDECLARE_EVENT_TABLE();
};
