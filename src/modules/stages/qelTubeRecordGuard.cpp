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

}  // namespace

bool qelGuardTubeRecord(qelTubeStageParams& r) {
  bool changed = clampInto(r.fDynBiasAmount, 0.0f, 3.0f);
  changed |= clampInto(r.fAttenuationDb, -100.0f, 100.0f);
  changed |= clampInto(r.fHeadroomDb, -100.0f, 100.0f);
  changed |= clampInto(r.fCouplingHz, 0.0f, 20000.0f);
  // The cathode's parts far beyond any circuit (a farad, a gigaohm) put the cathode
  // shelf's corner below what its filters can be designed for.
  changed |= clampInto(r.fCk, 0.0f, 1.0e6f);  // uF
  changed |= clampInto(r.fRk, 0.0f, 1.0e6f);  // kilohm
  // As far as the tube editor's sliders reach: a clip limit below its range turns the
  // triode's table inside out, a bias adjust far below it cuts the tube off past its table.
  changed |= clampInto(r.fClipLimit, kQelTubeClipLimitRange.lo, kQelTubeClipLimitRange.hi);
  changed |= clampInto(r.fBiasAdjust, kQelTubeBiasAdjustRange.lo, kQelTubeBiasAdjustRange.hi);
  if (std::isfinite(r.fSupplyVolt) && !(qelSafeFloat(r.fSupplyVolt) > 0.0f)) {
    qelTubeStageParams d;
    qelTubeDefaultParams(qelTubeType(r.iTubeType) != nullptr ? r.iTubeType : 1, d);
    r.fSupplyVolt = d.fSupplyVolt;
    changed = true;
  }
  if (changed) QEL_LOG(QEL_LOG_WARNING, "Tube stage record (type %d) held values out of range; repaired", r.iTubeType);
  return changed;
}
