#pragma once

// The fixed vocabulary of parameter codes: names, ranges, units, formats and kinds of every code a
// module or the engine answers, and the codes a host may automate, in host order.

#include "engine/qelStockParameter.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct qelStockParameterRow {
  int32_t code;
  const char* szLongName;
  const char* szShortName;
  float fMin;
  float fMax;
  int32_t iKind;
  const char* szUnit = "";        // what the value counts: "dB", "Hz", "ms", "%" or "" for a plain scale
  const char* szFormat = "%.1f";  // the value as a control's tip shows it
};

// Equaliser band codes, one row per band (1st to 8th), columns in the order of
// kEqualiserColumns.
struct qelEqualiserBandCodes {
  const char* szBand;
  int32_t codes[6];
};

struct qelEqualiserColumn {
  const char* szName;
  float fMin;
  float fMax;
  int32_t iKind;
  const char* szUnit = "";
  const char* szFormat = "%.1f";
};

// Rows outside the equaliser family.
std::span<const qelStockParameterRow> qelStockParameterRows();
std::span<const qelEqualiserBandCodes> qelEqualiserBands();
std::span<const qelEqualiserColumn> qelEqualiserColumns();
// The range a code's control can set: its row's, or its equaliser column's. A code the
// table leaves free has the range of an unfilled record, -1..-1, and found false.
struct qelStockParameterRange {
  float fMin = -1.0f;
  float fMax = -1.0f;
  bool found = false;
};
qelStockParameterRange qelStockRangeOf(int32_t code);
// A code's whole description: range, unit and format; found false for a free code.
struct qelStockParameterLook {
  float fMin = -1.0f;
  float fMax = -1.0f;
  const char* szUnit = "";
  const char* szFormat = "";
  bool found = false;
};
qelStockParameterLook qelStockLookOf(int32_t code);
// "<column> (<band>)", made once per process; null outside the family.
const char* qelEqualiserLongName(size_t band, size_t column);
// The automatable codes; the position is the automation index.
std::span<const int32_t> qelAutomatableCodes();
