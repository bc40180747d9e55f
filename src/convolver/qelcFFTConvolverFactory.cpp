/*
 * Turns an FFT size known only at run time into one of the convolver's fixed template
 * instantiations, handed out through the common interface.
 */
#include "convolver/qelcFFTConvolverFactory.h"

#include "convolver/qelcFFTConvolver.h"

int32_t chooseFFTConvolverSize(float, const qelcFFTConvolverSettings*) { return 9; }

template <typename T, int P>
std::unique_ptr<II_fftconv<T, P>> createFFTConvolver(int32_t log2Size) {
  // The default serves 7 as well as unsupported values, so 20 gives a convolver of 128 and the
  // result is never null. The constructor's default argument picks the fastest vector path.
  switch (log2Size) {
    case 8: return std::make_unique<qelcFFTConvolver<T, P, 8, 256>>();
    case 9: return std::make_unique<qelcFFTConvolver<T, P, 9, 512>>();
    case 10: return std::make_unique<qelcFFTConvolver<T, P, 10, 1024>>();
    case 11: return std::make_unique<qelcFFTConvolver<T, P, 11, 2048>>();
    case 12: return std::make_unique<qelcFFTConvolver<T, P, 12, 4096>>();
    case 13: return std::make_unique<qelcFFTConvolver<T, P, 13, 8192>>();
    case 14: return std::make_unique<qelcFFTConvolver<T, P, 14, 16384>>();
    default: return std::make_unique<qelcFFTConvolver<T, P, 7, 128>>();
  }
}

template std::unique_ptr<II_fftconv<float, 0>> createFFTConvolver<float, 0>(int32_t);
template std::unique_ptr<II_fftconv<double, 1>> createFFTConvolver<double, 1>(int32_t);
