#pragma once

// Where a plot's grid lines stand when they mark round values rather than even pixel
// steps, and what their labels read: a level axis in whole dB at a 1-2-5 step, a phase
// axis in degrees at 15, 30, 45, 90 or a multiple of 180, a frequency axis at the 1-2-5
// values of each decade that keep their labels apart on the stretched scale.

#include <wx/string.h>

#include <functional>
#include <vector>

class qelGraphDivisions {
 public:
  enum class Kind {
    Even,     // even pixel steps, labels with an engineering prefix (the graph's own)
    Decimal,  // 1, 2 or 5 times a power of ten
    Degrees,  // 15, 30, 45, 90, multiples of 180 (below 10, as Decimal); labels carry "°"
    Frequency,  // an x axis only: the values frequencies() marks, on a stretched scale
  };
  struct Tick {
    float value;
    wxString label;
  };

  // The round values of lo..hi, at most most divisions apart, lowest first.
  static std::vector<Tick> round(float lo, float hi, int most, Kind kind);
  // The step round divides lo..hi by: the least of its kind that gives at most most divisions.
  static double step(float lo, float hi, int most, Kind kind);
  // The frequencies of lo..hi to mark on an axis whose pixel of a frequency is pixelOf:
  // 0, then 1, 2 and 5, then 3, 4, 6, 7, 8 and 9 times each power of ten, each kept only
  // at least gap pixels from every one kept before. With fewer than three (a zoomed
  // axis), round values at most gap pixels apart on average instead.
  static std::vector<Tick> frequencies(float lo, float hi, const std::function<float(float)>& pixelOf, float gap);
  // A frequency label: "500", "1k", "2.5k".
  static wxString frequencyLabel(float hz);
};
