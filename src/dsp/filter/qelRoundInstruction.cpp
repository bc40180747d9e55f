/*
 * Asks the processor once, during static initialisation, for SSE4.1; other architectures answer
 * false.
 */
#include "dsp/filter/qelRoundInstruction.h"

namespace {

bool processorHasRound() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.1");
#else
  return false;
#endif
}

}  // namespace

bool qelUseRoundInstruction = processorHasRound();
