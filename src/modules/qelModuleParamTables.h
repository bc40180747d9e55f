#pragma once

// The parameter table of every module type, as its registration hands it over, so the
// skin generator and the tests read a module's knobs without making one; and the one
// description of a knob that its row and the stock parameter table give together.

#include "modules/qelHeldRecords.h"
#include "modules/qelParamTable.h"

#include <cstdint>
#include <span>
#include <string_view>

// Keeps rows as the table of type (a later call for the same type replaces it). The
// rows must outlive the process: the modules' tables are constants.
void qelAddParamTable(std::string_view type, std::span<const qelParamRow> rows);
// The table of a registered type; empty for a type that gave none.
std::span<const qelParamRow> qelParamTableOf(std::string_view type);
// The same for the stage records a type's registration describes (qelHeldRecords.h), so
// the tests read where a type keeps its filter and tube records without a list of their own.
void qelAddHeldRecords(std::string_view type, std::span<const qelHeldRecord> records);
std::span<const qelHeldRecord> qelHeldRecordsOf(std::string_view type);

// The row that answers code in rows (as its code or its second code). A code no row
// answers is a fault in the module (owner, its type, and the code are named in the
// std::out_of_range it throws), so the first test that reaches it fails.
const qelParamRow& qelRowOf(std::span<const qelParamRow> rows, int32_t code, const char* owner);
// What the module's defaults give code, as its row says (.startsAt); throws alike when no
// row answers the code or its row gives no default.
float qelRowDefault(std::span<const qelParamRow> rows, int32_t code, const char* owner);

// A knob as the user meets it: the range a control may set, what the module's defaults
// give it, the unit and the value format. A stock code takes range, unit and format
// from the stock table unless its row keeps a range of its own.
struct qelParamDescription {
  float fMin = kQelUndescribed;
  float fMax = kQelUndescribed;
  float fDefault = kQelUndescribed;
  const char* szUnit = "";
  const char* szFormat = "";
  bool ownRange = false;  // the row's range, not the stock table's
  bool described = false;  // a range is known
};
qelParamDescription qelDescribeParam(const qelParamRow& row);
// A code as the stock table alone describes it (no default); not described for a free code.
qelParamDescription qelDescribeStockCode(int32_t code);
