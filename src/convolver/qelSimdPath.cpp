#include "convolver/qelSimdPath.h"

namespace {

bool processorHasAvx() {
  // Checks the processor flag and that the operating system saves the 256-bit registers.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}

}  // namespace

qelSimdPath qelSimdPathBest() {
  static const qelSimdPath best = processorHasAvx() ? qelSimdPath::kAvx : qelSimdPath::kSse2;
  return best;
}

bool qelSimdPathAvailable(qelSimdPath path) {
  return path == qelSimdPath::kSse2 || qelSimdPathBest() == qelSimdPath::kAvx;
}
