#pragma once

// Sets up a model's tube stages from its records: the supply's dry factor goes into
// every record first (it is stored with the next preset), each record is repaired
// where no stage could play it, then each stage reads its record.

#include "dsp/tube/II_qelcTube.h"
#include "dsp/tube/qelTubeStageParams.h"

#include <cstddef>

// records[k] is the record of stages[k].
void qelSetupTubeStages(float fs, float dryFactor, qelTubeStageParams* records, II_qelcTube* const* stages,
                        size_t count);
// The same for records that do not lie side by side in the model's record.
void qelSetupTubeStages(float fs, float dryFactor, qelTubeStageParams* const* records, II_qelcTube* const* stages,
                        size_t count);
