#pragma once

// The skinned label: one line of antialiased text over the panel background, shrunk to
// fit, optionally framed while the pointer is over it (or while it is a box's key that the
// keyboard is on), and optionally clickable: a
// press then posts a button-clicked command with an id of its own to the parent.

#include "gui/controls/qelControl.h"

class qelStaticText : public qelControl {
 public:
  // XRC ids are negative in this toolkit, so only this value means "not clickable".
  static constexpr int kNotClickable = -1;

  qelStaticText();
  qelStaticText(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxControlNameStr);
  ~qelStaticText() override;

  void setLabel(const wxString& text);
  void setAdditionalId(const wxString& name);
  void setAdditionalIdInt(int n);
  void setAutoFit(bool on) { m_bAutoFit = on; }
  // The first and last font heights tried on the doubled canvas for a control h high.
  static int firstFontHeight(int h, int topMargin) { return 2 * h - 2 * topMargin - 2; }
  static int lastFontHeight(int h, int topMargin) { return 2 * h - 2 * topMargin - 10; }

  void OnPaintDC(wxDC& dc) override;
  void OnLostFocusControl(wxFocusEvent& event) override;
  void OnLDownControl(wxMouseEvent& event) override;
  void OnMotionControl(wxMouseEvent& event) override;
  void OnLeaveControl(wxMouseEvent& event) override;
  bool OnDoComposeBitmap() override;

  wxString m_sText;
  int m_iAdditionalId = kNotClickable;  // id of the posted click
  bool m_bHoverHighlight = false;
  bool m_bKeyFocus = false;  // framed as under the pointer: the keyboard's key in a box
  bool m_bHoverSuppressed = false;
  bool m_bAutoFit = true;
  int m_iXOffset = 0;    // shift of centred text, in pixels of the doubled canvas
  int m_iTopMargin = 0;  // positions the text and reduces the font
  bool m_bLeftAligned = false;
  int m_iTextWidth = 0;  // width of the text as last drawn, in control pixels

 private:
  wxDECLARE_DYNAMIC_CLASS(qelStaticText);
};
