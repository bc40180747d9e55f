#include "modules/stages/qelTubeRecordGuard.h"

#include "dsp/tube/qelTubeSetupRepairs.h"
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
    {&qelTubeStageParams::fTrebleBoost, kQelTubeTrebleBoostRange},
    {&qelTubeStageParams::fHeadroomDb, kQelTubeHeadroomRange},
    {&qelTubeStageParams::fAttenuationDb, kQelTubeAttenuationRange},
    {&qelTubeStageParams::fCouplingHz, kQelTubeCouplingRange},
    {&qelTubeStageParams::fBiasClass, kQelTubeBiasClassRange},
    {&qelTubeStageParams::fBiasVolt, kQelTubeBiasVoltRange},
    // The cathode capacitor far beyond any circuit (a farad) puts the cathode shelf's
    // corner below what its filters can be designed for.
    {&qelTubeStageParams::fCk, kQelTubeCathodeCapacitorRange},
    // A clip limit below its range turns the triode's table inside out, a bias adjust far
    // below it cuts the tube off past its table.
    {&qelTubeStageParams::fClipLimit, kQelTubeClipLimitRange},
    {&qelTubeStageParams::fBiasAdjust, kQelTubeBiasAdjustRange},
};

// A resistance the stage's setup takes the tube type's own for is left to it; any other is
// held, as the cathode resistor far beyond any circuit (a gigaohm) would move the shelf's
// corner as a farad does.
bool holdResistance(float& v, qelControlRange range, bool zeroAllowed) {
  if (qelTubeTakesTypesOwn(v, zeroAllowed)) return false;
  return clampInto(v, range.lo, range.hi);
}

}  // namespace

bool qelGuardTubeRecord(qelTubeStageParams& r) {
  bool changed = false;
  for (const HeldField& h : kHeldFields) changed |= clampInto(r.*h.field, h.range.lo, h.range.hi);
  // The stage's own repair of a bias-shift corner it cannot use comes first, so its corner
  // plays; what it would take as stored is held.
  if (qelTubeBiasShiftRepaired(r.fBiasShiftHz))
    changed |= holdAt(r.fBiasShiftHz, kQelTubeRepairedBiasShiftHz);
  else
    changed |= clampInto(r.fBiasShiftHz, kQelTubeBiasShiftRange.lo, kQelTubeBiasShiftRange.hi);
  changed |= holdResistance(r.fRk, kQelTubeCathodeResistorRange, true);
  // The type as the stage reads it says which kind's plate load the record holds.
  const int type = qelTubeTypeAsRead(r.iTubeType);
  const qelControlRange load = qelIsTriodeType(type) ? kQelTubeTriodePlateLoadRange : kQelTubePentodeImpedanceRange;
  changed |= holdResistance(r.fRp, load, false);
  // A grid resistor that reads as 0 is none: the input stays flat, as stored defaults rely on.
  if (qelSafeFloat(r.fRg) != 0.0f) changed |= holdResistance(r.fRg, kQelTubeGridResistorRange, true);
  if (std::isfinite(r.fSupplyVolt) && !(qelSafeFloat(r.fSupplyVolt) > 0.0f)) {
    qelTubeStageParams d;
    qelTubeDefaultParams(type, d);
    changed |= holdAt(r.fSupplyVolt, d.fSupplyVolt);
  }
  changed |= clampInto(r.fSupplyVolt, kQelTubeSupplyRange.lo, kQelTubeSupplyRange.hi);
  if (changed) QEL_LOG(QEL_LOG_WARNING, "Tube stage record (type %d) held values out of range; repaired", r.iTubeType);
  return changed;
}
