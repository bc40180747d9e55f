#pragma once

// Convolves one or two channels with an impulse read from a file, by uniformly
// partitioned overlap-add with a frequency-domain delay line: blocks of B = N/2 input
// samples, N-point real FFTs, P impulse partitions of B samples. The block path lags its
// input by N samples, the per-sample path by 3N/2; in half-rate mode the convolution runs
// on a half-rate signal through m_halfRate.
//
// Everything the processing paths use is allocated by the constructor and by loads, for
// blocks of up to kMaxSlice samples; longer blocks are processed in slices, so processing
// never allocates. One object is used by one thread at a time (its owner's engine lock).

#include "convolver/FFTReal.h"
#include "convolver/II_fftconv.h"
#include "convolver/qelFifo.h"
#include "convolver/qelQuickDoubleHalf.h"
#include "framework/qelAlignedBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

template <typename T, int P, int log2N, int N>
class qelcFFTConvolver : public II_fftconv<T, P> {
  static_assert(N == (1 << log2N) && log2N >= 7 && log2N <= 14, "FFT sizes 128 to 16384");

 public:
  static constexpr int32_t B = N / 2;          // input block per spectrum
  static constexpr int32_t kMaxSlice = 4096;   // longest stretch processed in one go

  // Builds the FFT, the half-rate converter and every processing buffer, with the vector
  // kernels of path (one the processor runs; every path gives the same bits). Allocates.
  explicit qelcFFTConvolver(qelSimdPath path = qelSimdPathBest());
  ~qelcFFTConvolver() override = default;
  qelcFFTConvolver(const qelcFFTConvolver&) = delete;
  qelcFFTConvolver& operator=(const qelcFFTConvolver&) = delete;

  void processBlock(T** blocks, int32_t count, int32_t channelCount) override;
  T processSample(T sample, int32_t channel, int32_t channelCount) override;
  void loadImpulseFile(float sampleRate, const qelcFFTConvolverSettings* settings,
                       const wxString& directory) override;
  void setMix(float mix) override;
  void reset() override;
  bool showLoadFailure() override;
  void setEnabled(bool enabled) override { m_bEnabled = enabled; }
  bool isEnabled() const override { return m_bEnabled; }
  int32_t log2Size() const override { return m_iLog2Size; }

  // Conditions data (frames x channels interleaved samples at fileRate) and makes it the
  // impulse: trims, resamples to processingRate, normalises, partitions. frames receives
  // the conditioned length. Allocates everything new before it replaces anything, so an
  // allocation failure (std::bad_alloc) leaves the previous impulse in force.
  void prepareImpulse(const T* data, int32_t* frames, int32_t channels, float fileRate, float processingRate);

  // One channel's count samples through the convolution alone, in place.
  void processChannel(T* buf, int32_t count, int32_t channel, int32_t channelCount);

  // Read-only views of the state, for owners' displays and for tests.
  int32_t partitionCount() const { return m_iPartitions; }
  const T* impulseSpectrum(int32_t channel, int32_t partition) const;
  const T* inputSpectrum(int32_t channel, int32_t age) const;
  int32_t inputFifoFill(int32_t channel) const { return m_inFifo[channel].fill(); }
  int32_t outputFifoFill(int32_t channel) const { return m_outFifo[channel].fill(); }
  int32_t channelState() const { return m_iChannelState; }
  T fadeGain(int32_t channel) const { return m_fadeGain[channel]; }
  int32_t samplePosition(int32_t channel) const { return m_samplePos[channel]; }
  float wet() const { return m_fWet; }
  float dry() const { return m_fDry; }
  const qelcFFTConvolverSettings& settings() const { return m_settings; }
  const T* window() const { return m_window.pData; }
  bool loadFailurePending() const override { return m_bLoadFailed; }
  const std::string& loadFailureDetail() const override { return m_sFailureDetail; }
  const wxString& failedPath() const { return m_sFailedPath; }

 private:
  void pushInputSpectrum(const T* block, int32_t channel, int32_t count);
  void convolvePartitions(T* out, int32_t channel);
  void processSlice(T** blocks, int32_t offset, int32_t count, int32_t channelCount);
  void setUpFifos();
  void recordFailure(const wxString& path, const std::string& detail = std::string());
  T* inputSlot(int32_t channel, int32_t age) const;

  int32_t m_iLog2Size;                    // log2N of this instantiation
  bool m_bEnabled = false;                // the per-sample path works only while true
  qelcFFTConvolverSettings m_settings{};  // copy of the owner's block, taken at every load
  qelQuickDoubleHalf<T, P> m_halfRate;    // decimator and interpolator of the half-rate mode
  qelAlignedBuffer<T> m_window;           // N values: 1 for the first B, 0 after
  qelAlignedBuffer<T> m_scratch;          // N values: padded input block, then spectrum sum
  T m_fadeGain[2] = {T(0), T(0)};         // fade-in gains of the per-sample path
  std::unique_ptr<FFTReal<T>> m_pFFT;     // real FFT of length N
  const qelConvolverKernels<T>* m_pKernels;  // the partition multiply-accumulate's path
  int32_t m_samplePos[2] = {0, 0};        // per-sample path position, 0 .. B - 1
  qelAlignedBuffer<T> m_inBlock[2];       // B samples collected by processSample
  qelAlignedBuffer<T> m_outBlock[2];      // B samples processSample plays out
  qelFifo<T> m_inFifo[2];                 // samples waiting for a complete block
  qelAlignedBuffer<T> m_work[2];          // N values: one block's time-domain result
  qelFifo<T> m_outFifo[2];                // overlap-add output
  int32_t m_iPartitions = 0;              // P; 0 until the first successful load
  qelAlignedBuffer<T> m_impulseSpectra[2];  // P slots of N: partition k at k * N
  qelAlignedBuffer<T> m_inputSpectra[2];    // P slots of N: spectra of the last P input blocks
  int32_t m_iInputFront[2] = {0, 0};      // slot of the newest input spectrum (a ring of P)
  int32_t m_iChannelState = 0;            // 0: FIFOs never set up; else the channel count they serve
  float m_fWet = 0.0f;                    // wet gain
  float m_fDry = 0.0f;                    // dry gain of the block path
  qelAlignedBuffer<T> m_dryCopy[2];       // input copy for the block path's dry mix
  bool m_bLoadFailed = false;             // a failed load waits to be shown
  bool m_bOpenFailed = false;             // ... and it failed because the file would not open
  wxString m_sFailedPath;                 // the name that failed to load
  std::string m_sFailureDetail;           // why, below the first line of its message
};

extern template class qelcFFTConvolver<float, 0, 7, 128>;
extern template class qelcFFTConvolver<float, 0, 8, 256>;
extern template class qelcFFTConvolver<float, 0, 9, 512>;
extern template class qelcFFTConvolver<float, 0, 10, 1024>;
extern template class qelcFFTConvolver<float, 0, 11, 2048>;
extern template class qelcFFTConvolver<float, 0, 12, 4096>;
extern template class qelcFFTConvolver<float, 0, 13, 8192>;
extern template class qelcFFTConvolver<float, 0, 14, 16384>;
extern template class qelcFFTConvolver<double, 1, 7, 128>;
extern template class qelcFFTConvolver<double, 1, 8, 256>;
extern template class qelcFFTConvolver<double, 1, 9, 512>;
extern template class qelcFFTConvolver<double, 1, 10, 1024>;
extern template class qelcFFTConvolver<double, 1, 11, 2048>;
extern template class qelcFFTConvolver<double, 1, 12, 4096>;
extern template class qelcFFTConvolver<double, 1, 13, 8192>;
extern template class qelcFFTConvolver<double, 1, 14, 16384>;
