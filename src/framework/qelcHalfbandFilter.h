#pragma once

// Polyphase IIR half-band low-pass: two parallel allpass chains, branch B delayed by
// one sample, averaged. Used for 2x rate conversion: to halve the rate, run every
// fast-side sample and average the outputs of two consecutive ones; to double it,
// feed every slow-side sample twice and take every output.

#include "framework/qelcAllpassChain.h"

#include <cstdint>
#include <memory>

template <typename T, int P>
class qelcHalfbandFilter {
 public:
  // Builds both chains from the coefficient table; steep selects the steep set.
  // Orders without a row get the order-2 pair. Allocates; call once on a new filter.
  void create(int32_t order, bool steep);

  // Drops both chains; the filter must be created again before use.
  void release();

  // Silent histories on both channels, as after create.
  void clear() {
    if (pChainA) pChainA->clear();
    if (pChainB) pChainB->clear();
    previousB[0] = previousB[1] = T(0);
  }

  // One low-passed output sample for one input sample of channel 0 or 1.
  inline T processSample(T x, int32_t c) {
    const T a = pChainA->processSample(x, c);
    const T out = (a + previousB[c]) * T(0.5);
    previousB[c] = qelFlushTiny(pChainB->processSample(x, c));
    return out;
  }

  const qelcAllpassChain<T, P>* chainA() const { return pChainA.get(); }
  const qelcAllpassChain<T, P>* chainB() const { return pChainB.get(); }

 private:
  std::unique_ptr<qelcAllpassChain<T, P>> pChainA;
  std::unique_ptr<qelcAllpassChain<T, P>> pChainB;
  T previousB[2] = {T(0), T(0)};  // per channel, the last output of chain B
};

extern template class qelcHalfbandFilter<float, 0>;
extern template class qelcHalfbandFilter<double, 1>;
