#pragma once

// One period of a sine in N points: the waveform of the low-frequency oscillators.

#include <cmath>

template <int N, typename T, int P>
class qelcZine {
 public:
  qelcZine() { fill(T(1), T(0)); }
  virtual ~qelcZine() = default;

  // table[i] = amplitude * sin(i * step) + offset, step = 2 pi / N in single precision.
  virtual void fill(T amplitude, T offset) {
    const float step = 2.0f * 3.14159265f / static_cast<float>(N);
    for (int i = 0; i < N; ++i)
      table[i] = static_cast<T>(static_cast<double>(amplitude) * std::sin(i * static_cast<double>(step)) +
                                static_cast<double>(offset));
  }

  // Interpolated value for 0 <= phase < N; entry N - 1 is followed by entry 0.
  T valueAt(T phase) const {
    int i = static_cast<int>(std::floor(phase));
    const T f = phase - static_cast<T>(i);
    while (i >= N) i -= N;
    while (i < 0) i += N;
    int j = i + 1;
    if (j >= N) j -= N;
    return table[i] * (T(1) - f) + table[j] * f;
  }

  T table[N];
};
