#include "modules/stages/qelTubeStageSetup.h"

#include "modules/stages/qelTubeRecordGuard.h"

void qelSetupTubeStages(float fs, float dryFactor, qelTubeStageParams* records, II_qelcTube* const* stages,
                        size_t count) {
  for (size_t k = 0; k < count; ++k) {
    records[k].fSupplyScale = dryFactor;
    qelGuardTubeRecord(records[k]);
  }
  for (size_t k = 0; k < count; ++k) stages[k]->setup(fs, &records[k]);
}
