#pragma once

#include "modules/oberlin/qelOberlinParams.h"

// Writes the Oberlin amplifier's defaults into the named fields no row of the model's
// own describes (the drive and output level come from their rows, writeRowDefaults);
// every other byte (tone-stack record tails, the reserved tails of the stage records,
// the reserved block at the end) keeps what it held.
void qelWriteOberlinDefaults(qelOberlinParams& s);
