#pragma once

// A goal stated as a ratio to a reference, measured in the same run: the reference loop and
// the measured loop take turns within every iteration, so both see the same machine state
// (clock, cache, neighbours' load), and the ratio holds even where absolute times drift.
// Each turn is timed in this thread's processor time, so a turn that loses the processor
// to another program is not charged for the wait.

#include "qelBenchBlock.h"

#include <benchmark/benchmark.h>

#include <time.h>

// reference() and measured() each process one block; measuredChannels tells how many
// channel-samples of kQelBenchBlock one measured call covers. Reports per_sample_ns (the
// measured loop per channel-sample), reference_ns (the reference loop per sample) and ratio.
template <typename Reference, typename Measured>
void qelBenchRatio(benchmark::State& state, Reference&& reference, Measured&& measured, int measuredChannels = 1) {
  auto now = [] {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  double refSeconds = 0, measuredSeconds = 0;
  bool referenceFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runReference = (turn == 0) == referenceFirst;
      const double start = now();
      if (runReference) reference();
      else measured();
      benchmark::ClobberMemory();
      (runReference ? refSeconds : measuredSeconds) += now() - start;
    }
    // Alternating the order cancels any advantage of running second.
    referenceFirst = !referenceFirst;
  }
  const double blocks = static_cast<double>(state.iterations());
  const double refPerSample = refSeconds / (blocks * kQelBenchBlock);
  const double perSample = measuredSeconds / (blocks * kQelBenchBlock * measuredChannels);
  state.counters["per_sample_ns"] = benchmark::Counter(perSample * 1e9);
  state.counters["reference_ns"] = benchmark::Counter(refPerSample * 1e9);
  state.counters["ratio"] = benchmark::Counter(perSample / refPerSample);
}
