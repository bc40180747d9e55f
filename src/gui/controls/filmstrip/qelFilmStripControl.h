#pragma once

// The film-strip knob that most module panels use: square frames stacked from the
// lowest position at the top to the highest at the bottom, the two frames next to the
// value blended, over an optional decoration and a one-line label along the bottom
// (or top) edge.

#include "gui/controls/filmstrip/qelFilmStripBase.h"

class qelFilmStripControl : public qelFilmStripBase {
 public:
  qelFilmStripControl();
  qelFilmStripControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0,
                      const wxValidator& validator = wxDefaultValidator, const wxString& name = wxControlNameStr);
  ~qelFilmStripControl() override;

  void setLabel(const wxString& text);
  bool OnDoComposeBitmap() override;

  std::shared_ptr<qelBitmap> m_pLabelImage;  // the label over a copy of its background
  wxString m_sLabel;
  bool m_bLabelAtBottom = true;

 protected:
  void sizeFromImages() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelFilmStripControl);
};
