#include "convolver/qelQuickDoubleHalf.h"

template <typename T, int P>
qelQuickDoubleHalf<T, P>::qelQuickDoubleHalf() : m_lowpass(1, static_cast<T>(44100)) {
  m_upFilter.create(4, false);
  m_downFilter.create(4, false);
  // Capped at 0.49 of the rate by the design, so it sits at 0.49 of whatever rate it runs at.
  m_lowpass.setLowpass(static_cast<T>(44100), static_cast<T>(22050), static_cast<T>(0.7));
}

template <typename T, int P>
qelQuickDoubleHalf<T, P>::~qelQuickDoubleHalf() {
  m_downFilter.release();
  m_upFilter.release();
}

template <typename T, int P>
void qelQuickDoubleHalf<T, P>::reset() {
  m_upFilter.clear();
  m_downFilter.clear();
  m_lowpass.clearHistory();
  for (int32_t c = 0; c < 2; ++c) {
    m_downCarry[c] = T(0);
    m_upCarry[c] = T(0);
    m_bDownPending[c] = true;
    m_bUpPending[c] = false;
  }
}

template <typename T, int P>
int32_t qelQuickDoubleHalf<T, P>::downsample(T* buf, int32_t count, int32_t channel) {
  if (count <= 0) return 0;
  // The sequence is the carried sample (when pending) followed by buf; writes never
  // overtake reads because output j comes from elements 2j and 2j + 1.
  const int32_t held = m_bDownPending[channel] ? 1 : 0;
  const int32_t length = count + held;
  const int32_t pairs = length / 2;
  auto element = [&](int32_t i) -> T { return held ? (i == 0 ? m_downCarry[channel] : buf[i - 1]) : buf[i]; };
  for (int32_t j = 0; j < pairs; ++j) {
    const T s = element(2 * j);
    const T t = element(2 * j + 1);
    const T hs = m_downFilter.processSample(s, channel);
    const T ht = m_downFilter.processSample(t, channel);
    buf[j] = T(0.5) * (hs + ht);
  }
  if (length & 1) {
    m_downCarry[channel] = buf[count - 1];
    m_bDownPending[channel] = true;
  } else {
    m_bDownPending[channel] = false;
  }
  return pairs;
}

template <typename T, int P>
void qelQuickDoubleHalf<T, P>::upsample(T* buf, int32_t halfCount, int32_t count, int32_t channel) {
  if (count <= 0) return;
  for (int32_t i = 0; i < halfCount; ++i) buf[i] = m_lowpass.processBiquad(buf[i], channel);

  // The sequence to emit is the owed copy (when pending) followed by each sample twice;
  // written from the end backwards so no half-rate sample is overwritten before it is read.
  const int32_t owed = m_bUpPending[channel] ? 1 : 0;
  const int32_t available = owed + 2 * halfCount;
  const int32_t emit = count < available ? count : available;
  const T carry = m_upCarry[channel];
  const T last = halfCount > 0 ? buf[halfCount - 1] : carry;
  for (int32_t i = emit - 1; i >= 0; --i) {
    const int32_t d = i - owed;
    buf[i] = d < 0 ? carry : buf[d / 2];
  }
  for (int32_t i = emit; i < count; ++i) buf[i] = T(0);
  m_upCarry[channel] = last;
  m_bUpPending[channel] = available - emit == 1;
  for (int32_t i = 0; i < count; ++i) buf[i] = m_upFilter.processSample(buf[i], channel);
}

template class qelQuickDoubleHalf<float, 0>;
template class qelQuickDoubleHalf<double, 1>;
