/*
 * Turns the lead gain knob into shelf settings by reading three tables at one tapered position.
 */
#include "modules/tarn/qelTarnControls.h"

namespace {

constexpr qelPoint kFrequency[] = {{0, 200}, {5, 200}, {7.5, 200}, {10, 200}};
constexpr qelPoint kGain[] = {{0, -24}, {1, -22}, {2.5, -15.5}, {5, -11}, {7.5, -8.2}, {10, -6}};
// At the bottom K is 0.025, so this gives 0.025, not silence.
constexpr qelPoint kOutput[] = {{0, 0}, {1, 1}, {10, 1}};

}  // namespace

qelTarnLeadShelf qelTarnLeadGain(float position) {
  const double k = 10.0 * static_cast<double>(qelPotTaper(0.05f, position));
  return {qelPointTable(kFrequency, k), qelPointTable(kGain, k), qelPointTable(kOutput, k)};
}
