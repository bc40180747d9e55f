// This unit alone is compiled with AVX enabled (see CMakeLists.txt); nothing in it runs
// unless qelSimdPathBest() found AVX.

#include "convolver/qelConvolverKernelBodies.h"
#include "convolver/qelSimdAvx.h"

extern const qelConvolverKernels<float> g_qelConvolverKernelsAvxFloat;
extern const qelConvolverKernels<double> g_qelConvolverKernelsAvx;
const qelConvolverKernels<float> g_qelConvolverKernelsAvxFloat = qelConvolverKernelBodies<qelSimdAvx<float>>::table;
const qelConvolverKernels<double> g_qelConvolverKernelsAvx = qelConvolverKernelBodies<qelSimdAvx<double>>::table;
