#include "modules/qelModuleParamTables.h"

#include "engine/qelStockParameterTable.h"

#include <cmath>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Tables {
  std::mutex lock;
  std::vector<std::pair<std::string, std::span<const qelParamRow>>> byType;
};

Tables& tables() {
  static Tables t;
  return t;
}

}  // namespace

void qelAddParamTable(std::string_view type, std::span<const qelParamRow> rows) {
  Tables& t = tables();
  std::lock_guard<std::mutex> hold(t.lock);
  for (auto& entry : t.byType)
    if (entry.first == type) {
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
  if (!std::isnan(row.look.fMin) && !std::isnan(row.look.fMax)) {
    d.fMin = row.look.fMin;
    d.fMax = row.look.fMax;
    d.ownRange = stock;
    d.described = true;
  }
  if (row.look.szUnit != nullptr) d.szUnit = row.look.szUnit;
  if (row.look.szFormat != nullptr) d.szFormat = row.look.szFormat;
  return d;
}
