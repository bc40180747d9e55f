/*
 * Converts a control's range into the units its record keeps, then applies the row's stored floor.
 */
#include "modules/qelHeldRows.h"

#include "modules/qelModuleParamTables.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

qelControlRange qelHeldRows::storedRangeOf(int32_t code) const {
  const qelControlRange r = rangeOf(code);
  const qelParamRow& row = qelRowOf(m_rows, code, m_owner);
  qelControlRange kept = r;
  switch (row.store) {
    case qelParamStore::kPlain:
      // With a divisor of 10, a control range of 0..10 is kept as 0..1.
      if (row.divisor != 1.0f) kept = {r.lo / row.divisor, r.hi / row.divisor};
      break;
    case qelParamStore::kScaled: kept = qelScaledRange(r, row.divisor); break;
    // The ends swap: 0..30 is kept as 70..100.
    case qelParamStore::kHundredMinus: kept = {100.0f - r.hi, 100.0f - r.lo}; break;
    default:
      throw std::out_of_range(std::string(m_owner) + ": parameter code " + std::to_string(code) +
                              " is not kept as a plain or scaled value: no stored range to hold it to");
  }
  // The floor can only raise the low end.
  if (!std::isnan(row.look.fStoredFloor)) kept.lo = std::max(kept.lo, row.look.fStoredFloor);
  return kept;
}
