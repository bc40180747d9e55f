#pragma once

// Brings one impulse channel from the rate it was recorded at to the convolver's rate,
// in place, by six-point fifth-order polynomial interpolation (no low-pass: a lower rate
// just reads the input at wider steps). Runs when an impulse is prepared, never per block.

#include "framework/qelAlignedBuffer.h"

#include <cstdint>

template <typename T, int P>
class qelResample {
 public:
  qelResample(float fromRate, float toRate) : m_fFromRate(fromRate), m_fToRate(toRate) {}
  virtual ~qelResample() = default;

  // Replaces the first length samples of buffer by the resampled signal and reports its
  // length in newLength; grows the buffer when the result is longer. Rates that compare
  // equal, or that are not positive and finite, leave the samples as they are.
  // Allocates a temporary array.
  void resample(qelAlignedBuffer<T>& buffer, int32_t length, int32_t& newLength) const;

  // The output length for length input samples, decided in single precision.
  int32_t resampledLength(int32_t length) const;

 private:
  bool leavesUnchanged() const;

  float m_fFromRate;  // rate of the samples on entry, Hz
  float m_fToRate;    // rate wanted, Hz
};

extern template class qelResample<float, 0>;
extern template class qelResample<double, 1>;
