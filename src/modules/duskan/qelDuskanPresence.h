#pragma once

// The Duskan line's presence and resonance network in the feedback path: its
// components, both pots at 0 until the model's knobs are replayed.

#include "modules/stages/qelcPresence.h"

template <typename T, int P>
void qelLoadDuskanPresence(qelcPresence<T, P>& presence, T fs) {
  presence.m_sampleRate = fs;
  presence.m_r1 = T(1350);
  presence.m_r2 = T(33000);
  presence.m_presencePot = T(10000);
  presence.m_c1 = static_cast<T>(2.2e-7f);
  presence.m_resonancePot = T(1000000);
  presence.m_c2 = static_cast<T>(1e-8f);
  presence.m_presencePosition = T(0);
  presence.m_resonancePosition = T(0);
}
