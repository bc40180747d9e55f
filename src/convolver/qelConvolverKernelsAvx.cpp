// This unit alone is compiled with AVX enabled (see CMakeLists.txt); nothing in it runs
// unless qelSimdPathBest() found AVX.

#include "convolver/qelConvolverKernelBodies.h"
#include "convolver/qelSimdAvx.h"

extern const qelConvolverKernels<double> g_qelConvolverKernelsAvx;
const qelConvolverKernels<double> g_qelConvolverKernelsAvx = qelConvolverKernelBodies<qelSimdAvx>::table;
