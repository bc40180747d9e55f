#pragma once

// A modal dialog holding one graph: up to two curves over one x range, each on its own y
// axis fitted to the values it shows (a tenth of the span added on each side).

#include <wx/dialog.h>

class qelGraph;

class qelAutoGraph : public wxDialog {
 public:
  qelAutoGraph() = default;
  qelAutoGraph(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position = wxDefaultPosition,
               const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position, const wxSize& size,
              long style);
  void CreateControls();

  void addMarker(float x, float y, const wxString& text, bool redraw, int axis);
  void OnCloseWindow(wxCloseEvent& event);

  // Builds, fills, shows and destroys the dialog. Key code 13 always shows it; any other
  // key only while that key and Ctrl are held. A null parent becomes the active window.
  static void showCurves(wxWindow* parent, const float* curve1, unsigned count, float xFrom, float xTo, int keyCode,
                         const float* curve2, float xShaping, const wxString& yUnit1, const wxString& yUnit2,
                         const wxString& xUnit, const wxString& caption);
  static void showCurves(wxWindow* parent, const double* curve1, unsigned count, float xFrom, float xTo, int keyCode,
                         const double* curve2, float xShaping, const wxString& yUnit1, const wxString& yUnit2,
                         const wxString& xUnit, const wxString& caption);
  // Fits axis set axis to count values and shows them in slot axis.
  void plot(const float* curve, unsigned count, float xFrom, float xTo, float xShaping, const wxString& yUnit,
            const wxString& xUnit, int axis);

  qelGraph* m_pGraph = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(qelAutoGraph);
  wxDECLARE_EVENT_TABLE();
};
