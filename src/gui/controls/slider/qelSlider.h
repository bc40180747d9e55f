#pragma once

// The linear fader: a thumb image travelling along a straight track, vertical by
// default or horizontal, with an optional label, which also switches on a value
// read-out. Dragging the thumb maps the pointer onto the value. A horizontal slider
// asks for the width its label and widest read-out need side by side.

#include "gui/controls/qelControl.h"

#include <memory>

class qelSlider : public qelControl {
 public:
  qelSlider();
  qelSlider(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
            const wxString& name = wxControlNameStr);
  ~qelSlider() override;

  void setVertical(bool vertical);
  void setLabel(const wxString& text) {
    m_sLabel = text;
    InvalidateBestSize();
  }
  void setValuePrintf(const wxString& text) {
    m_sValuePrintf = text;
    InvalidateBestSize();
  }
  // The width a horizontal slider's label and read-out (at either end of the range) take
  // above its track with their margins and a gap; 0 when it shows no texts there.
  int textsWidth() const;
  // A size given at creation is the least a layout keeps, but never less than the texts
  // need beside each other, nor, horizontal, less high than the label above the thumb.
  wxSize GetMinSize() const override;
  // The read-out is drawn only beside a label.
  bool showsValue() const { return !m_sLabel.empty(); }

  // Track geometry for the current size, images and label.
  void computeTrack();
  int travel() const;
  int thumbCenter(float s) const;
  wxRect thumbRect() const;
  float positionFromPointer(int a) const;
  // An image without any alpha becomes opaque; one with alpha is left as it is.
  static void solidifyAlphaIfMissing(qelBitmap& image);

  void OnLDownControl(wxMouseEvent& event) override;
  void OnLUpControl(wxMouseEvent&) override {}
  void OnMotionControl(wxMouseEvent& event) override;
  void applyHslModifiers() override;
  bool loadBitmaps() override;
  bool freeBitmaps() override;
  bool OnDoComposeBitmap() override;
  void announceValue() override;

  std::unique_ptr<qelBitmap> m_pTop;     // thumb at the top (vertical) or right (horizontal) end
  std::unique_ptr<qelBitmap> m_pBottom;  // thumb at the bottom or left end
  int m_iImageWidth = 0;
  int m_iImageHeight = 0;
  wxRect m_track;  // where the thumb travels; recomputed at every composition
  wxString m_sLabel;
  int m_iGrabOffset = 0;  // from the thumb centre to where it was pressed, along the axis
  bool m_bVertical = true;
  wxPoint m_pressPosition;

  static constexpr int kTextSize = 12;  // of a horizontal slider's label and read-out
  static constexpr int kTextGap = 8;    // the least room between them

 protected:
  wxSize DoGetBestSize() const override;

 private:
  // Draws a text at the first size of sizes whose width fits, else at the last.
  void drawFitted(const wxString& text, int maxWidth, int y);

  wxDECLARE_DYNAMIC_CLASS(qelSlider);
};
