/*
 * Sets up a run of tube stages, each from its own record, after the dry factor has been written
 * into the records. Both public overloads share one template and differ only in how the k-th
 * record is reached.
 */
#include "modules/stages/qelTubeStageSetup.h"


namespace {

// record(k) gives the k-th stage's record.
template <typename Records>
void setupStages(float fs, float dryFactor, Records record, II_qelcTube* const* stages, size_t count) {
  // The factor goes in first because each setup call below is handed its record's address.
  for (size_t k = 0; k < count; ++k) record(k).fSupplyScale = dryFactor;
  for (size_t k = 0; k < count; ++k) stages[k]->setup(fs, &record(k));
}

}  // namespace

void qelSetupTubeStages(float fs, float dryFactor, qelTubeStageParams* records, II_qelcTube* const* stages,
                        size_t count) {
  setupStages(fs, dryFactor, [records](size_t k) -> qelTubeStageParams& { return records[k]; }, stages, count);
}

void qelSetupTubeStages(float fs, float dryFactor, qelTubeStageParams* const* records, II_qelcTube* const* stages,
                        size_t count) {
  setupStages(fs, dryFactor, [records](size_t k) -> qelTubeStageParams& { return *records[k]; }, stages, count);
}
