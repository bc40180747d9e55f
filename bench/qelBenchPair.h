#pragma once

// A subject and its reference timed alternately in one benchmark, so that both see the
// same machine state, reported as the ratio subject / reference beside its goal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Each benchmark iteration (a round) runs the subject and then the reference reps times.
// Reports the fastest round's time per run of each, divided by units (samples, or 1 for a
// whole transform), as the counters "subject" and "reference" (seconds, printed with their
// SI prefix), and the label "ratio R (goal <= G) note". The fastest rounds are the ones
// nothing else interrupted, which matters on a shared machine.
template <class Subject, class Reference>
void qelBenchPaired(benchmark::State& state, Subject&& subject, Reference&& reference, double goal, double units,
                    const char* note, int reps = 8) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> s, r;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < reps; ++i) subject();
    const Clock::time_point t1 = Clock::now();
    for (int i = 0; i < reps; ++i) reference();
    const Clock::time_point t2 = Clock::now();
    s.push_back(std::chrono::duration<double>(t1 - t0).count() / (reps * units));
    r.push_back(std::chrono::duration<double>(t2 - t1).count() / (reps * units));
  }
  if (s.empty()) return;
  const double subjectTime = *std::min_element(s.begin(), s.end());
  const double referenceTime = *std::min_element(r.begin(), r.end());
  state.counters["subject"] = benchmark::Counter(subjectTime);
  state.counters["reference"] = benchmark::Counter(referenceTime);
  char label[128];
  std::snprintf(label, sizeof label, "ratio %.2f (goal <= %.2f) %s", subjectTime / referenceTime, goal, note);
  state.SetLabel(label);
}
