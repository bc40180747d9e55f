#pragma once

// Which vector instructions the convolver's kernels run on. Every x86-64 has SSE2; AVX is
// taken when the processor and the operating system offer it. Both paths compute the same
// expressions in the same order on each value, so they give the same bits: the choice
// changes only the speed.

enum class qelSimdPath {
  kSse2,  // 4 floats or 2 doubles per vector
  kAvx,   // 4 doubles per vector; floats stay on the SSE2 kernels but the FIR (8 per vector)
};

// The fastest path this processor runs; decided once.
qelSimdPath qelSimdPathBest();
// Whether this processor can run the path.
bool qelSimdPathAvailable(qelSimdPath path);
