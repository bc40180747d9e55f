/*
 * Keeps queued samples at the front of one buffer, with m_iFill marking where the next write
 * lands. Reading shifts what remains down to index 0, so its cost grows with the samples left
 * over. Mixing through addAt changes queued values but not the fill.
 */
#include "convolver/qelFifo.h"

#include "convolver/qelSimd.h"

#include <algorithm>
#include <cstring>

template <typename T>
void qelFifo<T>::reserve(int32_t capacity) {
  m_buffer.grow(capacity);
}

template <typename T>
void qelFifo<T>::recreate(int32_t n) {
  if (m_buffer.iLength < n) m_buffer.allocate(n);
  clearStorage();
  m_iFill = n;
}

template <typename T>
void qelFifo<T>::write(const T* source, int32_t n) {
  if (n <= 0) return;
  // With 100 samples queued, 200 to add and room for 256, the buffer grows to 1324.
  if (m_iFill + n > m_buffer.iLength) m_buffer.grow(m_iFill + n + kHeadroom);
  T* at = m_buffer.pData + m_iFill;
  if (source)
    std::memcpy(at, source, sizeof(T) * static_cast<size_t>(n));
  else
    std::fill(at, at + n, T(0));
  m_iFill += n;
}

template <typename T>
void qelFifo<T>::read(T* destination, int32_t n) {
  // A short queue leaves destination untouched and reports nothing, so a caller has to compare
  // fill() with n first.
  if (n <= 0 || m_iFill < n) return;
  if (destination) std::memcpy(destination, m_buffer.pData, sizeof(T) * static_cast<size_t>(n));
  m_iFill -= n;
  // Source and target overlap when more than n samples remain, which memcpy does not allow.
  if (m_iFill > 0) std::memmove(m_buffer.pData, m_buffer.pData + n, sizeof(T) * static_cast<size_t>(m_iFill));
}

template <typename T>
void qelFifo<T>::addAt(int32_t offset, const T* source, int32_t n) {
  using S = qelSimd<T>;
  T* at = m_buffer.pData + offset;
  int32_t i = 0;
  for (; i + S::lanes <= n; i += S::lanes) S::store(at + i, S::load(at + i) + S::load(source + i));
  for (; i < n; ++i) at[i] += source[i];
}

template <typename T>
void qelFifo<T>::clearStorage() {
  if (m_buffer.iLength > 0) std::fill(m_buffer.pData, m_buffer.pData + m_buffer.iLength, T(0));
}

template class qelFifo<float>;
template class qelFifo<double>;
