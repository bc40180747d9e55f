#pragma once

// The cabinet's impulse and its direct time-domain convolution. Construction loads the
// file: read (1 or 2 channels, at most kMaxFrames frames), trimmed of its quiet ends
// against a threshold in dB, resampled to the processing rate, normalised per channel
// and stored time-reversed. Any failure leaves an object without an impulse (length 0)
// and a text for the user in failure(); nothing is shown here, because loads run under
// the engine lock.

#include "convolver/qelConvolverKernels.h"
#include "convolver/qelSimd.h"
#include "dsp/filter/qelFlush.h"
#include "dsp/filter/qelcGenfilter.h"
#include "framework/qelcAllpassSection.h"
#include "framework/qelAlignedBuffer.h"
#include "modules/cabinet/qelcPartitionedTail.h"

#include <algorithm>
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
  // The sizes are the fastest measured for the shipped cabinets (about 420 taps at 48 kHz,
  // 1700 at 192 kHz): short partitions cost many spectrum products, long ones a long head.
  static constexpr int32_t kHead = P == 0 ? 64 : 32;
  static constexpr int32_t kSplitAbove = 2 * kHead;
  static constexpr int32_t kLongBlock = P == 0 ? 512 : 256;  // partitions from this delay on
  // Inputs the line holds after its history before it is moved back.
  static constexpr int32_t kLine = 1024;

  // Loads path (UTF-8) for the processing rate; trimLevel in dB. Reads the disk and
  // allocates: never on the audio thread.
  qelcConvolver(const std::string& path, float processingRate, float trimLevel);
  virtual ~qelcConvolver() = default;
  qelcConvolver(const qelcConvolver&) = delete;
  qelcConvolver& operator=(const qelcConvolver&) = delete;

  // Builds the stored impulse from frames x channels interleaved samples.
  void prepareImpulse(const T* samples, int32_t frames, int32_t channels, float fileRate, float processingRate,
                      float trimLevel);

  // x[0 .. n-1] of channel c in place: the convolution, then m_filter's second-order
  // section. The inputs of a stretch are stored before any output is summed, so the
  // vector loads of a window never wait on a store just made.
  void processBlock(T* x, int32_t n, int32_t c) {
    const int32_t taps = m_iTaps;
    T* line = m_line[c].pData;
    for (int32_t i = 0; i < n;) {
      int32_t q = m_iPosition[c];
      if (q == kLine) {
        // The line is full: its last taps - 1 inputs become the history in front.
        std::copy(line + kLine, line + kLine + taps - 1, line);
        q = 0;
      }
      const int32_t m = std::min(n - i, kLine - q);
      T* in = line + taps - 1 + q;  // the stretch's inputs, after their history
      T* y = x + i;
      for (int32_t j = 0; j < m; ++j) in[j] = qelFlushTiny(y[j]);
      m_pKernels->fir(y, in - (taps - 1), m_pDirect[c], taps, m);
      for (const auto& tail : m_tails) tail->add(in, y, m, c);
      // The filter is the flat 450 Hz shelf: its coefficients cancel exactly, so its output
      // is its flushed input, computed here without its recursion.
      if (m_bFlatFilter) {
        for (int32_t j = 0; j < m; ++j) y[j] = qelFlush(y[j]);
      } else {
        for (int32_t j = 0; j < m; ++j) y[j] = m_filter.processBiquad(y[j], c);
      }
      m_iPosition[c] = q + m;
      i += m;
    }
  }

  // One step of processBlock.
  T processSample(T x, int32_t c) {
    processBlock(&x, 1, c);
    return x;
  }

  // The most memory, in bytes, one load may take for its conditioned impulse; a longer
  // impulse fails the load as the allocation would (std::bad_alloc). Unlimited unless set:
  // tests set it to meet that failure without exhausting the machine.
  static void setMemoryLimit(int64_t bytes);

  // The user-facing reason of a failed load; empty when the load did not fail.
  const std::string& failure() const { return m_sFailure; }

  // The threshold a trim level gives: exp(level / 8.656); 0 for the lowest float.
  static T trimThreshold(float trimLevel);

  T* m_pImpulse[2] = {nullptr, nullptr};  // per channel, m_iLength taps time-reversed; null without impulse
  int32_t m_iLength = 0;                  // taps; 0 = no impulse
  int32_t m_iPosition[2] = {0, 0};        // inputs on the line after its history
  qelcGenfilter<T, P> m_filter;           // flat 450 Hz low shelf run on every output
  bool m_bFlatFilter = false;             // m_filter's coefficients cancel exactly (0 dB)

 private:
  static T flushed(T v);
  void fail(const std::string& reason);
  void clear();

  const qelConvolverKernels<T>* m_pKernels = &qelConvolverKernelsFor<T>(qelSimdPathBest());
  qelAlignedBuffer<T> m_impulse[2];  // padded taps: zeros, then the reversed impulse
  const T* m_pDirect[2] = {nullptr, nullptr};  // the taps summed directly, reversed (all, or the head)
  std::vector<std::unique_ptr<qelcPartitionedTail<T>>> m_tails;  // the late taps of a long impulse
  qelAlignedBuffer<T> m_line[2];     // m_iTaps - 1 inputs of history, then up to kLine newer ones
  int32_t m_iTaps = 0;               // directly summed taps: m_iLength rounded up to kTapGroup, or the head
  std::string m_sFailure;
  static inline int64_t s_llMemoryLimit = INT64_MAX;
};

extern template class qelcConvolver<float, 0>;
extern template class qelcConvolver<double, 1>;
