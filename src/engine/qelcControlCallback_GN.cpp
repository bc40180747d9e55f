/*
 * Passes each press and release of a control on to the engine, whose two gesture methods decide
 * what the host hears.
 */
#include "engine/qelcControlCallback_GN.h"

#include "engine/qelcGenericNative.h"

template <typename T, int P>
void qelcControlCallback_GN<T, P>::OnControlMouseDown() {
  m_engine.endAutomationGesture();
}

template <typename T, int P>
void qelcControlCallback_GN<T, P>::OnControlMouseUp() {
  m_engine.finishAutomationGesture();
}

template class qelcControlCallback_GN<float, 0>;
template class qelcControlCallback_GN<double, 1>;
