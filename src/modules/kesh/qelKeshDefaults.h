#pragma once

#include "modules/kesh/qelKeshParams.h"

// Writes the Kesh line's defaults into the named fields, with the output stage's bias
// class of the model (the amplifier and the preamp differ only there); every other
// byte keeps what it held.
void qelWriteKeshDefaults(qelKeshParams& s, float outputBias);
