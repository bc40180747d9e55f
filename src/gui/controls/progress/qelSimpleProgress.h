#pragma once

// A display-only bar drawn from two skin images of one size, the look at the bottom
// and at the top of the range. A square image blends as a whole; a taller one splits
// at a row that follows the value, a wider one at a column; the boundary line is
// blended by the fractional part of its position.

#include "gui/controls/qelControl.h"

#include <memory>

class qelSimpleProgress : public qelControl {
 public:
  // Where a bar of length L splits at position q: whole lines U and the fraction f of line U - 1.
  struct Split {
    int whole = 0;
    float fraction = 0.0f;
  };

  qelSimpleProgress();
  qelSimpleProgress(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0,
                    const wxValidator& validator = wxDefaultValidator, const wxString& name = wxControlNameStr);
  ~qelSimpleProgress() override;

  static Split split(float q, int length);
  // The bar's position 0..1, log-shaped.
  float barPosition() const;

  bool loadBitmaps() override;
  bool OnDoComposeBitmap() override;

  std::unique_ptr<qelBitmap> m_pMinImage;
  std::unique_ptr<qelBitmap> m_pMaxImage;
  int m_iImageWidth = 0;
  int m_iImageHeight = 0;
  int m_iLength = 1;         // the image height when vertical, else its width
  bool m_bVertical = false;  // taller than wide
  bool m_bSquare = false;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelSimpleProgress);
};
