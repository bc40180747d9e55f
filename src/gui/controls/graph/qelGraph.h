#pragma once

// The skinned plot control: the curves, axes and markers of qelGraphModel drawn over
// an optional skin highlight, with a cursor read-out in the value tip, rubber-band
// zoom with the left button and a "Zoom out full" menu on the right.

#include "gui/controls/graph/qelGraphModel.h"
#include "gui/controls/qelControl.h"

#include <memory>

class qelGraph : public qelControl, public qelGraphModel {
 public:
  qelGraph();
  qelGraph(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
           const wxString& name = wxControlNameStr);
  ~qelGraph() override;

  // The fixed size, or the window's until the first paint has fixed it.
  int graphWidth() const override { return m_iWidth > 0 ? m_iWidth : GetClientSize().x; }
  int graphHeight() const override { return m_iHeight > 0 ? m_iHeight : GetClientSize().y; }
  void refresh(int mode) override;

  void OnPaintDC(wxDC& dc) override;
  void OnLDownControl(wxMouseEvent& event) override;
  void OnRDownControl(wxMouseEvent& event) override;
  void OnLUpControl(wxMouseEvent& event) override;
  void OnMotionControl(wxMouseEvent& event) override;
  bool handlesRightClick() override { return true; }
  bool loadBitmaps() override;
  bool OnDoComposeBitmap() override;

  // Loads the skin when it can, then draws the static layer afresh.
  void drawStaticLayer();
  void OnZoomOutFull(wxCommandEvent& event);

  std::unique_ptr<qelBitmap> m_pStaticLayer;
  std::unique_ptr<qelBitmap> m_pHighlight;
  std::unique_ptr<qelBitmap> m_pCircle;

 private:
  void setDefaults();
  void OnSize(wxSizeEvent& event);

  wxDECLARE_DYNAMIC_CLASS(qelGraph);
  wxDECLARE_EVENT_TABLE();
};
