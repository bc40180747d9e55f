#pragma once

// A late stretch of a long cabinet impulse, delays block .. last-1, convolved by uniformly
// partitioned FFT overlap-save without latency: the stretch is split into partitions of
// one block, and the output of a whole block is computed at the block's start from inputs
// that are already complete (a tap at delay block or more never needs the current block).
// Stretches of growing block size follow a short direct head. Same result as the direct
// sum up to rounding. Built at load time; the sample path allocates nothing.

#include "convolver/FFTReal.h"
#include "framework/qelAlignedBuffer.h"

#include <cstdint>
#include <memory>

template <typename T>
class qelcPartitionedTail {
 public:
  // g: the impulse in time order per channel (two pointers); the stretch covers delays
  // block .. last-1 (last > block; block a power of two, at least 16). Allocates.
  qelcPartitionedTail(const T* const g[2], int32_t last, int32_t block);

  // The tail's output for the next sample of channel c, then x enters the tail's input.
  inline T step(T x, int32_t c) {
    Channel& ch = m_channel[c];
    const int32_t i = ch.position;
    const T y = ch.out.pData[i];
    ch.frame.pData[m_iBlock + i] = x;
    if (i + 1 < m_iBlock) {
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
    qelAlignedBuffer<T> spectra;  // m_iPartitions impulse spectra of m_iN values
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
  int32_t m_iBlock;           // partition and block length
  int32_t m_iN;               // FFT length, two blocks
  int32_t m_iPartitions = 0;
};

extern template class qelcPartitionedTail<float>;
extern template class qelcPartitionedTail<double>;
