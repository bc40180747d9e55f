#pragma once

// Measures the processing cost of every registered module type on this machine and
// writes the cost table ("%s/performance.ini") that qelModuleCostTable reads.

#include "framework/II_miscBenchmarkHost.h"

#include <cstdint>
#include <string>

template <typename T, int P>
class qelModuleBenchmark {
 public:
  static constexpr int32_t kFrames = 1024;  // frames per timed block
  static constexpr int32_t kBlocks = 100;   // timed blocks per channel count

  // Holds the engine lock throughout, so audio processing waits. The user's chain
  // is captured first and restored at the end. False when the engine has no main
  // GUI (nothing is done). Deletes and rewrites the file at path.
  static bool run(II_miscBenchmarkHost<T, P>& host, const std::string& path);

  // Microseconds per sample for the module processing that many channels, timed
  // over kBlocks blocks of a test sine. Sets the module's channel count. Allocates.
  static double measure(qelcModuleCore<T, P>& module, int32_t channels);

  // The "Mean CPU load" value: the mean stereo cost as a percentage of one
  // processor at 44100 samples per second, "%.04f %".
  static std::string formatMeanLoad(double stereoSum, size_t typeCount);
};

extern template class qelModuleBenchmark<float, 0>;
extern template class qelModuleBenchmark<double, 1>;
