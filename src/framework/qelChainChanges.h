#pragma once

// A count of the changes made to what the chain file keeps (a module added, removed or
// moved, a knob set, a program loaded, a plug-in's own parameter or state changed, its
// editor closed). The program writes the chain a few seconds after the count moves; what
// moves it only raises the count, so it may do so from any thread, the audio thread
// included (one lock-free increment).

#include <cstdint>

namespace qelChainChanges {

void mark();
uint64_t count();

}  // namespace qelChainChanges
