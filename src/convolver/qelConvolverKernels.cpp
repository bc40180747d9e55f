#include "convolver/qelConvolverKernels.h"

#include "convolver/qelConvolverKernelBodies.h"
#include "convolver/qelSimd.h"

// Built with AVX enabled, in qelConvolverKernelsAvx.cpp.
extern const qelConvolverKernels<float> g_qelConvolverKernelsAvxFloat;
extern const qelConvolverKernels<double> g_qelConvolverKernelsAvx;

template <>
const qelConvolverKernels<float>& qelConvolverKernelsFor<float>(qelSimdPath path) {
  if (path == qelSimdPath::kAvx) return g_qelConvolverKernelsAvxFloat;
  return qelConvolverKernelBodies<qelSimd<float>>::table;
}

template <>
const qelConvolverKernels<double>& qelConvolverKernelsFor<double>(qelSimdPath path) {
  if (path == qelSimdPath::kAvx) return g_qelConvolverKernelsAvx;
  return qelConvolverKernelBodies<qelSimd<double>>::table;
}
