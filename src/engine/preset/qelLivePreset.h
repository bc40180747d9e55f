#pragma once

// "/live_preset.dat" in the data directory: the whole file is one preset chunk of
// the engine's state, written at exit and applied at start. Touches files: GUI
// thread only.

#include <cstdint>
#include <string>
#include <vector>

class II_miscNativeAccess;

// The data directory's "/live_preset.dat"; empty without a data directory.
std::string qelLivePresetPath();
// Captures the engine and replaces the file only after the whole chunk was written. A file
// that cannot be written (a full disk) is logged and told to the user in one box, with the
// reason; with failure given, the reason goes there instead and the caller tells the user.
bool qelSaveLivePreset(II_miscNativeAccess& engine, const std::string& path, std::string* failure = nullptr);
// The same for a chunk captured already.
bool qelWriteLivePreset(const std::vector<uint8_t>& chunk, const std::string& path, std::string* failure = nullptr);

enum class qelLivePresetResult {
  None,        // no file: the normal first run
  Empty,       // a file that holds nothing: the start plays what a first run plays, and
               // one box says that the file held nothing
  Applied,     // the engine took the whole chunk
  Unreadable,  // not read whole (the file could not be read, the engine refused it, or
               // loading passed over some of it): the file as it was is kept aside, and the
               // user told once what was passed over and where the file is kept
  Unkept,      // as Unreadable, but the file could not be kept aside: it must not be
               // written over
};
// Applies the file as a chunk that did not come from a bank (restoreLastChain); restored,
// when given, receives the chunk when it was applied whole (Applied) and is emptied
// otherwise. Of a file not read whole the user hears in one box alone.
qelLivePresetResult qelApplyLivePreset(II_miscNativeAccess& engine, const std::string& path,
                                       std::vector<uint8_t>* restored = nullptr);
