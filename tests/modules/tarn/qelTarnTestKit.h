#pragma once

// A model of the Tarn line (the amplifier unless told) of either precision on a test
// engine.

#include "modules/tarn/amp_brennixTarn.h"
#include "support/qelModelRig.h"
#include "support/qelPluckedString.h"

template <typename T, int P, template <typename, int> class M = amp_brennixTarn>
using qelTarnRig = qelModelRig<T, P, M>;
