#pragma once

// A started single-precision engine for the harnesses that feed the engine: the engine
// tests' modules, the shipped preset keys, and bank 0 holding program 0 (a gain module)
// as the current program. Created on first use in the frame's data directory.

#include "engine/qelEngineTestKit.h"

#include <cstdint>
#include <string>
#include <vector>

using qelFuzzEngineType = qelTestEngine<float, 0>;

qelFuzzEngineType& qelFuzzEngine();

// The engine set back to program 0 of bank 0 for the next input, its test records cleared
// (they would otherwise grow with every run).
qelFuzzEngineType& qelFuzzEngineForRun();

// Chunks the engine writes and chunks built record by record (good and broken ones).
std::vector<std::string> qelFuzzPresetChunkSeeds();
