#pragma once

// A late stretch of a long cabinet impulse, delays block .. last-1, convolved by uniformly
// partitioned FFT overlap-save without latency: the stretch is split into partitions of
// one block, and the output of a whole block is computed at the block's start from inputs
// that are already complete (a tap at delay block or more never needs the current block).
// Stretches of growing block size follow a short direct head. Same result as the direct
// sum up to rounding. Built at load time; the sample path allocates nothing.

#include "convolver/FFTReal.h"
#include "convolver/qelConvolverKernels.h"
#include "framework/qelAlignedBuffer.h"

#include <algorithm>
#include <cstdint>
#include <memory>

template <typename T>
class qelcPartitionedTail {
 public:
  // g: the impulse in time order per channel (two pointers); the stretch covers delays
  // block .. last-1 (last > block; block a power of two, at least 16). Allocates.
  qelcPartitionedTail(const T* const g[2], int32_t last, int32_t block);

  // Adds the tail's output for the next n samples of channel c to y, the samples x[0 .. n-1]
  // entering the tail's input.
  void add(const T* x, T* y, int32_t n, int32_t c) {
    Channel& ch = m_channel[c];
    for (int32_t i = 0; i < n;) {
      const int32_t at = ch.position;
      const int32_t k = std::min(n - i, m_iBlock - at);
      const T* out = ch.out.pData + at;
      T* frame = ch.frame.pData + m_iBlock + at;
      for (int32_t j = 0; j < k; ++j) {
        y[i + j] += out[j];
        frame[j] = x[i + j];
      }
      i += k;
      if (at + k < m_iBlock) {
        ch.position = at + k;
      } else {
        ch.position = 0;
        nextBlock(ch);
      }
    }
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
  const qelConvolverKernels<T>* m_pKernels;  // the spectra's products
  qelAlignedBuffer<T> m_sum;      // accumulated spectrum
  qelAlignedBuffer<T> m_scratch;  // inverse transform
  Channel m_channel[2];
  int32_t m_iBlock;           // partition and block length
  int32_t m_iN;               // FFT length, two blocks
  int32_t m_iPartitions = 0;
};

extern template class qelcPartitionedTail<float>;
extern template class qelcPartitionedTail<double>;
