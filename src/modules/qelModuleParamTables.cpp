/*
 * Keeps a registry of parameter rows and held records by module type, and merges a row with the
 * stock table into one description. Lookups by type answer an unknown type with an empty span,
 * whereas lookups by code throw.
 */
#include "modules/qelModuleParamTables.h"

#include "engine/qelStockParameterTable.h"

#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Tables {
  std::mutex lock;
  // The type names are copied but the spans only view their arrays, which must outlive the
  // registry's use.
  std::vector<std::pair<std::string, std::span<const qelParamRow>>> byType;
  std::vector<std::pair<std::string, std::span<const qelHeldRecord>>> recordsByType;
};

Tables& tables() {
  // Built on the first call, so a table can be added during static initialization.
  static Tables t;
  return t;
}

}  // namespace

void qelAddParamTable(std::string_view type, std::span<const qelParamRow> rows) {
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  for (auto& entry : t.byType)
    if (entry.first == type) {
      // Adding a type again replaces its rows instead of making a second entry.
      entry.second = rows;
      return;
    }
  t.byType.emplace_back(std::string(type), rows);
}

std::span<const qelParamRow> qelParamTableOf(std::string_view type) {
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  for (const auto& entry : t.byType)
    if (entry.first == type) return entry.second;
  return {};
}

void qelAddHeldRecords(std::string_view type, std::span<const qelHeldRecord> records) {
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  for (auto& entry : t.recordsByType)
    if (entry.first == type) {
      entry.second = records;
      return;
    }
  t.recordsByType.emplace_back(std::string(type), records);
}

std::span<const qelHeldRecord> qelHeldRecordsOf(std::string_view type) {
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  for (const auto& entry : t.recordsByType)
    if (entry.first == type) return entry.second;
  return {};
}

const qelParamRow& qelRowOf(std::span<const qelParamRow> rows, int32_t code, const char* owner) {
  const qelParamRow* row = qelFindParam(rows, code);
  if (row == nullptr) throw std::out_of_range(std::string(owner) + ": parameter code " + std::to_string(code) + " has no row");
  return *row;
}

float qelRowDefault(std::span<const qelParamRow> rows, int32_t code, const char* owner) {
  const float v = qelRowOf(rows, code, owner).look.fDefault;
  // NaN marks a default the row never gave; 0 is a valid default.
  if (std::isnan(v))
    throw std::out_of_range(std::string(owner) + ": parameter code " + std::to_string(code) +
                            " has a row without a default (.startsAt)");
  return v;
}

qelParamDescription qelDescribeStockCode(int32_t code) {
  qelParamDescription d;
  const qelStockParameterLook stock = qelStockLookOf(code);
  if (!stock.found) return d;
  d.fMin = stock.fMin;
  d.fMax = stock.fMax;
  d.szUnit = stock.szUnit;
  d.szFormat = stock.szFormat;
  d.described = true;
  return d;
}

qelParamDescription qelDescribeParam(const qelParamRow& row) {
  qelParamDescription d = qelDescribeStockCode(row.code);
  const bool stock = d.described;
  d.fDefault = row.look.fDefault;
  // Both ends must be given; with only one, the stock range stays.
  if (!std::isnan(row.look.fMin) && !std::isnan(row.look.fMax)) {
    d.fMin = row.look.fMin;
    d.fMax = row.look.fMax;
    // Set only when the row replaces a stock range; a free code with its own range is described
    // but leaves this flag false.
    d.ownRange = stock;
    d.described = true;
  }
  if (row.look.szUnit != nullptr) d.szUnit = row.look.szUnit;
  if (row.look.szFormat != nullptr) d.szFormat = row.look.szFormat;
  return d;
}
