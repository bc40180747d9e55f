/*
 * Finds the range a stored control is held to, from the stock table or a module's rows, and throws
 * when there is none.
 */
#include "modules/qelHeldControl.h"

#include "engine/qelStockParameterTable.h"
#include "modules/qelModuleParamTables.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void undescribed(const char* owner, int32_t code, const char* what) {
  throw std::out_of_range(std::string(owner) + ": parameter code " + std::to_string(code) + " " + what +
                          ": no range to hold its stored value to");
}

qelControlRange rangeOfRow(const qelParamRow& row, const char* owner) {
  const qelParamDescription d = qelDescribeParam(row);
  // A row counts as described by a stock code or by both ends of its own range; one end alone on a
  // free code still throws.
  if (!d.described) undescribed(owner, row.code, "has a row without .ranges() and the stock table leaves it free");
  return {d.fMin, d.fMax};
}

}  // namespace

qelControlRange qelControlRangeOf(int32_t code) {
  const qelStockParameterRange r = qelStockRangeOf(code);
  if (!r.found) undescribed("stock table", code, "is free (a module's own)");
  return {r.fMin, r.fMax};
}

qelControlRange qelControlRangeOf(std::span<const qelParamRow> rows, int32_t code, const char* owner) {
  return rangeOfRow(qelRowOf(rows, code, owner), owner);
}
