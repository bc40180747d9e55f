#pragma once

// The re-prepare contract of the Tweak editors: editors of records that a module reads
// only when it is prepared (tone stack, tube stage, feedback loop, cabinet, power supply,
// signal shaping, transformer, speakers, microphone) are followed by exactly one
// unprepare and one prepare, changed or not; filter and level editors write live
// objects and measurements run offline, so those never re-prepare.

#include <cstdint>

class II_miscCoreAccess;

bool qelTweakKindReprepares(int32_t kind);

// unprepare() then prepare(); each takes the engine lock and the skip bracket itself.
void qelReprepareModule(II_miscCoreAccess& module);
