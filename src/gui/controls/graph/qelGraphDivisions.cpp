/*
 * Picks round tick values for an axis and writes their labels. The step comes from the span and
 * the allowed number of divisions, and round lists its multiples within the range. For
 * frequencies, candidates are offered in order of importance and dropped when too close in pixels,
 * with round as the fallback when too few remain.
 */
#include "gui/controls/graph/qelGraphDivisions.h"

#include <algorithm>
#include <cmath>

namespace {

// The least of 1, 2 and 5 times a power of ten that is at least raw.
double decimalStep(double raw) {
  // A raw step of 0.3 has the decade 0.1, so 0.1 and 0.2 are too small and 0.5 is returned.
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= raw * (1.0 - 1e-6)) return m * decade;  // a float range's round-off is no step
  return 10.0 * decade;
}

wxString decimalLabel(double value, double step, const char* unit) {
  // Step 0.05 gives 1.3 and so two decimals; the 1e-9 keeps round-off at an exact power of ten
  // from adding one.
  const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  wxString text = wxString::Format("%.*f", decimals, value);
  // A value that rounds to zero reads 0, never -0.
  if (text.StartsWith("-") && text.find_first_not_of("-0.") == wxString::npos) text.Remove(0, 1);
  return text + wxString::FromUTF8(unit);
}

}  // namespace

double qelGraphDivisions::step(float lo, float hi, int most, Kind kind) {
  const double raw = (static_cast<double>(hi) - lo) / std::max(most, 1);
  // Written as a negation so that NaN ends here too, along with an empty or reversed range.
  if (!(raw > 0.0) || !std::isfinite(raw)) return 1.0;
  if (kind != Kind::Degrees || raw <= 10.0) return decimalStep(raw);
  for (double degrees : {15.0, 30.0, 45.0, 90.0})
    if (degrees >= raw) return degrees;
  // Above 90 the multiples of 180 take over: raw 200 gives 180 * 2 = 360.
  return 180.0 * decimalStep(raw / 180.0);
}

std::vector<qelGraphDivisions::Tick> qelGraphDivisions::round(float lo, float hi, int most, Kind kind) {
  std::vector<Tick> ticks;
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  const double s = step(lo, hi, most, kind);
  const char* unit = kind == Kind::Degrees ? "\xC2\xB0" : "";
  // Whole multiples of the step, so that no sum of steps drifts off a round value.
  const double first = std::ceil(lo / s - 1e-6), last = std::floor(hi / s + 1e-6);
  for (double i = first; i <= last; ++i) ticks.push_back({static_cast<float>(i * s), decimalLabel(i * s, s, unit)});
  return ticks;
}

wxString qelGraphDivisions::frequencyLabel(float hz) {
  if (std::fabs(hz) < 1000.0f) return decimalLabel(hz, hz == std::floor(hz) ? 1.0 : 0.1, "");
  return wxString::Format("%gk", hz / 1000.0);
}

std::vector<qelGraphDivisions::Tick> qelGraphDivisions::frequencies(float lo, float hi,
                                                                    const std::function<float(float)>& pixelOf,
                                                                    float gap) {
  std::vector<Tick> ticks;
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  std::vector<float> kept;
  auto keep = [&](double f) {
    if (f < lo || f > hi) return;
    const float px = pixelOf(static_cast<float>(f));
    for (float other : kept)
      if (std::fabs(pixelOf(other) - px) < gap) return;
    kept.push_back(static_cast<float>(f));
  };
  keep(0.0);
  const int top = static_cast<int>(std::floor(std::log10(std::max(hi, 1.0f))));
  // Coarser mantissas go through all decades first, so a 2 or 5 cannot take the room of a power of
  // ten.
  for (const auto& mantissas : {std::vector<double>{1.0}, {2.0, 5.0}, {3.0, 4.0, 6.0, 7.0, 8.0, 9.0}})
    for (int decade = 0; decade <= top; ++decade)
      for (double m : mantissas) keep(m * std::pow(10.0, decade));
  if (kept.size() < 3) {
    kept.clear();
    const int most = std::max(2, static_cast<int>((pixelOf(hi) - pixelOf(lo)) / gap));
    for (const Tick& t : round(lo, hi, most, Kind::Decimal)) keep(t.value);
  }
  std::sort(kept.begin(), kept.end());
  for (float f : kept) ticks.push_back({f, frequencyLabel(f)});
  return ticks;
}
