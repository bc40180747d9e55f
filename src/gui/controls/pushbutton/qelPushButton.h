#pragma once

// The two-state skinned button. Sticky by default (each press flips it); a momentary
// button goes on at a press and off at the release or after the release delay. Buttons
// with the same positive group under one parent exclude each other. Every press posts a
// button-clicked command to the parent; owners read m_bPressed themselves.

#include "gui/controls/qelControl.h"

#include <memory>

class qelPushButton : public qelControl {
 public:
  qelPushButton();
  qelPushButton(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxControlNameStr);
  ~qelPushButton() override;

  void setPressed(bool on, bool asClick);
  void bindState(bool* flag);
  void releaseGroupSiblings();
  // The off image with a soft shadow, and the same moved one pixel towards it for on.
  static void makeStatesFromOffImage(const qelBitmap& source, std::unique_ptr<qelBitmap>& on,
                                     std::unique_ptr<qelBitmap>& off);

  void OnPaintDC(wxDC& dc) override;
  void OnLostFocusControl(wxFocusEvent& event) override;
  void OnLDownControl(wxMouseEvent& event) override;
  void OnLUpControl(wxMouseEvent& event) override;
  void OnMotionControl(wxMouseEvent& event) override;
  void OnDoubleClickControl(wxMouseEvent& event) override;
  void OnLeaveControl(wxMouseEvent& event) override;
  void applyHslModifiers() override;
  bool loadBitmaps() override;
  bool freeBitmaps() override;
  bool OnDoComposeBitmap() override;
  void announceValue() override;

  std::unique_ptr<qelBitmap> m_pOnBitmap;   // shown while pressed
  std::unique_ptr<qelBitmap> m_pOffBitmap;  // shown while not pressed
  int m_iGroup = 0;                         // exclusive group; 1 and more form groups
  bool m_bPressed = false;
  bool m_bSticky = true;
  bool m_bHoveringSquare = false;
  bool m_bHoverSuppressed = false;  // the next paint skips the hover frame (focus was lost)
  bool* m_pbBound = nullptr;        // receives every new state, not owned

 protected:
  // Sets the state, writes it through and redraws (no event).
  void changeState(bool on);
  // Both images loaded and valid, or 1 x 1 transparent placeholders.
  bool usePlaceholdersUnlessLoaded();

 private:
  wxCommandEvent clickEvent() const;

  wxDECLARE_DYNAMIC_CLASS(qelPushButton);
};
