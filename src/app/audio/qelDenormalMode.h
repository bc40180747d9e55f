#pragma once

// Sets flush-to-zero, and denormals-are-zero where the processor has it, in the
// calling thread's SSE control word. Protects that thread only.
void qelSetFlushDenormals();

// True when the calling thread flushes denormal results to zero.
bool qelIsFlushingDenormals();
