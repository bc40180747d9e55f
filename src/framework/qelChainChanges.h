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

// The engine brackets each of its changes to the chain (a module added or removed, a program
// loaded, a record or a knob set) with these, nested as its own calls nest, from any thread.
// A box or a dialog may run an event loop in the middle of one: while one is under way the
// chain the engine would give is half made, and nothing writes it.
void beginChange();
void endChange();
bool underWay();

}  // namespace qelChainChanges
