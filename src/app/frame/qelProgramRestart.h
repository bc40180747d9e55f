#pragma once

// Replaces the running program with a fresh start of itself: the same executable,
// arguments and environment, in the same process. Returns only when that failed
// (logged). The caller saves what must survive first: nothing is torn down.
bool qelRestartProgram();
