#pragma once

// What the per-sample benchmarks share: a block of test signal and the per-sample time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

constexpr int kQelBenchBlock = 1024;

// One block of a * sin(n * w) + b * sin(n * v).
template <typename T>
std::vector<T> qelBenchTwoSines(double a, double w, double b, double v) {
  std::vector<T> x(kQelBenchBlock);
  for (int n = 0; n < kQelBenchBlock; ++n) x[n] = static_cast<T>(a * std::sin(n * w) + b * std::sin(n * v));
  return x;
}

// Reports the time of one sample as the counter "per_sample" (printed with its SI prefix, n for ns);
// each iteration runs one block per channel, and samples are counted per channel.
inline void qelBenchPerSample(benchmark::State& state, int channels = 1) {
  const double samples = static_cast<double>(state.iterations()) * kQelBenchBlock * channels;
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["per_sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
