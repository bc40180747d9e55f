/*
 * Stores curves, axis settings, markers and zoom, and converts between sample index, axis value
 * and plot pixel. Samples enter through storeCurve, which copies them, may rescale the y axis and
 * then asks for a refresh. The pixel mappings read their range through xView and yView, so a zoom
 * reaches drawing and read-out alike, while sample indices are tied to the full x range. Two
 * things tell the next composition what is stale: m_bLayoutDirty for the static layer, and empty
 * point caches for the curves.
 */
#include "gui/controls/graph/qelGraphModel.h"

#include "convolver/measure/qelAxisFit.h"
#include "framework/qelLog.h"
#include "gui/controls/qelSafeFormat.h"

#include <algorithm>
#include <cmath>

qelGraphModel::qelGraphModel() = default;
qelGraphModel::~qelGraphModel() = default;

void qelGraphModel::setCurve(const float* samples, int count, int refreshMode, int curveIndex, wxColour colour,
                             int axisSet) {
  storeCurve(samples, nullptr, count, refreshMode, curveIndex, colour, axisSet);
}

void qelGraphModel::setCurve(const double* samples, int count, int refreshMode, int curveIndex, wxColour colour,
                             int axisSet) {
  storeCurve(nullptr, samples, count, refreshMode, curveIndex, colour, axisSet);
}

void qelGraphModel::storeCurve(const float* f, const double* d, int count, int refreshMode, int curveIndex,
                               wxColour colour, int axisSet) {
  // Checked before any indexing, since both numbers address fixed arrays; a refused call does not
  // refresh either.
  if (!validCurve(curveIndex) || !validAxisSet(axisSet) || count < 0) {
    QEL_LOG(QEL_LOG_ERROR, "Graph: curve %d on axis set %d with %d samples ignored", curveIndex, axisSet, count);
    return;
  }
  qelGraphCurve& curve = m_curves[curveIndex];
  if ((f || d) && count != 0) {
    // The buffer is replaced only when the count changes; otherwise the loop below overwrites it
    // in place.
    if (curve.iCount != count || curve.pSamples.empty()) curve.pSamples.assign(static_cast<size_t>(count), 0.0f);
    curve.iCount = count;
    curve.bVisible = true;
    curve.iAxisSet = axisSet;
    curve.colour = colour;
    curve.dropPoints();
    float peak = 0.0f;
    for (int k = 0; k < count; ++k) {
      const float v = f ? f[k] : static_cast<float>(d[k]);
      curve.pSamples[k] = v;
      peak = std::max(peak, std::fabs(v));  // a NaN sample leaves the peak as it is
    }
    // A silent curve or an infinite peak takes 1, so the inverse never divides by zero; a peak of
    // 0.5 gives an inverse of 2.
    curve.fPeak = peak > 0.0f && std::isfinite(peak) ? peak : 1.0f;
    curve.fInvPeak = 1.0f / curve.fPeak;
  } else {
    // Only the flag changes: samples and count stay in the slot, and hasSamples still answers
    // true.
    curve.bVisible = false;
  }
  // Scaling comes before the refresh so that an immediate redraw already has the new range.
  if (m_bAutoScaleY[axisSet]) autoScale(axisSet);
  refresh(refreshMode);
}

void qelGraphModel::autoScale(int axisSet) {
  bool first = true;
  float lo = m_fMinY[axisSet], hi = m_fMaxY[axisSet];
  for (const qelGraphCurve& curve : m_curves) {
    if (!curve.hasSamples()) continue;
    for (int k = 0; k < curve.iCount; ++k) {
      const float v = sampleValue(curve, k);
      if (std::isnan(v)) continue;
      // The first usable value replaces the old range instead of widening it, so the axis can
      // shrink as well as grow.
      if (first) {
        lo = hi = v;
        first = false;
      }
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  // With nothing stored the range stays as it was.
  m_fMinY[axisSet] = lo;
  m_fMaxY[axisSet] = hi;
  m_bLayoutDirty = true;
}

void qelGraphModel::addMarker(float x, float y, const wxString& text, bool redrawNow, int axisSet) {
  // An empty text is the sign of a free slot, so such a marker could not be told from none.
  if (text.empty()) return;
  for (qelGraphMarker& marker : m_markers) {
    if (!marker.sText.empty()) continue;
    marker = {x, y, text, axisSet};
    if (redrawNow) refresh(1);
    return;
  }
}

void qelGraphModel::clearMarkers() {
  // Emptying the text frees the slot; the old position stays until addMarker overwrites it, and no
  // redraw is requested here.
  for (qelGraphMarker& marker : m_markers) marker.sText.clear();
}

void qelGraphModel::setXUnit(const wxString& text, int axisSet) {
  if (!validAxisSet(axisSet)) {
    QEL_LOG(QEL_LOG_ERROR, "Graph: x unit of axis set %d ignored", axisSet);
    return;
  }
  m_unitX[axisSet] = text;
  // Units belong to the static layer, so the layout is marked; the curves' pixels do not depend on
  // them and keep their caches.
  m_bLayoutDirty = true;
}

void qelGraphModel::setYUnit(const wxString& text, int axisSet) {
  if (!validAxisSet(axisSet)) {
    QEL_LOG(QEL_LOG_ERROR, "Graph: y unit of axis set %d ignored", axisSet);
    return;
  }
  m_unitY[axisSet] = text;
  m_bLayoutDirty = true;
}

void qelGraphModel::setXRange(float from, float to, int axisSet) {
  if (!validAxisSet(axisSet)) return;
  // The two ends must differ: they are stored as given, and xToPixel divides by their distance.
  m_fMinX[axisSet] = from;
  m_fMaxX[axisSet] = to;
  dropPointCaches();
  m_bLayoutDirty = true;
}

void qelGraphModel::setYRange(float from, float to, int axisSet) {
  if (!validAxisSet(axisSet)) return;
  // The range is fitted before it is stored because yToPixel divides by its width.
  const qelAxisRange r = qelFitRange(from, to);
  m_fMinY[axisSet] = r.from;
  m_fMaxY[axisSet] = r.to;
  dropPointCaches();
  m_bLayoutDirty = true;
}

void qelGraphModel::setXAlinearity(float a, int axisSet) {
  if (!validAxisSet(axisSet)) return;
  m_fAlinearityX[axisSet] = a;
  dropPointCaches();
  m_bLayoutDirty = true;
}

void qelGraphModel::setYAlinearity(float a, int axisSet) {
  if (!validAxisSet(axisSet)) return;
  // The point caches can stay, as yToPixel does not use this value.
  m_fAlinearityY[axisSet] = a;
  m_bLayoutDirty = true;
}

void qelGraphModel::setYAxisColour(wxColour colour, int axisSet) {
  if (!validAxisSet(axisSet)) return;
  m_setColour[axisSet] = colour;
  m_bUseSetColour[axisSet] = true;
  m_bLayoutDirty = true;
}

float qelGraphModel::alinearWarp(float p, float a) {
  if (a <= 0.0f) return p;
  // Stretches the low end of the axis. With a = 2, p = 0.5 becomes ln(0.5 * 6.389 + 1) / 2, about
  // 0.72, so the lower half of the range takes 72% of the width. Zero or a negative a, the
  // default, means a linear axis.
  return std::log(p * (std::exp(a) - 1.0f) + 1.0f) / a;
}

float qelGraphModel::alinearUnwarp(float q, float a) {
  if (a <= 0.0f) return q;
  // Inverse of alinearWarp. The clamp holds pixels beyond the plot to the ends of the range; the
  // linear branch above lets them run past.
  return std::clamp((std::exp(q * a) - 1.0f) / (std::exp(a) - 1.0f), 0.0f, 1.0f);
}

int qelGraphModel::plotWidth(int s) const { return graphWidth() - 2 * m_iMarginX[s]; }
int qelGraphModel::plotHeight(int s) const { return graphHeight() - 2 * m_iMarginY[s]; }

void qelGraphModel::xView(int s, float& lo, float& hi, float& a) const {
  // Equal bounds mean no zoom, which is the state zoomOutFull restores.
  if (m_fZoomMinX[s] != m_fZoomMaxX[s]) {
    lo = m_fZoomMinX[s];
    hi = m_fZoomMaxX[s];
    // The warp shrinks with the visible share of the range: an alinearity of 4 on 0..1000 becomes
    // 1 when zoomed to 0..250.
    a = m_fAlinearityX[s] * (m_fZoomMaxX[s] - m_fZoomMinX[s]) / (m_fMaxX[s] - m_fMinX[s]);
  } else {
    lo = m_fMinX[s];
    hi = m_fMaxX[s];
    a = m_fAlinearityX[s];
  }
}

void qelGraphModel::yView(int s, float& lo, float& hi) const {
  const bool zoomed = m_fZoomMinY[s] != m_fZoomMaxY[s];
  lo = zoomed ? m_fZoomMinY[s] : m_fMinY[s];
  hi = zoomed ? m_fZoomMaxY[s] : m_fMaxY[s];
}

float qelGraphModel::xToPixel(float x, int s) const {
  float lo, hi, a;
  xView(s, lo, hi, a);
  return static_cast<float>(plotWidth(s)) * alinearWarp((x - lo) / (hi - lo), a);
}

float qelGraphModel::pixelToX(float px, int s) const {
  float lo, hi, a;
  xView(s, lo, hi, a);
  return lo + (hi - lo) * alinearUnwarp(px / static_cast<float>(plotWidth(s)), a);
}

float qelGraphModel::yToPixel(float y, int s) const {
  float lo, hi;
  yView(s, lo, hi);
  const float ph = static_cast<float>(plotHeight(s));
  // Pixels count downward while values grow upward, so lo lands on the bottom edge and hi on 0.
  // With a height of 200 and a range of 0..10, y = 2.5 gives 200 - 50 = 150.
  return ph - (y - lo) / (hi - lo) * ph;
}

float qelGraphModel::pixelToY(float py, int s) const {
  float lo, hi;
  yView(s, lo, hi);
  const float ph = static_cast<float>(plotHeight(s));
  return lo + (ph - py) / ph * (hi - lo);
}

float qelGraphModel::sampleIndexToX(int k, int c, int s) const {
  const int count = validCurve(c) ? m_curves[c].iCount : 0;
  if (count <= 0) return m_fMinX[s];
  // Divided by the count, not count - 1: four samples on 0..1 stand at 0, 0.25, 0.5 and 0.75, and
  // the upper end is never reached. xToSampleIndex and findBandwidth use the same spacing.
  return m_fMinX[s] + (m_fMaxX[s] - m_fMinX[s]) * static_cast<float>(k) / static_cast<float>(count);
}

int qelGraphModel::xToSampleIndex(float x, int c, int s) const {
  const int count = validCurve(c) ? m_curves[c].iCount : 0;
  if (count <= 0) return 0;
  // The full range counts here even when zoomed, since the samples span all of it. With four
  // samples on 0..1, x = 0.6 gives 2.4 and so sample 2.
  const double at = static_cast<double>(x - m_fMinX[s]) / (m_fMaxX[s] - m_fMinX[s]) * count;
  // Towards zero, then into the curve; NaN (an empty range) takes the first sample.
  if (!(at >= 0.0)) return 0;
  return at >= count ? count - 1 : static_cast<int>(at);
}

float qelGraphModel::sampleValue(const qelGraphCurve& curve, int k) const {
  const float v = curve.pSamples[static_cast<size_t>(k)];
  // Normalising happens on reading, so the stored samples keep their own level.
  return m_bNormalise ? v * curve.fInvPeak : v;
}

namespace {

// The value scaled to its engineering prefix, the prefix appended to the format.
wxString withPrefix(float value, const wxString& format, bool micro) {
  // The prefix is chosen by magnitude before rounding: 1500 with "%.2f" reads 1.50k and 0.05 reads
  // 50.00m, but 999.99 with "%.1f" reads 1000.0 without a prefix.
  const float a = std::fabs(value);
  if (a == 0.0f) return "0.0";
  // Infinity and NaN fit no prefix, and without this line they would fall through to "G".
  if (!std::isfinite(a)) return qelSafeFormat(format, value);
  if (micro && a < 0.001f) return qelSafeFormat(format + "u", value * 1000000.0);
  if (a < 1.0f) return qelSafeFormat(format + "m", value * 1000.0);
  if (a < 1000.0f) return qelSafeFormat(format, value);
  if (a < 1000000.0f) return qelSafeFormat(format + "k", value * 0.001);
  if (a < 1000000000.0f) return qelSafeFormat(format + "M", value * 0.000001);
  return qelSafeFormat(format + "G", value * 0.000000001);
}

// Tip formats go through the safe formatter: a unit's "%" must stay a character.
wxString escapePercent(wxString text) {
  text.Replace("%", "%%");
  return text;
}

}  // namespace

wxString qelGraphModel::formatReadout(float value, wxString format) {
  if (format.empty()) format = "%.2f";
  return withPrefix(value, format, true);
}

wxString qelGraphModel::axisLabel(float value, bool yAxis) { return withPrefix(value, "%.1f", yAxis); }

bool qelGraphModel::findBandwidth(int index, float* low, float* high, float drop, int slot) const {
  *low = *high = -1.0f;
  if (!validCurve(slot)) return false;
  const qelGraphCurve& curve = m_curves[slot];
  if (!curve.hasSamples() || index < 0 || index >= curve.iCount) return false;
  // The level an edge must reach: a sample of -2 with a drop of 3 looks for -5 or less on either
  // side.
  const float reference = sampleValue(curve, index) - drop;
  auto edgeX = [&](int k) {
    return m_fMinX[0] + (m_fMaxX[0] - m_fMinX[0]) * static_cast<float>(k) / static_cast<float>(curve.iCount);
  };
  // The negated comparison also stops the search at a NaN sample, here and in the upward loop.
  for (int k = index; k >= 0; --k)
    if (!(sampleValue(curve, k) > reference)) {
      *low = edgeX(k);
      break;
    }
  for (int k = index; k < curve.iCount; ++k)
    if (!(sampleValue(curve, k) > reference)) {
      *high = edgeX(k);
      break;
    }
  // Since -1 stands for no edge, this test suits an axis that has no negative x values.
  return *low >= 0.0f && *high >= 0.0f;
}

wxString qelGraphModel::readoutText(int x, int y) const {
  const int dx = x - m_iMarginX[0], dy = y - m_iMarginY[0];
  const qelGraphCurve& curve = m_curves[0];
  // The right and bottom edges are already outside, so dx and dy run from 0 to one less than the
  // plot's size.
  if (dx < 0 || dx >= plotWidth(0) || dy < 0 || dy >= plotHeight(0) || !curve.hasSamples()) return {};
  const float cursorX = pixelToX(static_cast<float>(dx), 0);
  const int i = xToSampleIndex(cursorX, 0, 0);
  const float value = sampleValue(curve, i);
  const float cursorY = pixelToY(static_cast<float>(dy), 0);
  const wxString xText = formatReadout(cursorX, "") + m_unitX[0];
  wxString text = "Cursor position: " + xText + " = " + formatReadout(cursorY, "") + m_unitY[0];
  text += "\n\nGraph values: " + xText + " = " + formatReadout(value, "%.2f") + m_unitY[0];
  if (m_unitY[0] == "dB") {
    float low, high;
    // The result is not needed: one edge is enough for the line, and the open side is shown as "<"
    // or ">".
    findBandwidth(i, &low, &high, 3.0f, 0);
    if (low >= 0.0f || high >= 0.0f)
      text += "\nBandwidth: " + (low >= 0.0f ? qelSafeFormat("%.0f", low) : wxString("<")) + " - " +
              (high >= 0.0f ? qelSafeFormat("%.0f", high) : wxString(">")) + " Hz (+/-3dB)";
  }
  return escapePercent(text);
}

bool qelGraphModel::zoomTo(int x0, int y0, int x1, int y1) {
  if (x0 == x1 || y0 == y1) return false;
  const int left = std::min(x0, x1), right = std::max(x0, x1);
  const int top = std::min(y0, y1), bottom = std::max(y0, y1);
  // All bounds are worked out before one is stored, because pixelToX and pixelToY read the current
  // zoom; storing early would shift the remaining conversions. A zoom within a zoom therefore
  // refines the visible range.
  float zoom[kAxisSets][4];
  for (int s = 0; s < kAxisSets; ++s) {
    // Control pixels lose the margin first: x = 100 with a margin of 45 is plot pixel 55. The
    // bottom edge gives the lower y value.
    zoom[s][0] = pixelToY(static_cast<float>(bottom - m_iMarginY[s]), s);
    zoom[s][1] = pixelToY(static_cast<float>(top - m_iMarginY[s]), s);
    zoom[s][2] = pixelToX(static_cast<float>(left - m_iMarginX[s]), s);
    zoom[s][3] = pixelToX(static_cast<float>(right - m_iMarginX[s]), s);
  }
  for (int s = 0; s < kAxisSets; ++s) {
    m_fZoomMinY[s] = zoom[s][0];
    m_fZoomMaxY[s] = zoom[s][1];
    m_fZoomMinX[s] = zoom[s][2];
    m_fZoomMaxX[s] = zoom[s][3];
  }
  m_bLayoutDirty = true;
  dropPointCaches();
  return true;
}

void qelGraphModel::zoomOutFull() {
  for (int s = 0; s < kAxisSets; ++s) m_fZoomMinX[s] = m_fZoomMaxX[s] = m_fZoomMinY[s] = m_fZoomMaxY[s] = 0.0f;
  // The band corners go as well, so that no old rectangle is painted over the full view.
  m_iDragX0 = m_iDragX1 = m_iDragY0 = m_iDragY1 = 0;
  m_bLayoutDirty = true;
  dropPointCaches();
}

void qelGraphModel::dropPointCaches() {
  // The samples stay; only their pixel positions have to be worked out again.
  for (qelGraphCurve& curve : m_curves) curve.dropPoints();
}
