#pragma once

// Circular delay line of whole samples; a line of length 0 passes its input through.

#include <cstdint>
#include <memory>

template <typename T, int P>
class qelcDelayline {
 public:
  qelcDelayline() = default;
  explicit qelcDelayline(int32_t length);  // allocates

  // Rebuilds the line in place; the old contents are lost. Allocates.
  void setLength(int32_t length);
  // Moves the read position to d samples behind the write position; the contents stay.
  void setDelay(int32_t d);

  T process(T x) {
    if (length <= 0) return x;
    const T y = buffer[readIndex];
    buffer[writeIndex] = x;
    if (++readIndex >= length) readIndex = 0;
    if (++writeIndex >= length) writeIndex = 0;
    return y;
  }

  int32_t length = 0;      // ring length; positions wrap here
  int32_t readIndex = 0;   // position read by the next step
  int32_t writeIndex = 0;  // position written by the next step
  std::unique_ptr<T[]> buffer;  // max(length, 4) samples
};

extern template class qelcDelayline<float, 0>;
extern template class qelcDelayline<double, 1>;
