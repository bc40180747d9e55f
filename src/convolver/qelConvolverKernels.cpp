#include "convolver/qelConvolverKernels.h"

#include "convolver/qelConvolverKernelBodies.h"
#include "convolver/qelSimd.h"

// Built with AVX enabled, in qelConvolverKernelsAvx.cpp.
extern const qelConvolverKernels<double> g_qelConvolverKernelsAvx;

// Built with AVX enabled, in qelConvolverKernelsAvx.cpp.
void qelConvolverFirAvx(float* y, const float* x, const float* h, int32_t taps, int32_t n);

template <>
const qelConvolverKernels<float>& qelConvolverKernelsFor<float>(qelSimdPath path) {
  // Floats keep four lanes on every path but in the FIR, whose lanes are independent.
  static const qelConvolverKernels<float> avx = [] {
    qelConvolverKernels<float> table = qelConvolverKernelBodies<qelSimd<float>>::table;
    table.fir = qelConvolverFirAvx;
    return table;
  }();
  if (path == qelSimdPath::kAvx) return avx;
  return qelConvolverKernelBodies<qelSimd<float>>::table;
}

template <>
const qelConvolverKernels<double>& qelConvolverKernelsFor<double>(qelSimdPath path) {
  if (path == qelSimdPath::kAvx) return g_qelConvolverKernelsAvx;
  return qelConvolverKernelBodies<qelSimd<double>>::table;
}
