#pragma once

#include "modules/kesh/qelKeshParams.h"

// Writes the Kesh line's defaults into the named fields no row of the model's own
// describes, with the output stage's bias class of the model (the amplifier and the
// preamp differ only there); every other byte keeps what it held. The drive, output
// level, noise control, presence and resonance come from their rows (writeRowDefaults).
void qelWriteKeshDefaults(qelKeshParams& s, float outputBias);
