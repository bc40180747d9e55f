#pragma once

// "/live_preset.dat" in the data directory: the whole file is one preset chunk of
// the engine's state, written at exit and applied at start. Touches files: GUI
// thread only.

#include <string>

class II_miscNativeAccess;

// The data directory's "/live_preset.dat"; empty without a data directory.
std::string qelLivePresetPath();
// Captures the engine and replaces the file only after the whole chunk was written.
bool qelSaveLivePreset(II_miscNativeAccess& engine, const std::string& path);
// Applies the file as a chunk that did not come from a bank; false when it did not
// open, was empty or too large to be a chunk, or the engine refused it.
bool qelApplyLivePreset(II_miscNativeAccess& engine, const std::string& path);
