#pragma once

// The second film-strip knob: two labels, one along the top and one along the bottom
// edge, each with its own offset; a valid decoration image sets the control's size and
// the frame height, so frames need not be square.

#include "gui/controls/filmstrip/qelFilmStripBase.h"

class qelFilmStripControl2 : public qelFilmStripBase {
 public:
  qelFilmStripControl2();
  qelFilmStripControl2(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxValidator& validator = wxDefaultValidator, const wxString& name = wxControlNameStr);
  ~qelFilmStripControl2() override;

  void setTopLabel(const wxString& text);
  void setBottomLabel(const wxString& text);
  // Limited to 0..1; NaN gives 1.
  void setColorDepthEffect(float value);
  bool OnDoComposeBitmap() override;

  std::shared_ptr<qelBitmap> m_pTopLabelImage;
  std::shared_ptr<qelBitmap> m_pBottomLabelImage;
  wxString m_sTopLabel;
  wxString m_sBottomLabel;
  int m_iTopLabelOffsetY = 0;     // first row of the top label strip
  int m_iBottomLabelOffsetY = 0;  // added to the bottom label strip's place

 protected:
  void sizeFromImages() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelFilmStripControl2);
};
