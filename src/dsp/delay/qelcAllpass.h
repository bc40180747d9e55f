#pragma once

// Delay element with histories of past inputs and past outputs and one coefficient,
// run either as a feedback comb or as an allpass-type section (never both on one element).

#include "dsp/filter/qelFlush.h"

#include <cstdint>
#include <memory>

template <typename T, int P>
class qelcAllpass {
 public:
  explicit qelcAllpass(int32_t initialDelay);  // allocates two rings of initialDelay + 10

  // Delay in samples, kept within 1..size so the read never leaves the ring.
  void setDelay(int32_t d);
  void setCoefficient(T c) {
    g = c;
    gSquared = c * c;
  }

  // y[n] = x[n - D] + g y[n - D]
  T processComb(T x) {
    const T y = qelFlush<T>(static_cast<T>(g * outputHistory[outputRead] + inputHistory[inputRead]));
    store(x, y);
    return y;
  }

  // y[n] = -g x[n] + (1 - g^2) (x[n - D] + g y[n - D])
  T processAllpass(T x) {
    const T y = qelFlush<T>(static_cast<T>(
        (-g * x) + (T(1) - gSquared) * (g * outputHistory[outputRead] + inputHistory[inputRead])));
    store(x, y);
    return y;
  }

  std::unique_ptr<T[]> inputHistory;   // past inputs
  int32_t size = 0;                    // ring length of both histories
  std::unique_ptr<T[]> outputHistory;  // past outputs
  int32_t inputWrite = 0;
  int32_t inputRead = 0;
  int32_t outputWrite = 0;
  int32_t outputRead = 0;
  T g = T(0.5f);
  T gSquared = T(0.25f);

 private:
  void store(T x, T y) {
    inputHistory[inputWrite] = x;
    outputHistory[outputWrite] = y;
    if (++inputWrite >= size) inputWrite = 0;
    if (++inputRead >= size) inputRead = 0;
    if (++outputWrite >= size) outputWrite = 0;
    if (++outputRead >= size) outputRead = 0;
  }
};

extern template class qelcAllpass<float, 0>;
extern template class qelcAllpass<double, 1>;
