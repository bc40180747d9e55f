#pragma once

// The late part of a long cabinet impulse, convolved by uniformly partitioned FFT
// overlap-save without latency: taps from kBlock on are split into partitions of kBlock,
// and the output of a whole block is computed at the block's start from inputs that are
// already complete (a tap at delay kBlock or more never needs the current block). The
// direct head of the convolver covers delays 0 .. kBlock-1. Same result as the direct
// sum up to rounding. Built at load time; the sample path allocates nothing.

#include "convolver/FFTReal.h"
#include "framework/qelAlignedBuffer.h"

#include <cstdint>
#include <memory>

template <typename T>
class qelcPartitionedTail {
 public:
  static constexpr int32_t kBlock = 128;      // partition and block length
  static constexpr int32_t kN = 2 * kBlock;   // FFT length

  // g: the impulse in time order, length taps > kBlock, per channel (two pointers). Allocates.
  qelcPartitionedTail(const T* const g[2], int32_t taps);

  // The tail's output for the next sample of channel c, then x enters the tail's input.
  inline T step(T x, int32_t c) {
    Channel& ch = m_channel[c];
    const int32_t i = ch.position;
    const T y = ch.out.pData[i];
    ch.frame.pData[kBlock + i] = x;
    if (i + 1 < kBlock) {
      ch.position = i + 1;
      return y;
    }
    ch.position = 0;
    nextBlock(ch);
    return y;
  }

  int32_t partitions() const { return m_iPartitions; }

 private:
  struct Channel {
    qelAlignedBuffer<T> spectra;  // m_iPartitions impulse spectra of kN values
    qelAlignedBuffer<T> history;  // m_iPartitions input spectra, a ring; newest at front
    qelAlignedBuffer<T> frame;    // previous block, then the block being filled
    qelAlignedBuffer<T> out;      // the tail's output for the current block
    int32_t front = 0;            // ring slot of the newest input spectrum
    int32_t position = 0;         // sample of the current block
  };

  // At a block boundary: the new frame's spectrum into the ring, the products summed,
  // the output of the coming block taken from the inverse.
  void nextBlock(Channel& ch);

  std::unique_ptr<FFTReal<T>> m_pFFT;
  qelAlignedBuffer<T> m_sum;      // accumulated spectrum
  qelAlignedBuffer<T> m_scratch;  // inverse transform
  Channel m_channel[2];
  int32_t m_iPartitions = 0;
};

extern template class qelcPartitionedTail<float>;
extern template class qelcPartitionedTail<double>;
