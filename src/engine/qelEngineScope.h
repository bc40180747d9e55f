#pragma once

// Scope names of engine operations carry the engine's precision, as
// "qelcGenericNative<float, 0>::moveModule" or "qelcGenericNative<double, 1>::moveModule".

#include "framework/qelScopeLogger.h"

#define QEL_ENGINE_SCOPE(klass, op) \
  QEL_SCOPE(P == 0 ? klass "<float, 0>::" op : klass "<double, 1>::" op)
