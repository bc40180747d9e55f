#pragma once

// The level of a rendering in tests.

#include <cmath>
#include <cstddef>
#include <vector>

// Root mean square of v from index from on.
template <typename T>
double qelRms(const std::vector<T>& v, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < v.size(); ++i) sum += static_cast<double>(v[i]) * static_cast<double>(v[i]);
  return v.size() > from ? std::sqrt(sum / static_cast<double>(v.size() - from)) : 0.0;
}
