#pragma once

// Turns the frames read from an impulse file into the two channels the convolver
// partitions: spread over two channels, cut before the first sample above -32 dB and
// after the last above -96 dB, resampled to the processing rate, each channel brought to
// an RMS of -55 dB, tiny values flushed. Runs at load time only; allocates.

#include "framework/qelAlignedBuffer.h"

#include <cstdint>

template <typename T, int P>
class qelcImpulseConditioner {
 public:
  // Linear values of the three levels (ln(x) * 8.656 dB, the quotient in single precision).
  static float leadingThreshold();  // -32 dB
  static float trailingThreshold();  // -96 dB
  static float rmsTarget();          // -55 dB

  // Longest impulse, in samples per channel, that resampling may produce.
  static constexpr int32_t kMaxLength = 1 << 22;

  // data: frames x channels interleaved samples. On return x0 and x1 hold frames samples
  // each (frames rewritten with the conditioned length).
  static void condition(const T* data, int32_t& frames, int32_t channels, float fileRate, float processingRate,
                        qelAlignedBuffer<T>& x0, qelAlignedBuffer<T>& x1);

 private:
  static void normalise(T* x, int32_t length);
};

extern template class qelcImpulseConditioner<float, 0>;
extern template class qelcImpulseConditioner<double, 1>;
