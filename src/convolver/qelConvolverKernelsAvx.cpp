// This unit alone is compiled with AVX enabled (see CMakeLists.txt); nothing in it runs
// unless qelSimdPathBest() found AVX.

#include "convolver/qelConvolverKernelBodies.h"
#include "convolver/qelSimdAvx.h"

extern const qelConvolverKernels<double> g_qelConvolverKernelsAvx;
const qelConvolverKernels<double> g_qelConvolverKernelsAvx = qelConvolverKernelBodies<qelSimdAvx>::table;

// The float FIR on eight lanes. A plain function: the float tables are put together in
// qelConvolverKernels.cpp, so that no kernel of the other paths is built here.
void qelConvolverFirAvx(float* y, const float* x, const float* h, int32_t taps, int32_t n);
void qelConvolverFirAvx(float* y, const float* x, const float* h, int32_t taps, int32_t n) {
  qelConvolverKernelBodies<qelSimdAvxFloat>::fir(y, x, h, taps, n);
}
