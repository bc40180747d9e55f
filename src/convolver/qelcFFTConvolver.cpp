/*
 * Convolves sound with an impulse read from a file, block by block in the frequency domain. A load
 * reads and checks the file, and prepareImpulse cuts it into partition spectra and swaps them in.
 * After that processChannel queues input, and each complete block of B samples becomes a spectrum
 * in the history ring, is multiplied with the impulse partitions and is overlap-added into the
 * output queue. processBlock reaches this core in slices and mixes in the dry signal;
 * processSample gathers single samples and returns the wet signal alone. Both channels share
 * m_scratch, so they have to run one after the other.
 */
#include "convolver/qelcFFTConvolver.h"

#include "convolver/qelImpulseFormat.h"
#include "convolver/qelSimd.h"
#include "convolver/qelcImpulseConditioner.h"
#include "convolver/qelcImpulseReader.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelNumeric.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// The same path goes to the FFT and to the multiply-accumulate kernels, so both run on one
// instruction set. Buffers are made for both channels whatever count is used later, so that going
// from one channel to two finds them ready.
template <typename T, int P, int log2N, int N>
qelcFFTConvolver<T, P, log2N, N>::qelcFFTConvolver(qelSimdPath path)
    : m_iLog2Size(log2N), m_pFFT(std::make_unique<FFTReal<T>>(N, path)), m_pKernels(&qelConvolverKernelsFor<T>(path)) {
  m_window.allocate(N);
  std::fill(m_window.pData, m_window.pData + B, T(1));
  m_scratch.allocate(N);
  for (int32_t c = 0; c < 2; ++c) {
    m_work[c].allocate(N);
    m_dryCopy[c].allocate(kMaxSlice);
    // The most either queue holds: the input less than B plus one slice; the output
    // 3N/2 less the input plus the blocks that slice completes.
    m_inFifo[c].reserve(B + kMaxSlice);
    // For N = 512 the queues reserve 256 + 4096 = 4352 and 768 + 4096 + 256 = 5120 samples.
    m_outFifo[c].reserve(3 * N / 2 + kMaxSlice + B);
  }
}

// Front and age are both below the partition count, so one subtraction is enough to wrap: with 4
// slots and front 3, age 2 gives 5 - 4 = slot 1.
template <typename T, int P, int log2N, int N>
T* qelcFFTConvolver<T, P, log2N, N>::inputSlot(int32_t channel, int32_t age) const {
  int32_t slot = m_iInputFront[channel] + age;
  if (slot >= m_iPartitions) slot -= m_iPartitions;
  return m_inputSpectra[channel].pData + static_cast<size_t>(slot) * N;
}

template <typename T, int P, int log2N, int N>
const T* qelcFFTConvolver<T, P, log2N, N>::impulseSpectrum(int32_t channel, int32_t partition) const {
  if (partition < 0 || partition >= m_iPartitions) return nullptr;
  return m_impulseSpectra[channel].pData + static_cast<size_t>(partition) * N;
}

template <typename T, int P, int log2N, int N>
const T* qelcFFTConvolver<T, P, log2N, N>::inputSpectrum(int32_t channel, int32_t age) const {
  if (age < 0 || age >= m_iPartitions) return nullptr;
  return inputSlot(channel, age);
}

// The mix runs on a scale of 0 to 10: 5 gives gains of 0.5 and 0.5, and 10 rounds to a wet gain of
// exactly 1.
template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::setMix(float mix) {
  // The product stays unrounded before the subtraction: setMix(10) leaves a dry gain of -2^-26.
  const double t = static_cast<double>(mix) * static_cast<double>(0.1f);
  m_fWet = static_cast<float>(t);
  m_fDry = static_cast<float>(1.0 - t);
}

// The 3N/2 samples of head start set the delay. A block's result begins B before the end of the
// output queue, so the first one lands at 3N/2 - N/2 = N.
template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::setUpFifos() {
  for (int32_t c = 0; c < 2; ++c) m_inFifo[c].recreate(0);
  for (int32_t c = 0; c < 2; ++c) m_outFifo[c].recreate(3 * N / 2);
}

// Forgets the sound but keeps the impulse spectra, so no reload is needed. The ring fronts can
// stay where they are, because with every slot zero it makes no difference which one is newest.
template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::reset() {
  for (int32_t c = 0; c < 2; ++c) {
    for (qelAlignedBuffer<T>* b : {&m_inBlock[c], &m_outBlock[c], &m_inputSpectra[c]})
      if (b->iLength > 0) std::fill(b->pData, b->pData + b->iLength, T(0));
    m_inFifo[c].clearStorage();
    m_outFifo[c].clearStorage();
    m_fadeGain[c] = T(0);
  }
  // The half-rate filters still ring with what they last heard.
  m_halfRate.reset();
}

template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::pushInputSpectrum(const T* block, int32_t channel, int32_t) {
  // Before the first impulse there is no slot to receive the spectrum.
  if (m_iPartitions <= 0) return;
  T* scratch = m_scratch.pData;
  std::memcpy(scratch, block, sizeof(T) * B);
  // The zero half leaves room for the tail: B input samples with B impulse samples give 2B - 1 = N
  // - 1 results, which fit in N without wrapping round onto the start.
  std::fill(scratch + B, scratch + N, T(0));
  // The oldest slot becomes the newest: the ring turns by one.
  int32_t front = m_iInputFront[channel] - 1;
  // With three partitions the front goes 0, 2, 1, 0, so the input k blocks old lies k slots after
  // the front, modulo the ring.
  if (front < 0) front += m_iPartitions;
  m_iInputFront[channel] = front;
  m_pFFT->forward(m_inputSpectra[channel].pData + static_cast<size_t>(front) * N, scratch);
}

// Sum over the partitions of history spectrum k times impulse spectrum k, in the
// half-complex layout (real parts at [0, N/2], imaginary parts negated at N/2 + k), then
// the unscaled inverse. The 1/N is carried by the impulse spectra.
template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::convolvePartitions(T* out, int32_t channel) {
  const int32_t parts = m_iPartitions;
  if (parts <= 0) {
    std::fill(out, out + N, T(0));
    return;
  }
  constexpr int32_t M = N / 2;
  // The padded input block left here by pushInputSpectrum is already transformed, so its space can
  // take the sum.
  T* acc = m_scratch.pData;
  const T* impulse = m_impulseSpectra[channel].pData;
  const T* history = m_inputSpectra[channel].pData;
  const int32_t front = m_iInputFront[channel];
  // Partition k meets the history slot (front + k) mod P, the input k blocks older.
  const int32_t firstRun = parts - front;

  T dc = T(0), nyquist = T(0);
  for (int32_t k = 0; k < parts; ++k) {
    // With 4 partitions and front 3, firstRun is 1: k = 0 reads slot 3, then k = 1, 2, 3 read
    // slots 0, 1, 2.
    const T* a = history + static_cast<size_t>(k < firstRun ? front + k : k - firstRun) * N;
    const T* b = impulse + static_cast<size_t>(k) * N;
    dc += a[0] * b[0];
    nyquist += a[M] * b[M];
  }
  // Bin 0 is computed wrongly here (its two real values are not a complex pair) and set below.
  static_assert(M % 4 == 0, "whole vectors of every path");
  m_pKernels->multiplyAccumulate(acc, impulse, history, front, parts, M);
  // These two have to be stored after the kernel has run and before the inverse, or the wrong bin
  // 0 would reach the output.
  acc[0] = dc;
  acc[M] = nyquist;
  m_pFFT->inverse(out, acc);
}

template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::processChannel(T* buf, int32_t count, int32_t channel, int32_t channelCount) {
  // A new channel count makes the old histories meaningless, so both are silenced. The queues
  // restart only on first use or when going from one channel to two, since channel 1's queues
  // stood still while channel 0's moved on. Going from two to one keeps them, and with them the
  // sound already queued for channel 0.
  if (channelCount != m_iChannelState) {
    for (int32_t c = 0; c < 2; ++c) {
      qelAlignedBuffer<T>& h = m_inputSpectra[c];
      if (h.iLength > 0) std::fill(h.pData, h.pData + h.iLength, T(0));
      m_fadeGain[c] = T(0);
    }
    if (m_iChannelState <= 0 || (m_iChannelState == 1 && channelCount == 2)) setUpFifos();
    m_iChannelState = channelCount;
  }
  // This comes after the channel count check, so an empty call still registers a new count.
  if (count <= 0) return;

  int32_t c = count;
  // From here on c counts samples at the rate of the convolution; count is needed again only to
  // return to the full rate.
  if (qelIsOn(m_settings.iHalfRate)) c = m_halfRate.downsample(buf, count, channel);

  qelFifo<T>& in = m_inFifo[channel];
  qelFifo<T>& out = m_outFifo[channel];
  T* work = m_work[channel].pData;
  in.write(buf, c);
  while (in.fill() >= B) {
    // The block is read directly from the queue's storage, so it must be transformed before the
    // read below drops it.
    pushInputSpectrum(in.data(), channel, B);
    in.read(nullptr, B);
    convolvePartitions(work, channel);
    const int32_t f0 = out.fill();
    out.write(nullptr, B);
    // The N results start B before the old end and finish at the new end, f0 + B. Their first half
    // adds to the previous block's tail, and their second half waits for the next block.
    out.addAt(f0 - B, work, N);
  }
  // Starting from setUpFifos, each pass puts in and takes out c samples, so the queues together
  // return to 3N/2. Fewer than B samples are left in the input queue after the loop, so the output
  // queue holds more than c + N here.
  if (out.fill() >= c) out.read(buf, c);

  if (qelIsOn(m_settings.iHalfRate)) m_halfRate.upsample(buf, c, count, channel);
}

template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::processSlice(T** blocks, int32_t offset, int32_t count, int32_t channelCount) {
  const float wet = m_fWet;
  const float dry = m_fDry;
  for (int32_t c = 0; c < channelCount; ++c) {
    T* buf = blocks[c] + offset;
    T* copy = m_dryCopy[c].pData;
    // processChannel overwrites buf with the wet signal, so the dry input has to be saved first.
    std::memcpy(copy, buf, sizeof(T) * static_cast<size_t>(count));
    processChannel(buf, count, c, channelCount);
    // The mix runs in single precision for both sample types.
    int32_t i = 0;
    if constexpr (sizeof(T) == sizeof(float)) {
      using S = qelSimd<float>;
      const S::V w = S::splat(wet), d = S::splat(dry);
      for (; i + S::lanes <= count; i += S::lanes) S::store(buf + i, S::load(buf + i) * w + S::load(copy + i) * d);
    }
    // Takes the samples left over from whole vectors, such as 8 and 9 of a count of 10, and the
    // entire slice for doubles. The expression matches the vector one, so a sample's value doesn't
    // depend on which loop handles it.
    for (; i < count; ++i)
      buf[i] = static_cast<T>(static_cast<float>(buf[i]) * wet + static_cast<float>(copy[i]) * dry);
  }
}

// Channels past the second are left untouched. Slices keep within the dry copies and queue
// reserves: 10000 samples run as 4096, 4096 and 1808, with every channel finishing a slice before
// the next begins.
template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::processBlock(T** blocks, int32_t count, int32_t channelCount) {
  if (channelCount <= 0) return;
  channelCount = std::min(channelCount, 2);
  if (count <= 0) {
    for (int32_t c = 0; c < channelCount; ++c) processChannel(blocks[c], 0, c, channelCount);
    return;
  }
  for (int32_t offset = 0; offset < count; offset += kMaxSlice)
    processSlice(blocks, offset, std::min(kMaxSlice, count - offset), channelCount);
}

// Plays out the block computed last while collecting the next one. That adds B samples to the N of
// processChannel, giving 768 for N = 512.
template <typename T, int P, int log2N, int N>
T qelcFFTConvolver<T, P, log2N, N>::processSample(T sample, int32_t channel, int32_t channelCount) {
  if (!m_bEnabled) return T(0);
  // No impulse was ever prepared: there are no blocks to collect into.
  if (m_inBlock[channel].iLength < B) return T(0);
  T g = m_fadeGain[channel];
  // The input fades in over about 1000 samples. A last step may pass 1 slightly; the next call
  // then sets exactly 1.
  g = g < T(1) ? static_cast<T>(static_cast<double>(g) + 0.001) : T(1);
  m_fadeGain[channel] = g;
  const int32_t pos = m_samplePos[channel];
  T* in = m_inBlock[channel].pData;
  in[pos] = g * sample;
  // Read before the block is processed, because at the last position the copy below replaces this
  // very sample.
  const T y = m_outBlock[channel].pData[pos] * static_cast<T>(m_fWet);
  if (pos + 1 < B) {
    m_samplePos[channel] = pos + 1;
    return y;
  }
  processChannel(in, B, channel, channelCount);
  std::memcpy(m_outBlock[channel].pData, in, sizeof(T) * B);
  m_samplePos[channel] = 0;
  return y;
}

template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::prepareImpulse(const T* data, int32_t* frames, int32_t channels, float fileRate,
                                                      float processingRate) {
  // Everything new is built first; the swap at the end cannot fail.
  qelAlignedBuffer<T> inBlock[2], outBlock[2], impulse[2], history[2], x[2];
  for (int32_t c = 0; c < 2; ++c) {
    inBlock[c].allocate(B);
    outBlock[c].allocate(B);
  }
  qelcImpulseConditioner<T, P>::condition(data, *frames, channels, fileRate, processingRate, x[0], x[1]);
  const int32_t length = std::max(*frames, 0);
  // There is always at least one partition, so an empty impulse becomes one silent partition. With
  // B = 256, a length of 1000 gives 3 + 1 = 4, and a length of 512 gives 3, the last one all
  // zeros.
  const int32_t parts = length / B + 1;
  for (int32_t c = 0; c < 2; ++c) {
    impulse[c].allocate(parts * N);
    history[c].allocate(parts * N);
  }
  // 1/N makes up for the unscaled inverse; 22050/fs' sets the wet level.
  const T gain = static_cast<T>((22050.0 / static_cast<double>(processingRate)) * (1.0 / N));
  const T* window = m_window.pData;
  T* slot = m_scratch.pData;
  for (int32_t c = 0; c < 2; ++c) {
    const T* h = x[c].pData;
    for (int32_t k = 0; k < parts; ++k) {
      const int64_t start = static_cast<int64_t>(k) * B;
      for (int32_t i = 0; i < N; ++i) {
        // Each frame reads N samples but advances by B. The window zeroes the second half, so no
        // impulse sample is counted in two partitions.
        const T s = start + i < length ? h[start + i] : T(0);
        slot[i] = (s * window[i]) * gain;
      }
      m_pFFT->forward(impulse[c].pData + static_cast<size_t>(k) * N, slot);
    }
  }

  for (int32_t c = 0; c < 2; ++c) {
    m_inBlock[c] = std::move(inBlock[c]);
    m_outBlock[c] = std::move(outBlock[c]);
    m_impulseSpectra[c] = std::move(impulse[c]);
    m_inputSpectra[c] = std::move(history[c]);
    m_iInputFront[c] = 0;
    m_samplePos[c] = 0;
  }
  // One count serves the impulse and history arrays of both channels, so it has to change together
  // with them.
  m_iPartitions = parts;
}

// The partitions are left alone, so an earlier impulse goes on sounding after a failed load.
template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::recordFailure(const wxString& path, const std::string& detail) {
  m_bLoadFailed = true;
  m_bOpenFailed = false;
  m_sFailedPath = path;
  m_sFailureDetail = detail;
  QEL_LOG(QEL_LOG_ERROR, "Could not load file %s", path.utf8_str().data());
}

template <typename T, int P, int log2N, int N>
bool qelcFFTConvolver<T, P, log2N, N>::showLoadFailure() {
  if (!m_bLoadFailed) return false;
  // Cleared before any message appears, so each failure is reported once.
  m_bLoadFailed = false;
  if (m_bOpenFailed) qelMessage(kQelBoxOkError, "%s", qelImpulseFormat::notOpened(m_sFailedPath.utf8_string()).c_str());
  m_bOpenFailed = false;
  // Nothing separates the path from the detail here, so the detail has to bring its own line
  // break.
  qelMessage(kQelBoxOk, "Could not load file %s%s", m_sFailedPath.utf8_str().data(), m_sFailureDetail.c_str());
  return true;
}

template <typename T, int P, int log2N, int N>
void qelcFFTConvolver<T, P, log2N, N>::loadImpulseFile(float sampleRate, const qelcFFTConvolverSettings* settings,
                                                       const wxString& directory) {
  m_settings = *settings;
  m_bLoadFailed = false;
  m_sFailureDetail.clear();

  // A name that fills its field without a terminator would run into the next field.
  const size_t nameLength = strnlen(m_settings.szFileName, sizeof m_settings.szFileName);
  const wxString name = wxString::FromUTF8(m_settings.szFileName, nameLength);
  const wxString path = qelIsOn(m_settings.iRelativePath) ? directory + name : name;

  const float processingRate = qelIsOn(m_settings.iHalfRate) ? sampleRate * 0.5f : sampleRate;
  // Settings and mix take effect before the file is read, and so remain in force even if the load
  // fails.
  setMix(qelSafeFloat(m_settings.fMix));
  // Assumes two channels from the start, so that stereo processing after a load does not count as
  // a change and clear the state again.
  if (m_iChannelState != 2) {
    if (m_iChannelState < 2) setUpFifos();
    m_iChannelState = 2;
    m_fadeGain[0] = T(0);
    m_fadeGain[1] = T(0);
  }
  std::fill(m_window.pData, m_window.pData + B, T(1));
  std::fill(m_window.pData + B, m_window.pData + N, T(0));

  if (nameLength == sizeof m_settings.szFileName) {
    QEL_LOG(QEL_LOG_ERROR, "Impulse file name is longer than %d characters", static_cast<int>(nameLength - 1));
    recordFailure(path);
    return;
  }
  // The negated comparison also catches NaN. prepareImpulse divides by this rate, so zero must not
  // get through.
  if (!(processingRate > 0.0f) || !std::isfinite(processingRate)) {
    QEL_LOG(QEL_LOG_ERROR, "No processing rate for the impulse file");
    recordFailure(path);
    return;
  }
  try {
    qelcImpulseReader<T> reader;
    const typename qelcImpulseReader<T>::Outcome outcome = reader.read(path);
    if (outcome != qelcImpulseReader<T>::Outcome::kRead) {
      recordFailure(path, reader.problem());
      // Set after recordFailure, which clears this flag.
      m_bOpenFailed = outcome == qelcImpulseReader<T>::Outcome::kCannotOpen;
      return;
    }
    int32_t frames = reader.frames();
    QEL_LOG(QEL_LOG_VERBOSE, "Loading impulse file with %d impulses.", frames);
    prepareImpulse(reader.samples(), &frames, reader.channels(), static_cast<float>(reader.sampleRate()),
                   processingRate);
  } catch (const std::bad_alloc&) {
    QEL_LOG(QEL_LOG_ERROR, "Out of memory while loading the impulse file");
    recordFailure(path);
  }
}

// The member definitions are visible only in this source file, so every size and precision in use
// must be instantiated here, matching the extern declarations in the header.
template class qelcFFTConvolver<float, 0, 7, 128>;
template class qelcFFTConvolver<float, 0, 8, 256>;
template class qelcFFTConvolver<float, 0, 9, 512>;
template class qelcFFTConvolver<float, 0, 10, 1024>;
template class qelcFFTConvolver<float, 0, 11, 2048>;
template class qelcFFTConvolver<float, 0, 12, 4096>;
template class qelcFFTConvolver<float, 0, 13, 8192>;
template class qelcFFTConvolver<float, 0, 14, 16384>;
template class qelcFFTConvolver<double, 1, 7, 128>;
template class qelcFFTConvolver<double, 1, 8, 256>;
template class qelcFFTConvolver<double, 1, 9, 512>;
template class qelcFFTConvolver<double, 1, 10, 1024>;
template class qelcFFTConvolver<double, 1, 11, 2048>;
template class qelcFFTConvolver<double, 1, 12, 4096>;
template class qelcFFTConvolver<double, 1, 13, 8192>;
template class qelcFFTConvolver<double, 1, 14, 16384>;
