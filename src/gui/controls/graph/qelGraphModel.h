#pragma once

// What a graph plots, without a window: up to eight curves over two axis sets, the
// axis mapping with its alinear x warp and zoom, up to twelve text markers, the
// cursor read-out and the drawing into bitmaps. The window (qelGraph) supplies the
// size and the redraws.

#include "gui/controls/graph/qelGraphCurve.h"
#include "gui/controls/graph/qelGraphDivisions.h"
#include "gui/controls/graph/qelGraphMarker.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

class qelBitmap;

class qelGraphModel {
 public:
  static constexpr int kCurves = 8;
  static constexpr int kMarkers = 12;
  static constexpr int kAxisSets = 2;

  qelGraphModel();
  virtual ~qelGraphModel();

  // The control's size in pixels (W and H of the geometry).
  virtual int graphWidth() const = 0;
  virtual int graphHeight() const = 0;
  // Mode 0: nothing; 1: recompose and repaint now; other: recompose at the next paint.
  virtual void refresh(int mode) { (void)mode; }

  void setCurve(const float* samples, int count, int refreshMode, int curveIndex, wxColour colour, int axisSet = 0);
  void setCurve(const double* samples, int count, int refreshMode, int curveIndex, wxColour colour, int axisSet = 0);
  // Copies the samples into the slot (both pointers null or count 0 hide it); an index,
  // axis set or count outside the limits is logged and ignored.
  void storeCurve(const float* f, const double* d, int count, int refreshMode, int curveIndex, wxColour colour,
                  int axisSet);
  // Into the first free slot; a thirteenth marker is dropped.
  void addMarker(float x, float y, const wxString& text, bool redrawNow, int axisSet);
  void clearMarkers();
  void setXUnit(const wxString& text, int axisSet);
  void setYUnit(const wxString& text, int axisSet);
  // Axis settings; each marks the layout for recomposition. A y range without width (a
  // silent or flat curve) is widened to its value +-1, so the mapping never divides by 0.
  void setXRange(float from, float to, int axisSet);
  void setYRange(float from, float to, int axisSet);
  void setXAlinearity(float a, int axisSet);
  void setYAlinearity(float a, int axisSet);
  void setYAxisColour(wxColour colour, int axisSet);

  // Axis mapping, in plot pixels from the plot's top-left corner.
  static float alinearWarp(float p, float a);
  static float alinearUnwarp(float q, float a);
  int plotWidth(int axisSet) const;
  int plotHeight(int axisSet) const;
  float xToPixel(float x, int axisSet) const;
  float pixelToX(float px, int axisSet) const;
  float yToPixel(float y, int axisSet) const;
  float pixelToY(float py, int axisSet) const;
  float sampleIndexToX(int k, int curve, int axisSet) const;
  int xToSampleIndex(float x, int curve, int axisSet) const;

  // Point caches: built at the composition, dropped when what they map changes.
  void buildPointCache(int curve, int axisSet);
  void dropPointCaches();

  // Read-out: a value with an engineering prefix ("%.2f" when format is empty).
  static wxString formatReadout(float value, wxString format);
  // Grid labels: "%.1f" with a prefix; the x axis has no micro step.
  static wxString axisLabel(float value, bool yAxis);
  // The first samples on either side of index that lie drop or more below it, as x
  // values of axis set 0 (-1 where none); true when both were found.
  bool findBandwidth(int index, float* low, float* high, float drop, int slot) const;
  // The read-out for the pointer at control pixel (x, y); empty outside the plot or
  // while slot 0 holds no samples.
  wxString readoutText(int x, int y) const;

  // Zooms both axis sets to the rectangle between two control pixels; false (and
  // nothing changed) when it has no width or no height.
  bool zoomTo(int x0, int y0, int x1, int y1);
  void zoomOutFull();

  // Background, grid, labels, units, axis lines, frame and highlight into layer.
  void drawStaticLayer(qelBitmap& layer, const qelBitmap* highlight) const;
  // Layer copy, curves and markers into composition (building missing point caches).
  void composeCurvesAndMarkers(qelBitmap& composition, const qelBitmap& layer, const qelBitmap* circle);

  // How each y axis and the x axis of set 0 are divided (Even: at even pixel steps); set
  // 1's round divisions draw no grid lines of their own where set 0 has its grid.
  qelGraphDivisions::Kind m_yDivisions[kAxisSets] = {qelGraphDivisions::Kind::Even, qelGraphDivisions::Kind::Even};
  qelGraphDivisions::Kind m_xDivisions = qelGraphDivisions::Kind::Even;
  bool m_bLayoutDirty = true;
  bool m_bEnvelope = false;
  bool m_bNormalise = false;
  wxColour m_background{215, 215, 210};
  qelGraphMarker m_markers[kMarkers];
  bool m_bHideCurves = false;
  float m_fAlinearityX[kAxisSets] = {-1.0f, -1.0f};
  float m_fAlinearityY[kAxisSets] = {-1.0f, -1.0f};  // stored; the y axes are linear
  int m_iMarginX[kAxisSets] = {45, 45};
  int m_iMarginY[kAxisSets] = {45, 45};
  bool m_bAutoScaleY[kAxisSets] = {false, false};
  float m_fMinY[kAxisSets] = {0.0f, 0.0f};
  float m_fMaxY[kAxisSets] = {1.0f, 1.0f};
  float m_fMinX[kAxisSets] = {0.0f, 0.0f};
  float m_fMaxX[kAxisSets] = {1.0f, 1.0f};
  wxString m_unitX[kAxisSets];
  wxString m_unitY[kAxisSets];
  wxColour m_setColour[kAxisSets] = {wxColour(0, 0, 0), wxColour(0, 0, 0)};
  bool m_bUseSetColour[kAxisSets] = {false, false};
  float m_fZoomMinX[kAxisSets] = {0.0f, 0.0f};
  float m_fZoomMaxX[kAxisSets] = {0.0f, 0.0f};
  float m_fZoomMinY[kAxisSets] = {0.0f, 0.0f};
  float m_fZoomMaxY[kAxisSets] = {0.0f, 0.0f};
  qelGraphCurve m_curves[kCurves];
  float m_fClipMinX = -1000000.0f;
  float m_fClipMaxX = 1000000.0f;
  int m_iDragX0 = 0, m_iDragX1 = 0, m_iDragY0 = 0, m_iDragY1 = 0;

 protected:
  static bool validAxisSet(int axisSet) { return axisSet >= 0 && axisSet < kAxisSets; }
  static bool validCurve(int curve) { return curve >= 0 && curve < kCurves; }

 private:
  // The x range and warp in effect (zoomed or full).
  void xView(int axisSet, float& lo, float& hi, float& a) const;
  void yView(int axisSet, float& lo, float& hi) const;
  float sampleValue(const qelGraphCurve& curve, int k) const;
  void autoScale(int axisSet);
  void drawYDivisions(qelBitmap& layer, int axisSet, wxColour grid) const;
  void drawXDivisions(qelBitmap& layer, wxColour grid, wxColour axisGrey) const;
  // A grid line: its plot pixel along the axis and its label.
  struct GridLine {
    float at;
    wxString label;
  };
  // The grid: even pixel steps or the axis' round divisions.
  std::vector<GridLine> yGrid(int axisSet) const;
  std::vector<GridLine> xGrid() const;
  void drawMarkers(qelBitmap& composition, const qelBitmap* circle) const;
};
