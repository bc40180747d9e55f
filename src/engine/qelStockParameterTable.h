#pragma once

// The fixed vocabulary of parameter codes: names, ranges and kinds of every code a
// module or the engine answers, and the codes a host may automate, in host order.

#include "engine/qelStockParameter.h"

#include <cstdint>
#include <span>

struct qelStockParameterRow {
  int32_t code;
  const char* szLongName;
  const char* szShortName;
  float fMin;
  float fMax;
  int32_t iKind;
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
};

// Rows outside the equaliser family.
std::span<const qelStockParameterRow> qelStockParameterRows();
std::span<const qelEqualiserBandCodes> qelEqualiserBands();
std::span<const qelEqualiserColumn> qelEqualiserColumns();
// The automatable codes; the position is the automation index.
std::span<const int32_t> qelAutomatableCodes();
