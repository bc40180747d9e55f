#include "modules/stages/qelTubeRecordGuard.h"

#include "dsp/tube/qelTubeTypes.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "modules/qelPrepareHolds.h"

#include <cmath>

namespace {

// v takes held; a change is noted as a hold, so a model's stored record keeps what it held.
bool holdAt(float& v, float held) {
  v = held;
  qelPrepareHolds::held(&v, sizeof v);
  return true;
}

bool clampInto(float& v, float low, float high) {
  if (!std::isfinite(v) || (v >= low && v <= high)) return false;
  return holdAt(v, v < low ? low : high);
}

struct HeldField {
  float qelTubeStageParams::*field;
  qelControlRange range;
};
// As far as the tube editor's sliders reach.
constexpr HeldField kHeldFields[] = {
    {&qelTubeStageParams::fClipSoftness, kQelTubeClipSoftnessRange},
    {&qelTubeStageParams::fDynBiasAmount, kQelTubeDynBiasAmountRange},
    {&qelTubeStageParams::fBiasShiftHz, kQelTubeBiasShiftRange},
    {&qelTubeStageParams::fTrebleBoost, kQelTubeTrebleBoostRange},
    {&qelTubeStageParams::fHeadroomDb, kQelTubeHeadroomRange},
    {&qelTubeStageParams::fAttenuationDb, kQelTubeAttenuationRange},
    {&qelTubeStageParams::fCouplingHz, kQelTubeCouplingRange},
    {&qelTubeStageParams::fBiasClass, kQelTubeBiasClassRange},
    {&qelTubeStageParams::fBiasVolt, kQelTubeBiasVoltRange},
    // The cathode's parts far beyond any circuit (a farad, a gigaohm) put the cathode
    // shelf's corner below what its filters can be designed for.
    {&qelTubeStageParams::fRk, kQelTubeCathodeResistorRange},
    {&qelTubeStageParams::fCk, kQelTubeCathodeCapacitorRange},
    // A clip limit below its range turns the triode's table inside out, a bias adjust far
    // below it cuts the tube off past its table.
    {&qelTubeStageParams::fClipLimit, kQelTubeClipLimitRange},
    {&qelTubeStageParams::fBiasAdjust, kQelTubeBiasAdjustRange},
};

}  // namespace

bool qelGuardTubeRecord(qelTubeStageParams& r) {
  bool changed = false;
  for (const HeldField& h : kHeldFields) changed |= clampInto(r.*h.field, h.range.lo, h.range.hi);
  // The type as the stage reads it says which kind's plate load the record holds.
  const int type = qelTubeTypeAsRead(r.iTubeType);
  const qelControlRange load = qelIsTriodeType(type) ? kQelTubeTriodePlateLoadRange : kQelTubePentodeImpedanceRange;
  changed |= clampInto(r.fRp, load.lo, load.hi);
  // A grid resistor that reads as 0 is none: the input stays flat, as stored defaults rely on.
  const qelControlRange grid = kQelTubeGridResistorRange;
  if (qelSafeFloat(r.fRg) != 0.0f) changed |= clampInto(r.fRg, grid.lo, grid.hi);
  if (std::isfinite(r.fSupplyVolt) && !(qelSafeFloat(r.fSupplyVolt) > 0.0f)) {
    qelTubeStageParams d;
    qelTubeDefaultParams(type, d);
    changed |= holdAt(r.fSupplyVolt, d.fSupplyVolt);
  }
  changed |= clampInto(r.fSupplyVolt, kQelTubeSupplyRange.lo, kQelTubeSupplyRange.hi);
  if (changed) QEL_LOG(QEL_LOG_WARNING, "Tube stage record (type %d) held values out of range; repaired", r.iTubeType);
  return changed;
}
