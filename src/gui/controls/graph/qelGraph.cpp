/*
 * Puts the plot model on screen by keeping a static layer and composing curves and markers over
 * it. The mouse handlers store the two corners of the zoom band in the model's drag members, which
 * OnPaintDC reads to draw the band and OnLUpControl hands to zoomTo. A change of size or zoom ends
 * in redraw, while OnDoComposeBitmap rebuilds the static layer only when it is gone or
 * m_bLayoutDirty is set.
 */
#include "gui/controls/graph/qelGraph.h"

#include "gui/controls/qelDottedFrame.h"
#include "gui/controls/qelSkinImage.h"
#include "gui/framework/qelPopupMenu.h"
#include "gui/skin/qelBitmap.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(qelGraph, qelControl);

wxBEGIN_EVENT_TABLE(qelGraph, qelControl)
  EVT_MENU(XRCID("IDS_ZOOM_OUT_FULL"), qelGraph::OnZoomOutFull)
  EVT_SIZE(qelGraph::OnSize)
wxEND_EVENT_TABLE()

qelGraph::qelGraph() { setDefaults(); }

qelGraph::qelGraph(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                   const wxValidator& validator, const wxString& name)
    : qelControl(parent, id, position, size, style | wxNO_BORDER, validator, name) {
  setDefaults();
}

qelGraph::~qelGraph() = default;

void qelGraph::setDefaults() {
  m_bDirty = true;
  m_bLayoutDirty = true;
}

void qelGraph::refresh(int mode) {
  if (mode == 0) return;
  redraw(mode == 1);
}

bool qelGraph::loadBitmaps() {
  // A loaded highlight ends the work here; while there is none, each call looks for the files
  // again, and the circle has its own check below.
  if (m_pHighlight) return false;
  const wxString folder = m_sSkinPath + "/";  // below the data folder
  const wxString highlight = qelSkinFilePath(folder + wxString::Format("graph_highlight_%d.jpg", m_iType));
  if (wxFileExists(highlight)) {
    if (std::unique_ptr<qelBitmap> loaded = qelLoadSkinImage(highlight)) {
      const wxSize size = GetSize();
      // A window without an area gives no size to scale to, so the picture keeps its own.
      if (size.x > 0 && size.y > 0) {
        wxImage image = loaded->toImage();
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
        m_pHighlight = std::make_unique<qelBitmap>(image);
      } else {
        m_pHighlight = std::move(loaded);
      }
      m_pHighlight->setAlpha(1.0f);
    }
  }
  const wxString circle = qelSkinFilePath(folder + wxString::Format("graph_circle_%d.jpg", m_iType));
  if (!m_pCircle && wxFileExists(circle)) m_pCircle = qelLoadSkinImage(circle);
  // The plot geometry follows the highlight's pixels, because graphWidth and graphHeight return
  // these members once they are positive.
  if (m_pHighlight) {
    m_iWidth = m_pHighlight->m_iWidth;
    m_iHeight = m_pHighlight->m_iHeight;
  }
  return true;
}

void qelGraph::drawStaticLayer() {
  // The skin comes first, so that a highlight it brings is there for the call below; without one
  // the pointer is null.
  loadSkin();
  qelGraphModel::drawStaticLayer(*m_pStaticLayer, m_pHighlight.get());
}

bool qelGraph::OnDoComposeBitmap() {
  if (!m_pStaticLayer || m_bLayoutDirty) {
    if (!m_pStaticLayer) m_pStaticLayer = std::make_unique<qelBitmap>(m_iWidth, m_iHeight);
    drawStaticLayer();
    m_bLayoutDirty = false;
  }
  composeCurvesAndMarkers(*m_pComposition, *m_pStaticLayer, m_pCircle.get());
  return true;
}

void qelGraph::OnSize(wxSizeEvent&) {
  const wxSize size = GetClientSize();
  m_iWidth = size.x;
  m_iHeight = size.y;
  // The layer has the old pixel size; without it the next composition allocates one of the new
  // size.
  m_pStaticLayer.reset();
  // The composition follows the new size at the next paint.
  m_pComposition.reset();
  dropPointCaches();
  redraw(true);
}

void qelGraph::OnPaintDC(wxDC& dc) {
  if (m_iDragX0 == m_iDragX1 || m_iDragY0 == m_iDragY1 || !m_pComposition) return;
  // Inverting pens do nothing on GTK 3: the band is drawn into a copy of the composition.
  qelBitmap banded(m_pComposition);
  const int left = std::min(m_iDragX0, m_iDragX1), top = std::min(m_iDragY0, m_iDragY1);
  qelInvertDottedFrame(banded, wxRect(left, top, std::max(m_iDragX0, m_iDragX1) - left,
                                      std::max(m_iDragY0, m_iDragY1) - top));
  dc.DrawBitmap(banded.toWxBitmap(), 0, 0, false);
}

void qelGraph::OnLDownControl(wxMouseEvent& event) {
  // Both corners start on the same point, so the band is empty until the pointer moves.
  m_iDragX0 = m_iDragX1 = event.GetX();
  m_iDragY0 = m_iDragY1 = event.GetY();
  Refresh();
}

void qelGraph::OnRDownControl(wxMouseEvent&) {
  auto* menu = new wxMenu;
  // The id is the one in the event table, which leads the choice to OnZoomOutFull.
  menu->Append(XRCID("IDS_ZOOM_OUT_FULL"), wxGetTranslation("Zoom out full"), wxString());
  qelPopupMenu::showPopupMenu(this, menu);
}

void qelGraph::OnLUpControl(wxMouseEvent&) {
  if (!m_bMouseDown || !zoomTo(m_iDragX0, m_iDragY0, m_iDragX1, m_iDragY1)) return;
  // Cleared only after zoomTo has used them; equal corners take the band off the next paint.
  m_iDragX0 = m_iDragX1 = m_iDragY0 = m_iDragY1 = 0;
  redraw(false);
}

void qelGraph::OnMotionControl(wxMouseEvent& event) {
  if (m_bMouseDown) {
    m_iDragX1 = event.GetX();
    m_iDragY1 = event.GetY();
    Refresh();
  }
  const wxString text = readoutText(event.GetX(), event.GetY());
  if (text.empty()) {
    setTipFormat(wxString(), false);
    closeValueTip();
  } else {
    setTipFormat(text, true);
  }
}

void qelGraph::OnZoomOutFull(wxCommandEvent&) {
  zoomOutFull();
  redraw(false);
}
