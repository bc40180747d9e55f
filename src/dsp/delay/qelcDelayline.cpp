#include "dsp/delay/qelcDelayline.h"

#include <algorithm>
#include <cstdlib>

template <typename T, int P>
qelcDelayline<T, P>::qelcDelayline(int32_t len) {
  setLength(len);
}

template <typename T, int P>
void qelcDelayline<T, P>::setLength(int32_t len) {
  buffer.reset();
  // The absolute value of INT32_MIN does not exist; such a request is an empty line.
  length = len == INT32_MIN ? 0 : std::abs(len);
  buffer = std::make_unique<T[]>(static_cast<size_t>(std::max(length, 4)));
  writeIndex = 0;
  readIndex = 0;  // -length wrapped into [0, length): a full-length delay
}

template <typename T, int P>
void qelcDelayline<T, P>::setDelay(int32_t d) {
  if (length <= 0) return;
  int64_t r = (static_cast<int64_t>(writeIndex) - d) % length;
  if (r < 0) r += length;
  readIndex = static_cast<int32_t>(r);
}

template class qelcDelayline<float, 0>;
template class qelcDelayline<double, 1>;
