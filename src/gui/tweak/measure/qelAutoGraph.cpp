/*
 * Builds a dialog around a single graph, loads one or two curves into it and blocks until the user
 * closes it. The static showCurves checks the key condition, creates the dialog on the stack and
 * calls plot once per curve that is given. The overload for doubles narrows its data to float and
 * then goes the same way. Create has to run before plot or addMarker, because both use m_pGraph
 * unchecked.
 */
#include "gui/tweak/measure/qelAutoGraph.h"

#include "convolver/measure/qelAxisFit.h"
#include "framework/qelAlignedBuffer.h"
#include "gui/controls/graph/qelGraph.h"
#include "gui/framework/modal/qelDialogEscape.h"
#include "gui/input/qelInputState.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(qelAutoGraph, wxDialog);

wxBEGIN_EVENT_TABLE(qelAutoGraph, wxDialog)
  EVT_CLOSE(qelAutoGraph::OnCloseWindow)
wxEND_EVENT_TABLE()

qelAutoGraph::qelAutoGraph(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                           const wxSize& size, long style) {
  Create(parent, id, caption, position, size, style);
}

bool qelAutoGraph::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                          const wxSize& size, long style) {
  m_pGraph = nullptr;
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, position, size, style, "dialog");
  // The sizer is made in here, so this has to come before the size hints and the centring, which
  // depend on the final size.
  CreateControls();
  qelDialogEscape::attach(*this);
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void qelAutoGraph::CreateControls() {
  auto* sizer = new wxFlexGridSizer(2, 1, 0, 0);
  SetSizer(sizer);
  m_pGraph = new qelGraph(this, 10001, wxDefaultPosition, wxSize(512, 400), wxNO_BORDER, wxDefaultValidator, "control");
  m_pGraph->setXAlinearity(-1.0f, 0);
  m_pGraph->setYAlinearity(-1.0f, 0);
  m_pGraph->setType(0);
  m_pGraph->setSkinPath("skins");
  sizer->Add(m_pGraph, 0, wxEXPAND | wxALL, 5);
}

void qelAutoGraph::addMarker(float x, float y, const wxString& text, bool redraw, int axis) {
  m_pGraph->addMarker(x, y, text, redraw, axis);
}

// Skip passes the event on to wxDialog's own close handling, which ends the modal loop.
void qelAutoGraph::OnCloseWindow(wxCloseEvent& event) { event.Skip(); }

void qelAutoGraph::plot(const float* curve, unsigned count, float xFrom, float xTo, float xShaping,
                        const wxString& yUnit, const wxString& xUnit, int axis) {
  // The y range comes from this curve alone, so two curves of very different size both fill the
  // height, and their heights can't be compared directly.
  const qelAxisRange y = qelFitCurve(curve, static_cast<int32_t>(count));
  m_pGraph->setXUnit(xUnit, axis);
  m_pGraph->setYUnit(yUnit, axis);
  m_pGraph->setXRange(xFrom, xTo, axis);
  m_pGraph->setYRange(y.from, y.to, axis);
  // Replaces the linear x axis that CreateControls set up.
  m_pGraph->setXAlinearity(xShaping, axis);
  const wxColour colour = axis == 0 ? wxColour(0, 0, 0) : wxColour(170, 50, 50);
  // The axis number serves twice, as the curve's slot and as the axis set it is drawn against, so
  // curve 1 never overwrites curve 0.
  m_pGraph->setCurve(curve, static_cast<int>(count), 2, axis, colour, axis);
  if (axis == 1) m_pGraph->setYAxisColour(wxColour(160, 80, 80), 1);
}

void qelAutoGraph::showCurves(wxWindow* parent, const float* curve1, unsigned count, float xFrom, float xTo,
                              int keyCode, const float* curve2, float xShaping, const wxString& yUnit1,
                              const wxString& yUnit2, const wxString& xUnit, const wxString& caption) {
  if (parent == nullptr) parent = wxGetActiveWindow();
  // Tested before anything is built, so a call whose keys are not held returns without creating a
  // window.
  if (keyCode != WXK_RETURN) {
    const qelInputState& keys = qelInputState::get();
    if (!keys.isKeyDown(static_cast<wxKeyCode>(keyCode)) || !keys.isKeyDown(WXK_CONTROL)) return;
  }
  qelAutoGraph dialog(parent, -1, caption);
  if (curve1) dialog.plot(curve1, count, xFrom, xTo, xShaping, yUnit1, xUnit, 0);
  if (curve2) dialog.plot(curve2, count, xFrom, xTo, xShaping, yUnit2, xUnit, 1);
  // Blocks until the dialog closes, so the caller's curve data stays valid for as long as the
  // graph is on screen.
  dialog.ShowModal();
}

void qelAutoGraph::showCurves(wxWindow* parent, const double* curve1, unsigned count, float xFrom, float xTo,
                              int keyCode, const double* curve2, float xShaping, const wxString& yUnit1,
                              const wxString& yUnit2, const wxString& xUnit, const wxString& caption) {
  const auto n = static_cast<int32_t>(count);
  qelAlignedBuffer<float> first, second;
  first.allocate(n);
  // Read without a null check, unlike in the float overload, so curve1 has to point at count
  // values. The copy is made even when the key test then shows nothing.
  for (int32_t i = 0; i < n; ++i) first.pData[i] = static_cast<float>(curve1[i]);
  if (curve2) {
    second.allocate(n);
    for (int32_t i = 0; i < n; ++i) second.pData[i] = static_cast<float>(curve2[i]);
  }
  // A missing second curve is passed on as null, which is what makes the float overload leave axis
  // 1 unused.
  showCurves(parent, first.pData, count, xFrom, xTo, keyCode, curve2 ? second.pData : nullptr, xShaping, yUnit1,
             yUnit2, xUnit, caption);
}
