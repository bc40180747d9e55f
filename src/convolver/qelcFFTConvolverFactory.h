#pragma once

// Builds convolvers by FFT size in the owner's precision.

#include "convolver/II_fftconv.h"

#include <cstdint>
#include <memory>

// The log2 FFT size owners should ask for: always 9 (N = 512); neither argument matters.
int32_t chooseFFTConvolverSize(float sampleRate, const qelcFFTConvolverSettings* settings);

// A new convolver of size 2^log2Size for log2Size 8 .. 14, and of 128 for any other value.
// It holds no impulse until its first loadImpulseFile. Allocates.
template <typename T, int P>
std::unique_ptr<II_fftconv<T, P>> createFFTConvolver(int32_t log2Size);

extern template std::unique_ptr<II_fftconv<float, 0>> createFFTConvolver<float, 0>(int32_t);
extern template std::unique_ptr<II_fftconv<double, 1>> createFFTConvolver<double, 1>(int32_t);
