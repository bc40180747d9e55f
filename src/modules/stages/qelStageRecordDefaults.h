#pragma once

// Constructors and default writers of the stage records the maker models keep in
// their parameter blocks, besides those of the stages themselves.

#include "dsp/transformer/qelTransformerSettings.h"
#include "dsp/tube/qelTubeStageParams.h"

#include <cstdint>

// Every byte of the tube record zero.
qelTubeStageParams* clearTubeSettings(qelTubeStageParams* record);
// {matching, 10 Hz, 12000 Hz, 0.05, -1 (coefficient unset), 0.0003}.
void setDefaultTransformerSettings(int32_t matching, qelTransformerSettings* out);
// {-1 (integer unset), 10 Hz, 12000 Hz, 0.05, coefficient, 0.0003}.
void setDefaultTransformerSettingsByCoefficient(float coefficient, qelTransformerSettings* out);
