#include "gui/controls/textdisplay/qelTextDisplay.h"

#include "gui/controls/qelSkinImage.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelFontBunch.h"
#include "gui/skin/qelMemoryDC.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(qelTextDisplay, wxControl);

wxBEGIN_EVENT_TABLE(qelTextDisplay, wxControl)
  EVT_PAINT(qelTextDisplay::OnPaint)
  EVT_ERASE_BACKGROUND(qelTextDisplay::OnEraseBackground)
  EVT_SIZE(qelTextDisplay::OnSize)
wxEND_EVENT_TABLE()

qelTextDisplay::qelTextDisplay() : m_pFontBunch(std::make_unique<qelFontBunch>(wxString())) {
  m_rows[0] = "Welcome...";
}

qelTextDisplay::qelTextDisplay(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                               long style, const wxValidator& validator, const wxString& name)
    : qelTextDisplay() {
  wxControl::Create(parent, id, position, size, style | wxNO_BORDER, validator, name);
}

qelTextDisplay::~qelTextDisplay() = default;

void qelTextDisplay::setType(int type) {
  m_iType = type;
  wxString folder = m_sImageFolder.empty() ? wxString("resources/images") : m_sImageFolder;
  if (folder.EndsWith("/") || folder.EndsWith("\\")) folder.RemoveLast();
  folder += "/";  // below the data folder
  if (auto image = qelLoadSkinImage(qelSkinFilePath(folder + wxString::Format("textdisplay_highlight_%d.png", type))))
    m_pHighlight = std::move(image);
  if (auto image = qelLoadSkinImage(qelSkinFilePath(folder + wxString::Format("textdisplay_background_%d.png", type))))
    m_pBackground = std::move(image);
}

bool qelTextDisplay::setText(const wxString& text, int row) {
  if (row < 0 || row >= kMaxRows) return false;
  m_rows[row] = text;
  m_pComposition.reset();
  Refresh(true);
  return true;
}

void qelTextDisplay::setRowCount(int rows) { m_iRowCount = std::clamp(rows, 1, kMaxRows); }

wxSize qelTextDisplay::DoGetBestSize() const {
  if (m_pBackground) return wxSize(m_pBackground->m_iWidth, m_pBackground->m_iHeight);
  return GetSize();
}

bool qelTextDisplay::compose() {
  if (m_pComposition) return true;
  // Without a background there is no size to draw: the display shows nothing.
  if (!m_pBackground) return false;
  m_pComposition = std::make_unique<qelBitmap>(m_pBackground->m_iWidth, m_pBackground->m_iHeight);
  m_pComposition->pasteBitmap(m_pBackground.get(), 0, 0, m_pBackground->m_iWidth, m_pBackground->m_iHeight, 0, 0);
  {
    qelMemoryDC dc(m_pComposition.get());
    dc.SetFont(*m_pFontBunch->getFont(11, false));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int i = 0; i < m_iRowCount; ++i) dc.DrawText(m_rows[i], 5, 11 * i + 5);
  }
  m_pComposition->drawBitmap(m_pHighlight.get(), 0, 0, 1.0f);
  return true;
}

void qelTextDisplay::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  m_clientSize = GetClientSize();
  if (compose()) dc.DrawBitmap(m_pComposition->toWxBitmap(), 0, 0, false);
}

void qelTextDisplay::OnSize(wxSizeEvent& event) {
  m_clientSize = event.GetSize();
  m_pComposition.reset();
  event.Skip();
}
