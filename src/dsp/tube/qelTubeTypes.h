#pragma once

// The eighteen tube types: names, kinds, internal constants and default records.

#include "dsp/tube/qelTubeStageParams.h"

inline constexpr int QEL_TUBE_TYPE_COUNT = 18;

struct qelTubeTypeInfo {
  const char* name;   // as the editors list it
  bool triode;
  float mu, ex, kg1, kp, kvb;
  float rpInternal;   // kilohm
  float cgkPf, cgpPf;
};

// The type table entry, or null for a number outside 0..17.
const qelTubeTypeInfo* qelTubeType(int tubeType);

// The type a stage reads a number as: one outside the table has no law and acts as the
// table's nearest end.
int qelTubeTypeAsRead(int tubeType);

// True for the triode types; every other number (pentodes, unknown) is not a triode.
bool qelIsTriodeType(int tubeType);

// Overwrites all 180 bytes of params with the default record of the type.
void qelTubeDefaultParams(int tubeType, qelTubeStageParams& params);
