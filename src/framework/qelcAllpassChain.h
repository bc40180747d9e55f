#pragma once

// A cascade of allpass sections, one branch of the half-band filter.

#include "framework/qelcAllpassSection.h"

#include <cstdint>
#include <memory>

template <typename T, int P>
class qelcAllpassChain {
 public:
  // n sections, section i with coefficient coefficients[i] and silent histories. Allocates.
  qelcAllpassChain(const T* coefficients, int32_t n)
      : pSections(std::make_unique<qelcAllpassSection<T, P>[]>(n > 0 ? n : 0)), iCount(n > 0 ? n : 0) {
    for (int32_t i = 0; i < iCount; ++i) pSections[i].a = coefficients[i];
  }

  // x through every section in order; channel is 0 or 1.
  inline T processSample(T x, int32_t channel) {
    for (int32_t i = 0; i < iCount; ++i) x = pSections[i].processSample(x, channel);
    return x;
  }

  // Silent histories in every section.
  void clear() {
    for (int32_t i = 0; i < iCount; ++i) pSections[i].clear();
  }

  int32_t count() const { return iCount; }
  const qelcAllpassSection<T, P>& section(int32_t i) const { return pSections[i]; }

 private:
  std::unique_ptr<qelcAllpassSection<T, P>[]> pSections;  // contiguous, in processing order
  int32_t iCount;
};
