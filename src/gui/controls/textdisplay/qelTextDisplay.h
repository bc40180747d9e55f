#pragma once

// A small text screen of up to eight rows in an 11-pixel font, between a background
// image that sets its size and a highlight image laid over everything. It has no
// value, gestures or tip, and keeps its own cached composition.

#include <wx/control.h>

#include <memory>

class qelBitmap;
class qelFontBunch;

class qelTextDisplay : public wxControl {
 public:
  static constexpr int kMaxRows = 8;

  qelTextDisplay();
  qelTextDisplay(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                 const wxString& name = wxControlNameStr);
  ~qelTextDisplay() override;

  void setType(int type);
  // Rows outside 0..7 are refused.
  bool setText(const wxString& text, int row);
  // Held to 1..8.
  void setRowCount(int rows);
  // Builds the cached composition when there is none; false without a background image.
  bool compose();

  std::unique_ptr<qelFontBunch> m_pFontBunch;
  std::unique_ptr<qelBitmap> m_pComposition;
  std::unique_ptr<qelBitmap> m_pBackground;
  std::unique_ptr<qelBitmap> m_pHighlight;
  wxSize m_clientSize;
  wxString m_rows[kMaxRows];
  qelBitmap** m_ppParentBackground = nullptr;  // the panel's background; not used for drawing
  wxString m_sImageFolder;
  int m_iType = -1;
  int m_iRowCount = 1;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnSize(wxSizeEvent& event);

  wxDECLARE_DYNAMIC_CLASS(qelTextDisplay);
  wxDECLARE_EVENT_TABLE();
};
