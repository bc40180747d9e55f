#include "dsp/delay/qelcAllpass.h"

#include <algorithm>

template <typename T, int P>
qelcAllpass<T, P>::qelcAllpass(int32_t initialDelay) {
  const int32_t delay = std::max<int32_t>(initialDelay, 0);
  size = delay + 10;
  inputHistory = std::make_unique<T[]>(static_cast<size_t>(size));
  outputHistory = std::make_unique<T[]>(static_cast<size_t>(size));
  setDelay(delay);
}

template <typename T, int P>
void qelcAllpass<T, P>::setDelay(int32_t d) {
  // A tap beyond the ring would read outside it: at most a full-ring delay (0 also reads as one).
  d = std::clamp<int32_t>(d, 0, size);
  inputRead = inputWrite - d;
  if (inputRead < 0) inputRead += size;
  outputRead = outputWrite - d;
  if (outputRead < 0) outputRead += size;
}

template class qelcAllpass<float, 0>;
template class qelcAllpass<double, 1>;
