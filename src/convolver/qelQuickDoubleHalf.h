#pragma once

// Runs the convolver at half the sample rate: downsample halves a block in place through
// a half-band filter (mean of each filtered pair), upsample smooths the half-rate samples
// with a fixed biquad, writes each twice and half-band filters the result. A sample that
// does not fit a pair is carried per channel, so blocks of any length join without a seam.
// Never allocates after construction.

#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelcHalfbandFilter.h"

#include <cstdint>

template <typename T, int P>
class qelQuickDoubleHalf {
 public:
  // Builds both half-band filters (order 4, normal set) and designs the biquad. Allocates.
  qelQuickDoubleHalf();
  virtual ~qelQuickDoubleHalf();
  qelQuickDoubleHalf(const qelQuickDoubleHalf&) = delete;
  qelQuickDoubleHalf& operator=(const qelQuickDoubleHalf&) = delete;

  // Halves count samples of channel (0 or 1) in place; returns how many it wrote.
  int32_t downsample(T* buf, int32_t count, int32_t channel);
  // Turns halfCount half-rate samples at buf into count samples in place; buf holds count.
  void upsample(T* buf, int32_t halfCount, int32_t count, int32_t channel);

  // Back to the state of a new object: silent filters, nothing carried or owed.
  void reset();

  bool downPending(int32_t channel) const { return m_bDownPending[channel]; }
  bool upPending(int32_t channel) const { return m_bUpPending[channel]; }

 private:
  qelcHalfbandFilter<T, P> m_upFilter;    // interpolation half-band of upsample
  qelcHalfbandFilter<T, P> m_downFilter;  // decimation half-band of downsample
  qelcGenfilter<T, P> m_lowpass;          // smoothing biquad of upsample, at 0.49 of its rate
  T m_downCarry[2] = {T(0), T(0)};        // input sample waiting for its partner
  T m_upCarry[2] = {T(0), T(0)};          // last half-rate sample; its second copy may be owed
  bool m_bDownPending[2] = {true, true};  // m_downCarry is to be used first (a leading zero at start)
  bool m_bUpPending[2] = {false, false};  // the second copy of m_upCarry is still owed
};

extern template class qelQuickDoubleHalf<float, 0>;
extern template class qelQuickDoubleHalf<double, 1>;
