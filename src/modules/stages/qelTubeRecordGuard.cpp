#include "modules/stages/qelTubeRecordGuard.h"

#include "dsp/tube/qelTubeTypes.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"

#include <cmath>

namespace {

bool clampInto(float& v, float low, float high) {
  if (!std::isfinite(v) || (v >= low && v <= high)) return false;
  v = v < low ? low : high;
  return true;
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
  if (std::isfinite(r.fSupplyVolt) && !(qelSafeFloat(r.fSupplyVolt) > 0.0f)) {
    qelTubeStageParams d;
    qelTubeDefaultParams(qelTubeType(r.iTubeType) != nullptr ? r.iTubeType : 1, d);
    r.fSupplyVolt = d.fSupplyVolt;
    changed = true;
  }
  if (changed) QEL_LOG(QEL_LOG_WARNING, "Tube stage record (type %d) held values out of range; repaired", r.iTubeType);
  return changed;
}
