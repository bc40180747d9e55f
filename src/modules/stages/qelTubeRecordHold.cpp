#include "modules/stages/qelTubeRecordHold.h"

#include "dsp/tube/qelTubeSetupRepairs.h"
#include "dsp/tube/qelTubeTypes.h"
#include "framework/qelNumeric.h"

#include <cstring>

namespace {

// v takes held; true when that changed its bits.
bool holdAt(float& v, float held) {
  if (std::memcmp(&v, &held, sizeof v) == 0) return false;
  v = held;
  return true;
}

bool holdInto(float& v, qelControlRange range) { return holdAt(v, qelHeldControl(v, range)); }

// A resistance the stage's setup takes the tube type's own for is left to it; any other is
// held, as the cathode resistor far beyond any circuit (a gigaohm) would move the shelf's
// corner as a farad does.
bool holdResistance(float& v, qelControlRange range, bool zeroAllowed) {
  if (qelTubeTakesTypesOwn(v, zeroAllowed)) return false;
  return holdInto(v, range);
}

}  // namespace

bool qelHoldTubeRecord(qelTubeStageParams& r) {
  // The type as the stage reads it says which kind's plate load the record holds.
  const int type = qelTubeTypeAsRead(r.iTubeType);
  bool changed = false;
  for (const qelTubeSliderField& f : kQelTubeSliderFields) {
    float& v = r.*f.field;
    switch (f.rule) {
      case qelTubeHoldRule::kRange: changed |= holdInto(v, f.range); break;
      // The stage's own repair of a bias-shift corner it cannot use comes first, so its
      // corner plays; what it would take as stored is held.
      case qelTubeHoldRule::kBiasShift:
        changed |= qelTubeBiasShiftRepaired(v) ? holdAt(v, kQelTubeRepairedBiasShiftHz) : holdInto(v, f.range);
        break;
      case qelTubeHoldRule::kResistance: changed |= holdResistance(v, f.range, true); break;
      // A grid resistor that reads as 0 is none: the input stays flat, as stored defaults rely on.
      case qelTubeHoldRule::kGridResistor:
        if (qelSafeFloat(v) != 0.0f) changed |= holdResistance(v, f.range, true);
        break;
      case qelTubeHoldRule::kPlateLoad:
        changed |= holdResistance(v, qelIsTriodeType(type) ? f.range : kQelTubePentodeImpedanceRange, false);
        break;
      case qelTubeHoldRule::kSupply:
        if (!(qelSafeFloat(v) > 0.0f)) {
          qelTubeStageParams d;
          qelTubeDefaultParams(type, d);
          changed |= holdAt(v, d.fSupplyVolt);
        }
        changed |= holdInto(v, f.range);
        break;
    }
  }
  return changed;
}
