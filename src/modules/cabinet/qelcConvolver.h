#pragma once

// The cabinet's impulse and its direct time-domain convolution. Construction loads the
// file: read (1 or 2 channels, at most kMaxFrames frames), trimmed of its quiet ends
// against a threshold in dB, resampled to the processing rate, normalised per channel
// and stored time-reversed. Any failure leaves an object without an impulse (length 0)
// and a text for the user in failure(); nothing is shown here, because loads run under
// the engine lock.

#include "convolver/qelSimd.h"
#include "dsp/filter/qelFlush.h"
#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelcAllpassSection.h"
#include "framework/qelAlignedBuffer.h"
#include "modules/cabinet/qelcPartitionedTail.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <typename T, int P>
class qelcConvolver {
 public:
  static constexpr int32_t kMaxFrames = 100000;
  // The longest impulse resampling may produce, in seconds at the processing rate.
  static constexpr double kMaxSeconds = 4.0;
  // Taps are stored in groups of this many (zeros in front of the oldest tap).
  static constexpr int32_t kTapGroup = 4 * qelSimd<T>::lanes;
  // Longer impulses run their first kHead taps directly and the rest by partitioned FFT
  // in stretches of growing partitions, with no added latency: a direct sum costs a
  // multiply-add per tap and sample, which the double engine's four-fold rate makes too slow.
  static constexpr int32_t kHead = 32;
  static constexpr int32_t kSplitAbove = 2 * kHead;
  static constexpr int32_t kLongBlock = 256;  // partitions from this delay on

  // Loads path (UTF-8) for the processing rate; trimLevel in dB. Reads the disk and
  // allocates: never on the audio thread.
  qelcConvolver(const std::string& path, float processingRate, float trimLevel);
  virtual ~qelcConvolver() = default;
  qelcConvolver(const qelcConvolver&) = delete;
  qelcConvolver& operator=(const qelcConvolver&) = delete;

  // Builds the stored impulse from frames x channels interleaved samples.
  void prepareImpulse(const T* samples, int32_t frames, int32_t channels, float fileRate, float processingRate,
                      float trimLevel);

  // One step of the convolution of channel c, then m_filter's second-order section.
  inline T processSample(T x, int32_t c) {
    const int32_t taps = m_iTaps;
    int32_t p = m_iPosition[c];
    T* h = m_history[c].pData;
    const T v = qelFlushTiny(x);
    h[p] = v;
    h[p + taps] = v;
    T acc = dot(h + p + 1, m_pDirect[c], taps);
    for (const auto& tail : m_tails) acc += tail->step(v, c);
    p = p + 1;
    m_iPosition[c] = p == taps ? 0 : p;
    // The filter is the flat 450 Hz shelf: its coefficients cancel exactly, so its output
    // is its flushed input, computed here without its recursion.
    if (m_bFlatFilter) return qelFlush(acc);
    return m_filter.processBiquad(acc, c);
  }

  // The user-facing reason of a failed load; empty when the load did not fail.
  const std::string& failure() const { return m_sFailure; }

  // The threshold a trim level gives: exp(level / 8.656); 0 for the lowest float.
  static T trimThreshold(float trimLevel);

  T* m_pImpulse[2] = {nullptr, nullptr};  // per channel, m_iLength taps time-reversed; null without impulse
  T* m_pHistory[2] = {nullptr, nullptr};  // per channel, the input ring (twice the padded length)
  int32_t m_iLength = 0;                  // taps; 0 = no impulse
  int32_t m_iPosition[2] = {0, 0};        // ring slot the next input takes
  qelcGenfilter<T, P> m_filter;           // flat 450 Hz low shelf run on every output
  bool m_bFlatFilter = false;             // m_filter's coefficients cancel exactly (0 dB)

 private:
  static T flushed(T v);
  // sum of a[j] * b[j] for j < n, n a multiple of kTapGroup, in kTapGroup partial sums.
  static T dot(const T* a, const T* b, int32_t n);
  void fail(const std::string& reason);
  void clear();

  qelAlignedBuffer<T> m_impulse[2];  // padded taps: zeros, then the reversed impulse
  const T* m_pDirect[2] = {nullptr, nullptr};  // the taps summed directly, reversed (all, or the head)
  std::vector<std::unique_ptr<qelcPartitionedTail<T>>> m_tails;  // the late taps of a long impulse
  qelAlignedBuffer<T> m_history[2];  // 2 x m_iTaps: each input written twice, so a window never wraps
  int32_t m_iTaps = 0;               // directly summed taps: m_iLength rounded up to kTapGroup, or the head
  std::string m_sFailure;
};

extern template class qelcConvolver<float, 0>;
extern template class qelcConvolver<double, 1>;
