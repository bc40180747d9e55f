#include "gui/controls/statics/qelStaticText.h"

#include "gui/controls/qelDottedFrame.h"
#include "gui/input/qelInputState.h"
#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelFontBunch.h"
#include "gui/skin/qelMemoryDC.h"

#include <wx/xrc/xmlres.h>

wxIMPLEMENT_DYNAMIC_CLASS(qelStaticText, qelControl);

qelStaticText::qelStaticText() = default;

qelStaticText::qelStaticText(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                             const wxValidator& validator, const wxString& name)
    : qelControl(parent, id, position, size, style | wxNO_BORDER, validator, name) {}

qelStaticText::~qelStaticText() = default;

void qelStaticText::setLabel(const wxString& text) {
  m_sText = text;
  // No images mark this control loaded: the label does.
  m_bSkinLoaded = true;
  redraw(false);
}

void qelStaticText::setAdditionalId(const wxString& name) {
  if (!name.empty()) m_iAdditionalId = wxXmlResource::GetXRCID(name);
}

void qelStaticText::setAdditionalIdInt(int n) {
  if (m_iAdditionalId == kNotClickable) m_iAdditionalId = n > 0 ? n : kNotClickable;
}

bool qelStaticText::OnDoComposeBitmap() {
  const int w = m_iWidth;
  const int h = m_iHeight;
  std::unique_ptr<qelBitmap> snapshot;
  if (m_fOpacity != 1.0f) snapshot = std::make_unique<qelBitmap>(m_pComposition);
  qelBitmap doubled(2 * w, 2 * h);
  doubled.scaleUp2x(m_pComposition.get());
  {
    qelMemoryDC dc(&doubled);
    const int first = std::max(firstFontHeight(h, m_iTopMargin), 1);
    const int last = std::max(lastFontHeight(h, m_iTopMargin), 1);
    wxCoord tw = 0;
    wxCoord th = 0;
    for (int size = first; size >= last; --size) {
      dc.SetFont(*m_pFontBunch->getFont(size, false));
      dc.GetTextExtent(m_sText, &tw, &th);
      if (!m_bAutoFit || (th <= 2 * h && tw <= 2 * w)) break;
    }
    m_iTextWidth = tw / 2;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetForegroundColour());
    if (m_bLeftAligned)
      dc.DrawText(m_sText, 5, m_iTopMargin + 1);
    else
      dc.DrawText(m_sText, w - tw / 2 + m_iXOffset, m_iTopMargin + 1);
  }
  m_pComposition->scaleDown2x(&doubled);
  if (snapshot) m_pComposition->drawBitmap(snapshot.get(), 0, 0, 1.0f - m_fOpacity);
  m_pComposition->shiftHsl(m_fHue, m_fSaturation, m_fLightness, 1.0f);
  return true;
}

void qelStaticText::OnPaintDC(wxDC& dc) {
  const bool suppressed = m_bHoverSuppressed;
  m_bHoverSuppressed = false;
  if (!m_pComposition) return;
  const bool hovered = m_bHoverHighlight && !suppressed && IsThisEnabled() &&
                       qelInputState::get().pointerOver(*this, m_iWidth, m_iHeight);
  if (!hovered && !m_bKeyFocus) return;
  // Inverting pens do nothing on GTK 3: the frame is drawn into a copy of the composition.
  qelBitmap framed(m_pComposition);
  qelInvertDottedFrame(framed, wxRect(0, 0, m_bLeftAligned ? m_iTextWidth + 8 : m_iWidth, m_iHeight));
  dc.DrawBitmap(framed.toWxBitmap(), 0, 0, false);
}

void qelStaticText::OnMotionControl(wxMouseEvent&) {
  if (m_bHoverHighlight) Refresh(true);
}

void qelStaticText::OnLeaveControl(wxMouseEvent& event) { OnMotionControl(event); }

void qelStaticText::OnLostFocusControl(wxFocusEvent&) {
  if (!m_bHoverHighlight) return;
  m_bHoverSuppressed = true;
  Refresh(true);
}

void qelStaticText::OnLDownControl(wxMouseEvent&) {
  if (m_iAdditionalId == kNotClickable || !GetParent()) return;
  wxCommandEvent click(wxEVT_BUTTON, m_iAdditionalId);
  GetParent()->GetEventHandler()->AddPendingEvent(click);
}
