/*
 * Checks the graph from its axis arithmetic up to the composed window. Most tests drive the model
 * through a small subclass that supplies a size and records refresh requests, so they need no
 * window. Data takes one path: setCurve copies samples into a slot, buildPointCache turns them
 * into pixel pairs, drawStaticLayer paints the background and grid, and composeCurvesAndMarkers
 * lays the curves and legend over that layer. The plot is the graph less a margin of 45 pixels on
 * every side, so 400 x 300 leaves 310 x 210, and many expected numbers rest on this. Mapping
 * functions count pixels from the plot's corner, while zoomTo, readoutText and the mouse events
 * count from the graph's corner.
 */
#include "gui/controls/graph/qelGraph.h"
#include "gui/skin/qelColour.h"
#include "qelControlTestKit.h"
#include "support/qelTestLogRecorder.h"
#include "../qelSkinTestUtil.h"

#include <wx/xrc/xmlres.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A graph model of a fixed size that counts its refresh requests.
class SizedGraph : public qelGraphModel {
 public:
  SizedGraph(int w, int h) : w(w), h(h) {}
  int graphWidth() const override { return w; }
  int graphHeight() const override { return h; }
  // Only the requested mode is noted and nothing is painted, so a test can tell both whether a
  // refresh was asked for and which one.
  void refresh(int mode) override { refreshes.push_back(mode); }
  int w, h;
  std::vector<int> refreshes;
};

std::vector<float> ramp(int n, float from, float step) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) v[k] = from + step * static_cast<float>(k);
  return v;
}

// ---- Axis mapping -------------------------------------------------------------

TEST(GraphMapping, AlinearWarpSpreadsTheLowEndAndUnwarpInvertsIt) {
  // The expected fractions match ln(1 + x × (e^5 - 1)) / 5. For x = 0.1 that is ln(15.74) / 5 =
  // 0.55, so the lowest tenth of the range takes more than half of the axis.
  const struct {
    float x, fraction;
  } rows[] = {{0.5f, 0.86f}, {0.1f, 0.55f}, {0.01f, 0.18f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.x);
    const float q = qelGraphModel::alinearWarp(row.x, 5.0f);
    EXPECT_NEAR(q, row.fraction, 0.01f);
    EXPECT_NEAR(qelGraphModel::alinearUnwarp(q, 5.0f), row.x, 1e-5f);
  }
  EXPECT_EQ(qelGraphModel::alinearWarp(0.3f, 0.0f), 0.3f) << "0 maps linearly";
  EXPECT_EQ(qelGraphModel::alinearUnwarp(1.7f, -1.0f), 1.7f) << "linear unwarp is not limited";
  EXPECT_EQ(qelGraphModel::alinearUnwarp(1.7f, 5.0f), 1.0f) << "warped unwarp is limited to 0..1";
}

TEST(GraphMapping, ZoomedAxisWarpsWithTheZoomedShareOfTheAlinearity) {
  SizedGraph g(400, 300);  // plot 310 x 210
  // The zoom shows a quarter of the axis, 0.25 to 0.5, so the alinearity in effect is 5 × 0.25 =
  // 1.25. Within that window 0.3 stands at (0.3 - 0.25) / 0.25 = 0.2, and pixel 155 is half of the
  // 310 pixels.
  g.m_fAlinearityX[0] = 5.0f;
  g.m_fZoomMinX[0] = 0.25f;
  g.m_fZoomMaxX[0] = 0.5f;
  EXPECT_NEAR(g.xToPixel(0.3f, 0), 310.0f * qelGraphModel::alinearWarp(0.2f, 1.25f), 1e-3f);
  EXPECT_NEAR(g.pixelToX(155.0f, 0), 0.25f + 0.25f * qelGraphModel::alinearUnwarp(0.5f, 1.25f), 1e-6f);
  // The second set keeps its own zoom and alinearity, so it stays linear over 0 to 1: 0.3 × 310 =
  // 93.
  EXPECT_NEAR(g.xToPixel(0.3f, 1), 93.0f, 1e-3f) << "the other set is not zoomed";
}

// The 70 units from -64 to 6 cover 210 pixels, 3 pixels each, counted down from the top. Pixel 105
// is therefore 35 units below 6, at -29.
TEST(GraphMapping, YAxisIsLinearFromTheBottomEdge) {
  SizedGraph g(400, 300);
  g.m_fMinY[0] = -64.0f;
  g.m_fMaxY[0] = 6.0f;
  EXPECT_FLOAT_EQ(g.yToPixel(-64.0f, 0), 210.0f);
  EXPECT_FLOAT_EQ(g.yToPixel(6.0f, 0), 0.0f);
  EXPECT_FLOAT_EQ(g.pixelToY(105.0f, 0), -29.0f);
}

TEST(GraphMapping, SampleIndicesSpanTheFullRange) {
  SizedGraph g(400, 300);
  g.m_fMaxX[0] = 22050.0f;
  const std::vector<float> curve(4096, 0.0f);
  // The curve must be stored first, as its sample count sets the scale. Indices are scaled by the
  // count 4096 and not by the last index: 2048 / 4096 × 22050 is exactly 11025. The right end
  // would then give 4096, which is held at 4095; a NaN gives index 0.
  g.setCurve(curve.data(), 4096, 0, 0, *wxRED);
  const struct {
    float x;
    int index;
  } rows[] = {{11025.0f, 2048}, {22050.0f, 4095}, {-5.0f, 0}, {1e30f, 4095}, {std::nanf(""), 0}};
  for (const auto& row : rows) EXPECT_EQ(g.xToSampleIndex(row.x, 0, 0), row.index) << row.x;
  EXPECT_FLOAT_EQ(g.sampleIndexToX(2048, 0, 0), 11025.0f);
}

// ---- Curves, markers, units ---------------------------------------------------

TEST(GraphCurves, StoreKeepsACopyWithItsPeakAndReusesTheArray) {
  SizedGraph g(400, 300);
  float samples[] = {-2.0f, 0.5f, 1.0f};
  // The third argument is the refresh mode, which turns up in the recorded requests; the fourth is
  // the slot and the last the axis set. The peak is the largest absolute value, here 2 from the
  // sample -2.
  g.setCurve(samples, 3, 2, 2, *wxBLUE, 1);
  samples[0] = 99.0f;
  // This is a reference to the slot itself, so the checks after each later setCurve see the new
  // state.
  const qelGraphCurve& c = g.m_curves[2];
  EXPECT_EQ(c.pSamples[0], -2.0f) << "the graph keeps its own copy";
  EXPECT_EQ(c.fPeak, 2.0f);
  EXPECT_EQ(c.fInvPeak, 0.5f);
  EXPECT_EQ(c.iAxisSet, 1);
  EXPECT_EQ(g.refreshes, std::vector<int>{2});
  // The address is kept to show that a second curve of equal length, even one given as doubles, is
  // written into the same storage.
  const float* array = c.pSamples.data();
  const double again[] = {1.0, 2.0, 4.0};
  g.setCurve(again, 3, 0, 2, *wxBLUE, 1);
  EXPECT_EQ(c.pSamples.data(), array) << "same count, same array";
  EXPECT_EQ(c.fPeak, 4.0f);
  // The cast names the sample type, which a bare nullptr would leave open.
  g.setCurve(static_cast<const float*>(nullptr), 0, 0, 2, *wxBLUE, 1);
  EXPECT_FALSE(c.bVisible);
  EXPECT_EQ(c.iCount, 3) << "hidden, samples kept";
  // A curve of zeros gets the peak 1 instead of 0, so that its inverse stays finite.
  const float zeros[] = {0.0f, 0.0f};
  g.setCurve(zeros, 2, 0, 3, *wxBLUE);
  EXPECT_EQ(g.m_curves[3].fPeak, 1.0f);
}

TEST(GraphCurves, AutomaticRangeSpansEveryStoredCurve) {
  SizedGraph g(400, 300);
  g.m_bAutoScaleY[0] = true;
  // Cleared by hand, so that the true value at the end can only come from setCurve widening the
  // range.
  g.m_bLayoutDirty = false;
  // The ramps cover -3 to 7 and 2 to 12. The range must span both, -3 to 12, and not just the
  // curve stored last.
  const std::vector<float> a = ramp(11, -3.0f, 1.0f), b = ramp(11, 2.0f, 1.0f);
  g.setCurve(a.data(), 11, 0, 0, *wxRED);
  g.setCurve(b.data(), 11, 0, 1, *wxRED);
  EXPECT_EQ(g.m_fMinY[0], -3.0f);
  EXPECT_EQ(g.m_fMaxY[0], 12.0f);
  EXPECT_TRUE(g.m_bLayoutDirty);
}

TEST(GraphCurves, SlotsAxisSetsAndCountsOutsideTheLimitsAreLoggedAndIgnored) {
  SizedGraph g(400, 300);
  const float samples[] = {1.0f, 2.0f};
  // Each row breaks one limit: slot 8 or -1, axis set 2 or -1, or a negative count. The calls pass
  // refresh mode 1, so an accepted one would show up in the recorded requests.
  const struct {
    int curve, count, axisSet;
  } rows[] = {{8, 2, 0}, {-1, 2, 0}, {0, 2, 2}, {0, 2, -1}, {0, -5, 0}};
  for (const auto& row : rows) {
    // A new recorder for each row ties the count of one message to that row alone.
    qelTestLogRecorder log;
    g.setCurve(samples, row.count, 1, row.curve, *wxRED, row.axisSet);
    EXPECT_EQ(log.count(QEL_LOG_ERROR, "Graph: curve"), 1);
  }
  for (const qelGraphCurve& c : g.m_curves) EXPECT_EQ(c.iCount, 0);
  EXPECT_TRUE(g.refreshes.empty());
  // The units obey the same limits: the axis sets are 0 and 1, and any other index must leave all
  // four texts empty.
  g.setXUnit("Hz", 2);
  g.setYUnit("dB", -1);
  EXPECT_TRUE(g.m_unitX[0].empty() && g.m_unitX[1].empty() && g.m_unitY[0].empty() && g.m_unitY[1].empty());
}

TEST(GraphMarkers, TwelveSlotsFilledInOrderAndEmptyTextsTakeNone) {
  SizedGraph g(400, 300);
  // An empty text takes no slot and also asks for no refresh, although the flag is true; the list
  // is still empty after the loop.
  g.addMarker(1, 1, "", true, 0);
  EXPECT_TRUE(g.m_markers[0].sText.empty());
  // The texts run from m0 to m12 for twelve slots, so slot 11 must still hold m11 and not have
  // been overwritten by m12.
  for (int j = 0; j < 13; ++j) g.addMarker(static_cast<float>(j), 0, wxString::Format("m%d", j), false, -1);
  EXPECT_EQ(g.m_markers[11].sText, "m11") << "the thirteenth is dropped";
  EXPECT_TRUE(g.refreshes.empty());
  g.clearMarkers();
  g.addMarker(0, 0, "again", true, 0);
  EXPECT_EQ(g.m_markers[0].sText, "again");
  // The one entry comes from the marker added with the flag true, which requests mode 1. Clearing
  // the markers requested nothing.
  EXPECT_EQ(g.refreshes, std::vector<int>{1});
}

// ---- Read-out -----------------------------------------------------------------

TEST(GraphReadout, EngineeringPrefixes) {
  // The value is scaled until it reads 1 or more before its prefix, so 0.0005 becomes 500.00u and
  // not 0.50m. An empty format means two decimals, and zero gives 0.0 even when the format asks
  // for two.
  const struct {
    float value;
    const char* format;
    const char* text;
  } rows[] = {{12500.0f, "", "12.50k"},   {0.0005f, "", "500.00u"}, {0.0f, "%.2f", "0.0"},
              {1234.5f, "%.2f", "1.23k"}, {-0.25f, "", "-250.00m"}, {3.0e6f, "", "3.00M"},
              {4.5e9f, "", "4.50G"},      {7.0f, "%.0f", "7"}};
  for (const auto& row : rows) EXPECT_EQ(qelGraphModel::formatReadout(row.value, row.format), row.text) << row.value;
  // The flag picks the prefix rule and not just the axis: the same 0.0005 reads 500.0u on the y
  // axis but 0.5m on the x axis.
  const struct {
    float value;
    bool y;
    const char* text;
  } labels[] = {{-64.0f, true, "-64.0"}, {6.0f, true, "6.0"}, {0.0005f, true, "500.0u"},
                {0.0005f, false, "0.5m"}, {2500.0f, false, "2.5k"}, {0.0f, false, "0.0"}};
  for (const auto& row : labels) EXPECT_EQ(qelGraphModel::axisLabel(row.value, row.y), row.text) << row.value;
}

// ---- Round divisions ------------------------------------------------------------

std::vector<std::string> labelsOf(const std::vector<qelGraphDivisions::Tick>& ticks) {
  // The labels are compared as UTF-8, since the degree sign lies outside ASCII.
  std::vector<std::string> out;
  for (const auto& t : ticks) out.push_back(t.label.utf8_string());
  return out;
}

TEST(GraphDivisions, RoundStepsOfEachKindAndTheirLabels) {
  using K = qelGraphDivisions::Kind;
  // The third number limits the steps, not the labels: -1 to 1 with 4 allows four steps of 0.5 and
  // so gets five labels. The step is the smallest round one that fits: 70 / 11 = 6.4 leads to 10.
  // Degrees have steps of their own: 1041 / 11 = 94.6 is too much for 90, so 180 is taken. A range
  // without width gives no ticks.
  const struct {
    float lo, hi;
    int most;
    K kind;
    std::vector<std::string> labels;
  } rows[] = {
      {-64.0f, 6.0f, 11, K::Decimal, {"-60", "-50", "-40", "-30", "-20", "-10", "0"}},
      {-35.4f, 29.6f, 16, K::Decimal, {"-35", "-30", "-25", "-20", "-15", "-10", "-5", "0", "5", "10", "15", "20", "25"}},
      {-1.0f, 1.0f, 4, K::Decimal, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
      {0.0f, 0.3f, 3, K::Decimal, {"0.0", "0.1", "0.2", "0.3"}},
      {-57.3f, 57.3f, 11, K::Degrees, {"-45°", "-30°", "-15°", "0°", "15°", "30°", "45°"}},
      {-830.0f, 211.0f, 11, K::Degrees, {"-720°", "-540°", "-360°", "-180°", "0°", "180°"}},
      {-200.0f, 200.0f, 11, K::Degrees, {"-180°", "-135°", "-90°", "-45°", "0°", "45°", "90°", "135°", "180°"}},
      {-5.0f, 5.0f, 4, K::Degrees, {"-5°", "0°", "5°"}},
      {1.0f, 1.0f, 4, K::Decimal, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.lo) + " .. " + std::to_string(row.hi));
    EXPECT_EQ(labelsOf(qelGraphDivisions::round(row.lo, row.hi, row.most, row.kind)), row.labels);
  }
}

// On the spectrum plots' stretched axis (0 .. 24 kHz over 410 pixels, alinearity 4.5) the
// frequencies of each decade that stay 36 pixels apart; zoomed into a narrow band, round
// values of that band.
TEST(GraphDivisions, FrequenciesKeepTheirLabelsApart) {
  SizedGraph g(500, 300);
  g.setXRange(0.0f, 24000.0f, 0);
  g.setXAlinearity(4.5f, 0);
  // The lambda holds the graph by reference, so the same function follows the new range and
  // alinearity set further down.
  auto pixel = [&g](float x) { return g.xToPixel(x, 0); };
  // The distance is measured from the last label kept. 200 Hz stands only about 22 pixels after
  // 100 Hz, but 100 Hz has been dropped, and from 0 it is about 51 pixels, enough for the limit of
  // 36.
  EXPECT_EQ(labelsOf(qelGraphDivisions::frequencies(0.0f, 24000.0f, pixel, 36.0f)),
            (std::vector<std::string>{"0", "200", "500", "1k", "2k", "5k", "10k", "20k"}))
      << "100 Hz stands 29 pixels from 0";
  // A negative alinearity makes the axis linear, so 100 Hz cover the 410 pixels evenly. Steps of 5
  // Hz would stand only 20.5 pixels apart.
  g.setXAlinearity(-1.0f, 0);
  g.setXRange(1000.0f, 1100.0f, 0);
  EXPECT_EQ(labelsOf(qelGraphDivisions::frequencies(1000.0f, 1100.0f, pixel, 36.0f)),
            (std::vector<std::string>{"1k", "1.01k", "1.02k", "1.03k", "1.04k", "1.05k", "1.06k", "1.07k", "1.08k",
                                      "1.09k", "1.1k"}))
      << "10 Hz steps, 41 pixels apart";
  EXPECT_EQ(qelGraphDivisions::frequencyLabel(2500.0f), "2.5k");
  EXPECT_EQ(qelGraphDivisions::frequencyLabel(20.0f), "20");
}

class GraphReadoutCurve : public ::testing::Test {
 protected:
  // 100 samples over 0..100: a rise of 0.5 per sample up to a flat top from sample 50.
  GraphReadoutCurve() : g(400, 190) {  // plot 310 x 100
    // With 100 samples over 0 to 100, sample k stands at x = k, which lets the tests read
    // positions as sample numbers. The y range of 24.68 puts -12.34 exactly half way down the
    // plot.
    g.m_fMaxX[0] = 100.0f;
    g.m_fMinY[0] = -24.68f;
    g.m_fMaxY[0] = 0.0f;
    g.setXUnit("Hz", 0);
    g.setYUnit("dB", 0);
    // Sample 0 is -25, sample 44 is -3 and sample 50 onwards is 0, so the 3 dB edge of the flat
    // top falls exactly on sample 44.
    for (int k = 0; k < 100; ++k) samples.push_back(k < 50 ? 0.5f * static_cast<float>(k - 50) : 0.0f);
    g.setCurve(samples.data(), 100, 0, 0, *wxRED);
  }
  SizedGraph g;
  std::vector<float> samples;
};

// The point (45, 95) is the left edge of the plot and 50 of its 100 rows down, hence 0.0Hz and
// -12.34dB. The second line shows the curve's own value at that x, not the cursor's height.
TEST_F(GraphReadoutCurve, CursorLineGraphLineAndBandwidth) {
  // Plot-left edge, half way down the plot.
  // Plot-left edge, half way down the plot; nothing lies 3 dB below sample 0.
  EXPECT_EQ(g.readoutText(45, 95).ToStdString(),
            "Cursor position: 0.0Hz = -12.34dB\n\nGraph values: 0.0Hz = -25.00dB");
  // Sample 60 on the flat top: the low edge at sample 44, none on the right.
  const int x = 45 + static_cast<int>(std::ceil(g.xToPixel(60.0f, 0)));
  // Rounding the pixel up keeps the cursor from landing just before sample 60. The curve stays at
  // 0 up to its end, so the upper edge is missing and its place in the text stays blank.
  EXPECT_NE(g.readoutText(x, 95).Find("\nBandwidth: 44 - > Hz (+/-3dB)"), wxNOT_FOUND) << g.readoutText(x, 95);
}

TEST_F(GraphReadoutCurve, OtherUnitsHaveNoBandwidthAndPercentStaysAText) {
  g.setYUnit("Phase", 0);
  EXPECT_EQ(g.readoutText(45, 95).Find("Bandwidth"), wxNOT_FOUND);
  // The percent sign is doubled in the text because the tip runs it through a formatter, which
  // would take a single one as the start of a field.
  g.setYUnit("%", 0);
  EXPECT_NE(g.readoutText(45, 95).Find("-12.34%%"), wxNOT_FOUND) << "escaped for the tip's formatter";
}

TEST_F(GraphReadoutCurve, NothingOutsideThePlotOrWithoutSlotZero) {
  // The left and top edges belong to the plot, the right and bottom ones do not: x runs from 45 to
  // 354 and y from 45 to 144.
  EXPECT_TRUE(g.readoutText(44, 95).empty());
  EXPECT_TRUE(g.readoutText(45 + 310, 95).empty());
  EXPECT_TRUE(g.readoutText(100, 44).empty());
  EXPECT_FALSE(g.readoutText(100, 144).empty());
  EXPECT_TRUE(g.readoutText(100, 145).empty());
  // Without a curve in slot 0 there is no text, even for a point well inside the plot.
  SizedGraph empty(400, 190);
  EXPECT_TRUE(empty.readoutText(100, 95).empty());
}

TEST_F(GraphReadoutCurve, BandwidthSearchesOutwardsFromTheCursorSample) {
  float low = 0, high = 0;
  // The result is false as soon as one edge is missing, but the edge that was found is still
  // delivered; the missing one is -1.
  EXPECT_FALSE(g.findBandwidth(60, &low, &high, 3.0f, 0));
  EXPECT_FLOAT_EQ(low, 44.0f);
  EXPECT_EQ(high, -1.0f);
  // Index 100 is one past the last sample, 99.
  EXPECT_FALSE(g.findBandwidth(100, &low, &high, 3.0f, 0)) << "beyond the curve";
  EXPECT_FALSE(g.findBandwidth(5, &low, &high, 3.0f, 9)) << "no such slot";
}

// ---- Zoom ---------------------------------------------------------------------

TEST(GraphZoom, DragZoomsBothSetsAndZoomOutReturns) {
  SizedGraph g(400, 300);
  // The drag runs from bottom right to top left, so the corners have to be put in order. In x,
  // (100 - 45) / 310 = 0.177 and 155 / 310 = 0.5. In y, counted from the bottom, 1 - 115 / 210 =
  // 0.452 and 1 - 15 / 210 = 0.929.
  ASSERT_TRUE(g.zoomTo(200, 160, 100, 60));
  for (int s = 0; s < 2; ++s) {
    EXPECT_NEAR(g.m_fZoomMinX[s], 0.177f, 0.001f);
    EXPECT_NEAR(g.m_fZoomMaxX[s], 0.5f, 0.001f);
    EXPECT_NEAR(g.m_fZoomMinY[s], 0.452f, 0.001f);
    EXPECT_NEAR(g.m_fZoomMaxY[s], 0.929f, 0.001f);
  }
  EXPECT_TRUE(g.m_bLayoutDirty);
  g.zoomOutFull();
  EXPECT_FLOAT_EQ(g.pixelToX(0.0f, 0), 0.0f);
  EXPECT_FLOAT_EQ(g.pixelToX(310.0f, 1), 1.0f);
  EXPECT_FLOAT_EQ(g.pixelToY(0.0f, 0), 1.0f);
  EXPECT_FALSE(g.zoomTo(100, 60, 100, 160)) << "a band without width";
  // Equal bounds mean no zoom. The refused band must leave that state as it was.
  EXPECT_EQ(g.m_fZoomMinX[0], g.m_fZoomMaxX[0]);
}

// ---- Point caches -------------------------------------------------------------

TEST(GraphPoints, ShortCurveGetsOnePointPerSample) {
  SizedGraph g(400, 300);
  const float samples[] = {0.0f, 1.0f, 2.0f, -1.0f};
  g.m_fMaxY[0] = 1.0f;
  g.setCurve(samples, 4, 0, 0, *wxRED);
  // Points are stored as x and y in turn. Each x is k / 4 × 310, so the last of the four samples
  // stands at 232.5 and not on the right edge.
  g.buildPointCache(0, 0);
  const qelGraphCurve& c = g.m_curves[0];
  ASSERT_EQ(c.iPoints, 4);
  const float xs[] = {0.0f, 77.5f, 155.0f, 232.5f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(c.pPoints[2 * k], xs[k]);
  EXPECT_FLOAT_EQ(c.pPoints[1], 210.0f);
  EXPECT_FLOAT_EQ(c.pPoints[3], 0.0f);
  EXPECT_FLOAT_EQ(c.pPoints[5], 0.0f) << "above the range: on the top edge";
  EXPECT_FLOAT_EQ(c.pPoints[7], 210.0f) << "below the range: on the bottom edge";
}

TEST(GraphPoints, DenseCurveFirstSampleMaximumOrEnvelopePerColumn) {
  SizedGraph g(140, 100);  // plot 50 x 10
  std::vector<float> samples(500);
  // The 500 samples fall ten to a column, with the spike in sixth place. Taking the first sample
  // of a column misses it, while the maximum or the envelope finds it.
  for (int k = 0; k < 500; ++k) samples[k] = (k % 10 == 5) ? 1.0f : 0.0f;
  samples[0] = std::nanf("");
  g.setCurve(samples.data(), 500, 0, 0, *wxRED);
  g.buildPointCache(0, 0);
  const qelGraphCurve& c = g.m_curves[0];
  ASSERT_EQ(c.iPoints, 50);
  EXPECT_FLOAT_EQ(c.pPoints[1], 10.0f) << "not a number: the bottom edge";
  EXPECT_FLOAT_EQ(c.pPoints[3], 10.0f) << "first sample of the column";
  // The cache is not rebuilt by adding a marker; buildPointCache looks at the markers when it is
  // called, so it has to run again here and after the envelope switch.
  g.addMarker(0.5f, 0.5f, "peak", false, 0);
  g.buildPointCache(0, 0);
  EXPECT_FLOAT_EQ(c.pPoints[3], 0.0f) << "with markers: the column's maximum";
  g.m_bEnvelope = true;
  g.buildPointCache(0, 0);
  ASSERT_EQ(c.iPoints, 98) << "the last column repeats the one before";
  // Column 1 holds points 2 and 3, column 2 points 4 and 5.
  EXPECT_NE(c.pPoints[5], c.pPoints[7]) << "both ends of the column";
  // Each column starts at the height where the one before ended, so the line between columns runs
  // level instead of crossing the whole height again.
  EXPECT_EQ(c.pPoints[5], c.pPoints[11]) << "order alternates between columns";
  EXPECT_EQ(c.pPoints[7], c.pPoints[9]);
}

TEST(GraphPoints, ClipRangeSkipsColumnsAndFarPointsAreHeld) {
  SizedGraph g(140, 100);
  std::vector<float> samples(500, 1e30f);
  // Half of the 50 columns, with the column on the limit included, gives columns 0 to 25 and so 26
  // points.
  g.m_fClipMaxX = 0.5f;
  g.setCurve(samples.data(), 500, 0, 0, *wxRED);
  g.buildPointCache(0, 0);
  const qelGraphCurve& c = g.m_curves[0];
  EXPECT_EQ(c.iPoints, 26);
  // A sample of 1e30 would map to an enormous negative pixel; the coordinate is held at -4096 or
  // above.
  for (int k = 0; k < c.iPoints; ++k) EXPECT_GE(c.pPoints[2 * k + 1], -4096.0f);
}

// ---- Drawing ------------------------------------------------------------------

class GraphDrawing : public qelWxTest {};

TEST_F(GraphDrawing, GridFollowsTheDivisionsAndYGridNeedsAUnit) {
  SizedGraph g(400, 300);
  qelBitmap layer(400, 300);
  g.drawStaticLayer(layer, nullptr);
  const wxColour bg = g.m_background, grid = qelMixColours(*wxBLACK, bg, 0.15f);
  auto px = [](wxColour c) { return Px{c.Blue(), c.Green(), c.Red(), 255}; };  // stored blue first
  // 310 px: 8 divisions of 38.75; x = 45 + 4 x 38.75 = 200 is a whole pixel.
  EXPECT_EQ(at(layer, 200, 150), px(grid));
  EXPECT_EQ(at(layer, 202, 150), px(bg));
  // x = 150 lies between the vertical lines at 122.5 and 161.25, so any line colour on this row
  // could only come from the horizontal grid.
  EXPECT_EQ(at(layer, 150, 45), px(bg)) << "no y unit: no horizontal grid";
  g.setYUnit("dB", 0);
  g.drawStaticLayer(layer, nullptr);
  EXPECT_EQ(at(layer, 150, 45), px(grid)) << "the top line of 11 divisions";
  EXPECT_EQ(at(layer, 150, 255), px(qelMixColours(bg, *wxBLACK, 0.5f))) << "the x-axis line";
}

// Round divisions put the grid at round values: with -64 .. 6 dB over a 210-pixel plot the
// 0 dB line stands 6/70 of the height below the top.
TEST_F(GraphDrawing, RoundDivisionsDrawTheGridAtRoundValues) {
  SizedGraph g(400, 300);
  qelBitmap layer(400, 300);
  // Without a unit there would be no horizontal grid to look at.
  g.setYUnit("dB", 0);
  g.setYRange(-64.0f, 6.0f, 0);
  g.m_yDivisions[0] = qelGraphDivisions::Kind::Decimal;
  g.drawStaticLayer(layer, nullptr);
  const wxColour bg = g.m_background, grid = qelMixColours(*wxBLACK, bg, 0.15f);
  auto px = [](wxColour c) { return Px{c.Blue(), c.Green(), c.Red(), 255}; };
  EXPECT_EQ(at(layer, 150, 63), px(grid)) << "0 dB: 45 + 210 x 6 / 70 = 63";
  // Even divisions do put a line on this row, the top edge, so a plain pixel shows that the round
  // ones replaced them.
  EXPECT_EQ(at(layer, 150, 45), px(bg)) << "no line at the top edge, 6 dB";
}

// Round times on the x axis: 0 .. 155 ms over the 310-pixel plot puts a line every 20 ms,
// 40 pixels apart from x = 45, not at the even steps of 38.75 pixels.
TEST_F(GraphDrawing, RoundXDivisionsDrawTheGridAtRoundTimes) {
  SizedGraph g(400, 300);
  qelBitmap layer(400, 300);
  g.setXRange(0.0f, 155.0f, 0);
  const wxColour bg = g.m_background, grid = qelMixColours(*wxBLACK, bg, 0.15f);
  auto px = [](wxColour c) { return Px{c.Blue(), c.Green(), c.Red(), 255}; };
  g.m_xDivisions = qelGraphDivisions::Kind::Decimal;
  g.drawStaticLayer(layer, nullptr);
  EXPECT_EQ(at(layer, 85, 150), px(grid)) << "20 ms";
  EXPECT_EQ(at(layer, 245, 150), px(grid)) << "100 ms";
  // This is where the fourth of the even lines would stand. It is 155 pixels into the plot, or
  // 77.5 ms, which is no multiple of 20.
  EXPECT_EQ(at(layer, 200, 150), px(bg)) << "no even step";
}

TEST_F(GraphDrawing, CurvesAndMarkersReachTheComposition) {
  SizedGraph g(200, 150);  // plot 110 x 60
  qelBitmap layer(200, 150), composition(200, 150);
  g.drawStaticLayer(layer, nullptr);
  // There is one sample for each of the 110 columns. The value 0.5 lies half way down the 60-pixel
  // plot, at y = 45 + 30 = 75.
  const std::vector<float> flat(110, 0.5f);
  g.setCurve(flat.data(), 110, 0, 0, wxColour(255, 0, 0));
  g.composeCurvesAndMarkers(composition, layer, nullptr);
  EXPECT_GT(at(composition, 100, 75)[2], at(layer, 100, 75)[2]) << "the red line half way up";
  g.addMarker(0.5f, 0.5f, "Output (Red)", false, -1);
  g.composeCurvesAndMarkers(composition, layer, nullptr);
  int changed = 0;
  // These rows lie above the plot, which starts at y = 45, so the curve cannot cause the changes
  // counted here.
  for (int y = 5; y < 19; ++y)
    for (int x = 100; x < 195; ++x) changed += at(composition, x, y) != at(layer, x, y);
  EXPECT_GT(changed, 0) << "the legend row at the top right";
  // With the curve hidden and the markers gone, the pixel must equal the layer again: composing
  // starts from the static layer, not from the previous picture.
  g.m_bHideCurves = true;
  g.clearMarkers();
  g.composeCurvesAndMarkers(composition, layer, nullptr);
  EXPECT_EQ(at(composition, 100, 75), at(layer, 100, 75));
}

// ---- The window ---------------------------------------------------------------

class GraphWindow : public qelControlWindowTest {};

TEST_F(GraphWindow, WithoutATypeItStaysBlankAndWithOneItComposes) {
  auto* graph = new qelGraph(panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  const std::vector<float> curve = ramp(64, 0.0f, 1.0f / 64);
  graph->setCurve(curve.data(), 64, 0, 0, *wxGREEN);
  // Stored samples are not enough. Until a type is set there is nothing to compose, and the call
  // returns false.
  EXPECT_FALSE(graph->composeIfDirty());
  graph->setSkinPath("skins");
  graph->setType(0);
  ASSERT_TRUE(graph->composeIfDirty()) << "missing highlight and circle are no error";
  ASSERT_TRUE(graph->m_pStaticLayer);
  EXPECT_EQ(graph->m_pStaticLayer->m_iWidth, 300);
  EXPECT_TRUE(graph->handlesRightClick());
}

TEST_F(GraphWindow, HighlightSetsTheSizeAndIsAddedFaintly) {
  qelWriteSkinImage("skins/graph_highlight_0.jpg", 300, 200, wxColour(255, 255, 255));
  auto* graph = new qelGraph(panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  graph->setSkinPath("skins");
  graph->setType(0);
  ASSERT_TRUE(graph->composeIfDirty());
  ASSERT_TRUE(graph->m_pHighlight);
  // Index 2 is the red byte. The check is a lower bound and not an exact colour, as the highlight
  // is stored as a JPEG, which does not keep exact values.
  const Px inside = at(*graph->m_pComposition, 160, 100);  // between grid lines
  EXPECT_GT(inside[2], 215) << "background lifted by the highlight";
}

TEST_F(GraphWindow, LeftDragZoomsAndTheMenuZoomsOut) {
  auto* graph = new qelGraph(panel, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
  graph->setSkinPath("skins");
  graph->setType(0);
  // The handlers are called directly, in the order press, move, release. The points are those of
  // the model's zoom test in the opposite direction, so the same 0.177 must come out.
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  down.SetPosition(wxPoint(100, 60));
  down.SetLeftDown(true);
  graph->OnLDown(down);
  wxMouseEvent move(wxEVT_MOTION);
  move.SetPosition(wxPoint(200, 160));
  move.SetLeftDown(true);
  graph->OnMotion(move);
  EXPECT_EQ(graph->m_iDragX1, 200);
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetPosition(wxPoint(200, 160));
  graph->OnLUp(up);
  EXPECT_NEAR(graph->m_fZoomMinX[0], 0.177f, 0.001f);
  // Releasing the button also clears the drag start, so no old band is left over.
  EXPECT_EQ(graph->m_iDragX0, 0);
  // The menu command goes through the window's event handler by its resource id, so the binding is
  // tested along with the zoom reset.
  wxCommandEvent zoomOut(wxEVT_MENU, XRCID("IDS_ZOOM_OUT_FULL"));
  graph->GetEventHandler()->ProcessEvent(zoomOut);
  EXPECT_EQ(graph->m_fZoomMinX[0], graph->m_fZoomMaxX[0]);
}

}  // namespace
