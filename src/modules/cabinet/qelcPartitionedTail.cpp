#include "modules/cabinet/qelcPartitionedTail.h"

#include "convolver/qelSimdPath.h"

#include <algorithm>

template <typename T>
qelcPartitionedTail<T>::qelcPartitionedTail(const T* const g[2], int32_t last, int32_t block)
    : m_pFFT(std::make_unique<FFTReal<T>>(2 * block)),
      m_pKernels(&qelConvolverKernelsFor<T>(qelSimdPathBest())),
      m_iBlock(block), m_iN(2 * block) {
  const int32_t B = m_iBlock, N = m_iN;  // block and FFT length
  m_iPartitions = (last - B + B - 1) / B;
  m_sum.allocate(N);
  m_scratch.allocate(N);
  qelAlignedBuffer<T> slot;
  slot.allocate(N);
  for (int32_t c = 0; c < 2; ++c) {
    Channel& ch = m_channel[c];
    ch.spectra.allocate(m_iPartitions * N);
    ch.history.allocate(m_iPartitions * N);
    ch.frame.allocate(N);
    ch.out.allocate(B);
    // Partition k (1-based) holds delays k * B .. (k + 1) * B - 1, zero padded;
    // 1 / N makes up for the unscaled inverse.
    for (int32_t k = 0; k < m_iPartitions; ++k) {
      std::fill(slot.pData, slot.pData + N, T(0));
      for (int32_t m = 0; m < B; ++m) {
        const int64_t d = static_cast<int64_t>(k + 1) * B + m;
        if (d < last) slot.pData[m] = g[c][d] / static_cast<T>(N);
      }
      m_pFFT->forward(ch.spectra.pData + static_cast<size_t>(k) * N, slot.pData);
    }
  }
}

template <typename T>
void qelcPartitionedTail<T>::nextBlock(Channel& ch) {
  const int32_t B = m_iBlock, N = m_iN, H = m_iN / 2;
  ch.front = ch.front == 0 ? m_iPartitions - 1 : ch.front - 1;
  m_pFFT->forward(ch.history.pData + static_cast<size_t>(ch.front) * N, ch.frame.pData);
  std::copy(ch.frame.pData + B, ch.frame.pData + N, ch.frame.pData);
  // Partition k + 1 meets the frame that ended k blocks before the newest. Bins 0 and H
  // hold two real values, not a complex pair: the kernel gets them wrong and they are set
  // after it.
  const T* x = ch.history.pData;
  const T* g = ch.spectra.pData;
  T dc = T(0), nyquist = T(0);
  for (int32_t k = 0; k < m_iPartitions; ++k) {
    const size_t slot = static_cast<size_t>((ch.front + k) % m_iPartitions) * N;
    dc += x[slot] * g[static_cast<size_t>(k) * N];
    nyquist += x[slot + H] * g[static_cast<size_t>(k) * N + H];
  }
  T* y = m_sum.pData;
  m_pKernels->multiplyAccumulate(y, g, x, ch.front, m_iPartitions, H);
  y[0] = dc;
  y[H] = nyquist;
  m_pFFT->inverse(m_scratch.pData, y);
  std::copy(m_scratch.pData + B, m_scratch.pData + N, ch.out.pData);
}

template class qelcPartitionedTail<float>;
template class qelcPartitionedTail<double>;
