/*
 * Resets stage records to starting values: the tube record is zeroed whole, and both transformer
 * setters share one writer, each passing -1 for the matching form it leaves unset.
 */
#include "modules/stages/qelStageRecordDefaults.h"

#include <cstring>

qelTubeStageParams* clearTubeSettings(qelTubeStageParams* record) {
  if (record != nullptr) std::memset(record, 0, sizeof *record);
  return record;
}

namespace {

void writeTransformer(int32_t matching, float coefficient, qelTransformerSettings* out) {
  // Returning here lets both public setters accept null.
  if (out == nullptr) return;
  out->iMatching = matching;
  out->fPrimaryHighpassHz = 10.0f;
  out->fSecondaryLowpassHz = 12000.0f;
  out->fDirectContribution = 0.05f;
  out->fMatching = coefficient;
  out->fFluxLeakage = 0.0003f;
}

}  // namespace

void setDefaultTransformerSettings(int32_t matching, qelTransformerSettings* out) {
  writeTransformer(matching, -1.0f, out);
}

void setDefaultTransformerSettingsByCoefficient(float coefficient, qelTransformerSettings* out) {
  writeTransformer(-1, coefficient, out);
}
