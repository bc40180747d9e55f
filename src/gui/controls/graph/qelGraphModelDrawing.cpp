// How a graph draws: the static layer, the point caches and the composition.

#include "gui/controls/graph/qelGraphModel.h"

#include "gui/skin/qelBitmap.h"
#include "gui/skin/qelColour.h"

#include <algorithm>
#include <cmath>

namespace {

// Cached points beyond this many pixels off the plot are held there: a line to a
// sample far outside the range would otherwise be stepped pixel by pixel for ever.
constexpr float kFarPixels = 4096.0f;

// std::clamp lets a NaN through, so pixelOf() swaps one for 0 first: casting a NaN to int is
// undefined.
float held(float v) { return std::clamp(v, -kFarPixels, kFarPixels); }

// Integer part of a pixel position, for positions that may lie anywhere.
int pixelOf(float v) { return static_cast<int>(std::isnan(v) ? 0.0f : held(v)); }

}  // namespace

// Fills the curve's cache with x, y pairs in plot pixels, without the margins, which
// composeCurvesAndMarkers() adds when it draws. That method rebuilds the cache only when it is
// empty, so the view, the plot size, the samples, the envelope mode and the presence of marker 0's
// text stay frozen in it until the points are dropped.
void qelGraphModel::buildPointCache(int c, int s) {
  qelGraphCurve& curve = m_curves[c];
  curve.dropPoints();
  const int pw = plotWidth(s);
  const float ph = static_cast<float>(plotHeight(s));
  const int m = std::min(curve.iCount, pw);
  if (m <= 0 || !curve.hasSamples()) return;
  curve.pPoints.reserve(static_cast<size_t>(m_bEnvelope ? 4 * m : 2 * m));
  // Below the range, and not a number, lie on the bottom edge; above it, on the top edge,
  // so the curve never leaves the plot for the units and labels around it.
  auto yOf = [&](float v) {
    const float y = yToPixel(v, s);
    // A NaN fails this comparison and so takes ph; y grows downwards, so std::max moves what lies
    // above the plot to row 0.
    return y <= ph ? std::max(y, 0.0f) : ph;
  };
  auto append = [&](float x, float y) {
    curve.pPoints.push_back(x);
    curve.pPoints.push_back(y);
  };
  // With at least one sample per pixel column the loop walks columns, so 10000 samples on a
  // 400-pixel plot are visited as 400 columns; with fewer samples each one becomes a point of its
  // own.
  if (curve.iCount >= pw) {
    const bool peak = !m_markers[0].sText.empty();
    int previous = -1;
    bool highFirst = true;
    for (int px = 0; px < pw; ++px) {
      const float x = pixelToX(static_cast<float>(px), s);
      if (x < m_fClipMinX || x > m_fClipMaxX) continue;
      const int i0 = xToSampleIndex(x, c, s);
      if (!m_bEnvelope && !peak) {
        // Where neighbouring columns fall on the same sample, only the first adds a point, so the
        // line slopes to the next sample instead of forming stairs.
        if (i0 != previous) append(static_cast<float>(px), yOf(sampleValue(curve, i0)));
        previous = i0;
        continue;
      }
      // The column covers the samples from i0 up to, but not including, i1, where the next column
      // starts: with i0 = 10 and i1 = 13 it scans 10, 11 and 12. The min() keeps the last column
      // from asking for a pixel beyond the plot.
      const int i1 = xToSampleIndex(pixelToX(static_cast<float>(std::min(px + 1, pw - 1)), s), c, s);
      float lo = sampleValue(curve, i0), hi = lo;
      for (int k = i0 + 1; k < i1; ++k) {
        lo = std::min(lo, sampleValue(curve, k));
        hi = std::max(hi, sampleValue(curve, k));
      }
      if (i1 != previous) {
        if (m_bEnvelope) {
          // The order alternates, so high-low is followed by low-high and the line between two
          // columns joins low to low or high to high instead of crossing the band again.
          append(static_cast<float>(px), yOf(highFirst ? hi : lo));
          append(static_cast<float>(px), yOf(highFirst ? lo : hi));
          highFirst = !highFirst;
        } else {
          append(static_cast<float>(px), yOf(hi));
        }
      }
      previous = i1;
    }
  } else {
    for (int k = 0; k < curve.iCount; ++k)
      append(held(xToPixel(sampleIndexToX(k, c, s), s)), yOf(sampleValue(curve, k)));
  }
  curve.iPoints = static_cast<int>(curve.pPoints.size() / 2);
}

std::vector<qelGraphModel::GridLine> qelGraphModel::yGrid(int s) const {
  const int ph = plotHeight(s);
  const int n = ph / 20 + 1;
  std::vector<GridLine> lines;
  if (m_yDivisions[s] != qelGraphDivisions::Kind::Even) {
    float lo, hi;
    yView(s, lo, hi);
    for (const qelGraphDivisions::Tick& tick : qelGraphDivisions::round(lo, hi, n, m_yDivisions[s]))
      lines.push_back({yToPixel(tick.value, s), tick.label});
    return lines;
  }
  const float step = static_cast<float>(ph) / static_cast<float>(n);
  for (int k = 0; k <= n; ++k) {
    const float y = static_cast<float>(k) * step;
    lines.push_back({y, axisLabel(pixelToY(y, s), true)});
  }
  return lines;
}

std::vector<qelGraphModel::GridLine> qelGraphModel::xGrid() const {
  std::vector<GridLine> lines;
  const int pw = plotWidth(0);
  const int n = pw / 40 + 1;
  if (m_xDivisions != qelGraphDivisions::Kind::Even) {
    float lo, hi, a;
    xView(0, lo, hi, a);
    auto pixel = [this](float x) { return xToPixel(x, 0); };
    // Labels of up to five characters stay apart.
    const std::vector<qelGraphDivisions::Tick> ticks = m_xDivisions == qelGraphDivisions::Kind::Frequency
                                                           ? qelGraphDivisions::frequencies(lo, hi, pixel, 36.0f)
                                                           : qelGraphDivisions::round(lo, hi, n, m_xDivisions);
    for (const qelGraphDivisions::Tick& tick : ticks) lines.push_back({pixel(tick.value), tick.label});
    return lines;
  }
  const float step = static_cast<float>(pw) / static_cast<float>(n);
  for (int k = 0; k <= n; ++k) {
    const float x = static_cast<float>(k) * step;
    lines.push_back({x, axisLabel(pixelToX(x, 0), false)});
  }
  return lines;
}

// The caller must have set layer.m_textColour, which is also taken for the ticks. Set 0 writes to
// the left of its margin, the other set to the right of the plot.
void qelGraphModel::drawYDivisions(qelBitmap& layer, int s, wxColour grid) const {
  const int w = graphWidth();
  const int mx = m_iMarginX[s], my = m_iMarginY[s];
  const wxColour setColour = layer.m_textColour;
  int uw = 0, uh = 0;
  layer.getTextExtent(m_unitY[s], &uw, &uh);
  layer.drawText(m_unitY[s], s == 0 ? m_iMarginX[0] - uw - 2 : w - uw - 2, 2, 1.0f);
  // Two sets of round divisions would cross each other's lines: set 0's grid serves both.
  const bool gridLines = s == 0 || m_yDivisions[s] == qelGraphDivisions::Kind::Even || m_unitY[0].empty();
  for (const GridLine& line : yGrid(s)) {
    const float y = line.at;
    if (gridLines) layer.drawLine(static_cast<float>(mx), my + y, static_cast<float>(w - mx), my + y, grid, 1.0f);
    if (s == 0)
      layer.drawLine(static_cast<float>(mx - 3), my + y, static_cast<float>(mx), my + y, setColour, 1.0f);
    else
      layer.drawLine(static_cast<float>(w - mx), my + y, static_cast<float>(w - mx + 3), my + y, setColour, 1.0f);
    int lw = 0, lh = 0;
    layer.getTextExtent(line.label, &lw, &lh);
    layer.drawText(line.label, s == 0 ? mx - lw - 2 : w - mx + 4, pixelOf(static_cast<float>(my - lh) + y), 1.0f);
  }
}

void qelGraphModel::drawXDivisions(qelBitmap& layer, wxColour grid, wxColour axisGrey) const {
  const int h = graphHeight();
  const int mx = m_iMarginX[0], my = m_iMarginY[0];
  layer.m_textColour = axisGrey;
  for (const GridLine& line : xGrid()) {
    const float x = line.at;
    // The grid line runs five pixels past the axis, and the next call covers that end in the axis
    // colour, so the order matters.
    layer.drawLine(mx + x, static_cast<float>(my), mx + x, static_cast<float>(h - my + 5), grid, 1.0f);
    layer.drawLine(mx + x, static_cast<float>(h - my), mx + x, static_cast<float>(h - my + 5), axisGrey, 1.0f);
    int lw = 0, lh = 0;
    layer.getTextExtent(line.label, &lw, &lh);
    // Centres the label three pixels right of its line: with mx = 30, x = 100 and lw = 20 it
    // starts at 123, the line being at 130.
    layer.drawText(line.label, pixelOf(static_cast<float>(3 - lw / 2 + mx) + x), h - my + 5, 1.0f);
  }
}

// Paints back to front: the fill would cover anything drawn before it, and the axes must lie over
// the grid. A set without a y unit gets no y divisions and no vertical axis, yet its bottom line
// is still drawn.
void qelGraphModel::drawStaticLayer(qelBitmap& layer, const qelBitmap* highlight) const {
  const int w = graphWidth(), h = graphHeight();
  const wxColour grid = qelMixColours(*wxBLACK, m_background, 0.15f);
  const wxColour axisGrey = qelMixColours(m_background, *wxBLACK, 0.5f);
  layer.tintRect(m_background, 0, 0, 10000, 10000, 1.0f);
  layer.m_iTextSize = 12;
  layer.m_bTextBold = false;
  for (int s = 0; s < kAxisSets; ++s) {
    layer.m_textColour = m_bUseSetColour[s] ? m_setColour[s] : axisGrey;
    if (!m_unitY[s].empty()) drawYDivisions(layer, s, grid);
  }
  drawXDivisions(layer, grid, axisGrey);
  int uw = 0, uh = 0;
  layer.m_textColour = axisGrey;
  layer.getTextExtent(m_unitX[0], &uw, &uh);
  layer.drawText(m_unitX[0], w - uw - 2, h - m_iMarginY[0] + 5, 1.0f);
  for (int s = 0; s < kAxisSets; ++s) {
    const float bottom = static_cast<float>(h - m_iMarginY[s]);
    layer.drawLine(static_cast<float>(m_iMarginX[s]), bottom, static_cast<float>(w - m_iMarginX[s]), bottom,
                   axisGrey, 1.0f);
    if (m_unitY[s].empty()) continue;
    const float x = static_cast<float>(s == 0 ? m_iMarginX[0] : w - m_iMarginX[1]);
    layer.drawLine(x, bottom, x, static_cast<float>(m_iMarginY[s]), m_bUseSetColour[s] ? m_setColour[s] : axisGrey,
                   1.0f);
  }
  layer.drawBevelFrame(wxRect(0, 0, w, h), m_background, true);
  if (highlight) layer.addBitmap(highlight, 0, 0, 0.125f);
}

// Later axis sets are painted over earlier ones and, within a set, lower curve numbers over higher
// ones. The cache is filled before the hide test, so hidden curves have their points ready too.
void qelGraphModel::composeCurvesAndMarkers(qelBitmap& composition, const qelBitmap& layer,
                                            const qelBitmap* circle) {
  composition.copyFrom(&layer);
  for (int s = 0; s < kAxisSets; ++s) {
    for (int c = kCurves - 1; c >= 0; --c) {
      qelGraphCurve& curve = m_curves[c];
      if (!curve.hasSamples() || curve.iAxisSet != s || !curve.bVisible) continue;
      if (curve.pPoints.empty()) buildPointCache(c, s);
      if (m_bHideCurves) continue;
      composition.drawPolyline(curve.iPoints, curve.pPoints.data(), m_bUseSetColour[s] ? m_setColour[s] : curve.colour,
                               0.5f, m_iMarginX[s], m_iMarginY[s]);
    }
  }
  composition.m_iTextSize = 11;
  composition.m_bTextBold = false;
  // Marker 0 gates the whole list: while its text is empty no other marker shows, even one with
  // text.
  if (m_markers[0].sText.empty()) return;
  drawMarkers(composition, circle);
}

void qelGraphModel::drawMarkers(qelBitmap& composition, const qelBitmap* circle) const {
  const int w = graphWidth();
  for (int s = 0; s < kAxisSets; ++s) {
    const wxColour connector = qelMixColours(m_background, m_setColour[s], 0.5f);
    for (int j = 0; j < kMarkers; ++j) {
      const qelGraphMarker& marker = m_markers[j];
      if (marker.sText.empty() || marker.iAxisSet != s) continue;
      const int px = pixelOf(xToPixel(marker.fX, s) + static_cast<float>(m_iMarginX[s]));
      const int py = pixelOf(yToPixel(marker.fY, s) + static_cast<float>(m_iMarginY[s]));
      if (circle) composition.drawBitmap(circle, px - circle->m_iWidth / 2, py - circle->m_iHeight / 2, 1.0f);
      int tw = 0, th = 0;
      composition.getTextExtent(marker.sText, &tw, &th);
      // The connector stops five pixels before the text, about halfway down its row: for j = 2 and
      // th = 10 it ends at y = 5 + 28 + 5 = 38, the text starting at y = 33.
      composition.drawLine(static_cast<float>(px), static_cast<float>(py), static_cast<float>(w - tw - 10),
                           static_cast<float>(th / 2 + 14 * j + 5), connector, 0.5f);
    }
    for (int j = 0; j < kMarkers; ++j) {
      const qelGraphMarker& marker = m_markers[j];
      if (marker.sText.empty()) continue;
      int tw = 0, th = 0;
      composition.getTextExtent(marker.sText, &tw, &th);
      composition.drawText(marker.sText, w - tw - 5, 14 * j + 5, 1.0f);
    }
  }
}
