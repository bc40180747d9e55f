#pragma once

#include <wx/colour.h>

#include <vector>

// One curve slot of a graph: the graph's own float copy of the samples and the
// polyline cached from them in plot pixels.
struct qelGraphCurve {
  std::vector<float> pSamples;  // reused while the count stays the same
  int iCount = 0;
  wxColour colour;
  int iAxisSet = 0;
  bool bVisible = true;
  std::vector<float> pPoints;  // (x, y) pairs; empty: to be built at the next composition
  int iPoints = 0;
  float fPeak = 1.0f;
  float fInvPeak = 1.0f;

  bool hasSamples() const { return iCount > 0 && !pSamples.empty(); }
  void dropPoints() {
    pPoints.clear();
    iPoints = 0;
  }
};
