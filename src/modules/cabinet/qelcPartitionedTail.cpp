#include "modules/cabinet/qelcPartitionedTail.h"

#include "convolver/qelSimd.h"

#include <algorithm>

template <typename T>
qelcPartitionedTail<T>::qelcPartitionedTail(const T* const g[2], int32_t taps)
    : m_pFFT(std::make_unique<FFTReal<T>>(kN)) {
  m_iPartitions = (taps - kBlock + kBlock - 1) / kBlock;
  m_sum.allocate(kN);
  m_scratch.allocate(kN);
  qelAlignedBuffer<T> slot;
  slot.allocate(kN);
  for (int32_t c = 0; c < 2; ++c) {
    Channel& ch = m_channel[c];
    ch.spectra.allocate(m_iPartitions * kN);
    ch.history.allocate(m_iPartitions * kN);
    ch.frame.allocate(kN);
    ch.out.allocate(kBlock);
    // Partition k (1-based) holds delays k * kBlock .. (k + 1) * kBlock - 1, zero padded;
    // 1 / kN makes up for the unscaled inverse.
    for (int32_t k = 0; k < m_iPartitions; ++k) {
      std::fill(slot.pData, slot.pData + kN, T(0));
      for (int32_t m = 0; m < kBlock; ++m) {
        const int64_t d = static_cast<int64_t>(k + 1) * kBlock + m;
        if (d < taps) slot.pData[m] = g[c][d] / static_cast<T>(kN);
      }
      m_pFFT->forward(ch.spectra.pData + static_cast<size_t>(k) * kN, slot.pData);
    }
  }
}

template <typename T>
void qelcPartitionedTail<T>::nextBlock(Channel& ch) {
  constexpr int32_t H = kN / 2;
  ch.front = ch.front == 0 ? m_iPartitions - 1 : ch.front - 1;
  m_pFFT->forward(ch.history.pData + static_cast<size_t>(ch.front) * kN, ch.frame.pData);
  std::copy(ch.frame.pData + kBlock, ch.frame.pData + kN, ch.frame.pData);
  T* __restrict y = m_sum.pData;
  std::fill(y, y + kN, T(0));
  // Partition k + 1 meets the frame that ended k blocks before the newest.
  for (int32_t k = 0; k < m_iPartitions; ++k) {
    const int32_t slot = (ch.front + k) % m_iPartitions;
    const T* __restrict x = ch.history.pData + static_cast<size_t>(slot) * kN;
    const T* __restrict g = ch.spectra.pData + static_cast<size_t>(k) * kN;
    // Half-complex: real parts at 0 .. H, negated imaginary parts at H + 1 .. kN - 1.
    // The vector loop takes j = 0 as if it were complex; bins 0 and H are real and are
    // put right after it.
    const T y0 = y[0] + x[0] * g[0], yH = y[H] + x[H] * g[H];
    using S = qelSimd<T>;
    for (int32_t j = 0; j < H; j += S::lanes) {
      const typename S::V xr = S::load(x + j), xs = S::load(x + H + j), gr = S::load(g + j), gs = S::load(g + H + j);
      S::store(y + j, S::load(y + j) + (xr * gr - xs * gs));
      S::store(y + H + j, S::load(y + H + j) + (xr * gs + xs * gr));
    }
    y[0] = y0;
    y[H] = yH;
  }
  m_pFFT->inverse(m_scratch.pData, y);
  std::copy(m_scratch.pData + kBlock, m_scratch.pData + kN, ch.out.pData);
}

template class qelcPartitionedTail<float>;
template class qelcPartitionedTail<double>;
