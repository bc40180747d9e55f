#pragma once

// The draw that places each tube stage's high-frequency corner a little apart
// from the others. Process-wide and seedable, so a run can be repeated.

#include <cstdint>

// A value in 0..2^31-1; safe from any thread.
uint32_t qelTubeRandomNext();

// Restarts the sequence.
void qelTubeRandomSeed(uint64_t seed);
