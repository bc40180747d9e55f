#include "modules/cabinet/qelcConvolver.h"

#include "convolver/qelImpulseFormat.h"
#include "convolver/qelImpulseSample.h"
#include "convolver/qelResample.h"
#include "framework/qelLog.h"
#include "framework/qelNumeric.h"
#include "framework/qelmmFileHandling.h"

#include <sys/stat.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// True when the file's data chunk is present, whole and empty. The reader returns no
// samples for it just as for a missing or unreadable chunk; the user is told which.
bool holdsEmptyDataChunk(const std::string& path) {
  qelmmFileHandling file(wxString::FromUTF8(path.c_str()), qelContainerKind::kRiff, false);
  std::unique_ptr<uint8_t[]> payload;
  int32_t size = 0;
  int32_t index = -1;
  // nextChunk stops at a chunk that claims more than the file holds.
  while (file.isOpen() && file.nextChunk(payload, size, index))
    if (index == qelChunkIndex::kData) return size == 0;
  return false;
}

}  // namespace

template <typename T, int P>
qelcConvolver<T, P>::qelcConvolver(const std::string& path, float processingRate, float trimLevel) {
  // Only regular files are opened: a FIFO or a device could block the engine for good.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    fail(qelImpulseFormat::notOpened(path));
    return;
  }
  // Every refusal of a file that opens names the file first, in the same line, then says why.
  const auto refused = [&path] { return qelImpulseFormat::namingLine(path); };
  qelmmFileHandling file(wxString::FromUTF8(path.c_str()), qelContainerKind::kRiff, false);
  const int32_t channels = file.isOpen() ? file.getChannels() : 0;
  const int32_t fileRate = file.isOpen() ? file.getSampleRate() : 0;
  // A rate of 0 would make the resampling ratio undefined.
  if (!file.isOpen() || (channels != 1 && channels != 2) || fileRate <= 0 || !(processingRate > 0.0f) ||
      !std::isfinite(processingRate)) {
    fail(qelImpulseFormat::fileFirst(file, refused()));
    return;
  }
  int32_t frames = 0;
  std::unique_ptr<float[]> raw = file.readFloatSamples(kMaxFrames, frames, qelChunkIndex::kData);
  if (!raw && holdsEmptyDataChunk(path)) {
    QEL_LOG(QEL_LOG_VERBOSE, "Loading impulse file with %d impulses.", 0);
    fail(refused() + "\nIts data chunk holds no samples, so it holds no impulse.");
    return;
  }
  if (!raw || frames < 0 || frames > kMaxFrames) {
    QEL_LOG(QEL_LOG_VERBOSE, "No impulse file loaded.");
    fail(qelImpulseFormat::fileFirst(file, refused()));
    return;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Loading impulse file with %d impulses.", frames);
  std::unique_ptr<T[]> widened;
  const T* samples;
  if constexpr (std::is_same_v<T, float>) {
    samples = raw.get();
  } else {
    const int64_t n = static_cast<int64_t>(frames) * channels;
    widened.reset(new T[static_cast<size_t>(n)]);
    for (int64_t i = 0; i < n; ++i) widened[i] = static_cast<T>(raw[i]);
    samples = widened.get();
  }
  prepareImpulse(samples, frames, channels, static_cast<float>(fileRate), processingRate, trimLevel);
  if (m_sFailure.empty()) return;
  // prepareImpulse says why it stored no impulse: the file is named above it.
  const std::string reason = m_sFailure;
  m_sFailure.clear();
  fail(refused() + "\n" + reason);
}

template <typename T, int P>
void qelcConvolver<T, P>::setMemoryLimit(int64_t bytes) {
  s_llMemoryLimit = bytes;
}

template <typename T, int P>
T qelcConvolver<T, P>::trimThreshold(float trimLevel) {
  return static_cast<T>(qelDbToLinear(trimLevel));
}

template <typename T, int P>
T qelcConvolver<T, P>::flushed(T v) {
  v = qelFiniteImpulseSample(v);
  if constexpr (std::is_same_v<T, float>) {
    return std::fpclassify(v) == FP_SUBNORMAL ? T(0) : v;
  } else {
    return (v < 2.0 * DBL_MIN && v > -2.0 * DBL_MIN) ? T(0) : v;
  }
}

template <typename T, int P>
void qelcConvolver<T, P>::prepareImpulse(const T* s, int32_t n, int32_t channels, float fileRate,
                                         float processingRate, float trimLevel) {
  clear();
  m_filter.setLowShelf(static_cast<T>(processingRate), T(450), T(0), T(0.7));
  m_bFlatFilter = m_filter.c0 == T(1) && m_filter.c1 == m_filter.d1 && m_filter.c2 == m_filter.d2;
  if (n <= 0 || (channels != 1 && channels != 2)) return;
  qelAlignedBuffer<T> x[2];
  x[0].allocate(n);
  x[1].allocate(n);
  for (int32_t k = 0; k < n; ++k) {
    x[0].pData[k] = flushed(channels == 1 ? s[k] : s[2 * k]);
    x[1].pData[k] = flushed(channels == 1 ? s[k] : s[2 * k + 1]);
  }
  const T thr = trimThreshold(trimLevel);
  auto loud = [&](int32_t k) { return std::fabs(x[0].pData[k]) > thr || std::fabs(x[1].pData[k]) > thr; };
  int32_t first = 0;
  while (first < n && !loud(first)) ++first;
  int32_t last = n - 1;
  while (last >= first && !loud(last)) --last;
  // Passing the signal on unconvolved would pass for a loaded cabinet.
  if (first >= last) {
    char text[200];
    std::snprintf(text, sizeof text, "%s above the trim threshold of %g dB, so it holds no impulse.",
                  first == last ? "Only one of its samples rises" : "None of its samples rises",
                  static_cast<double>(trimLevel));
    QEL_LOG(QEL_LOG_ERROR, "Impulse with no two samples above %g dB refused", static_cast<double>(trimLevel));
    m_sFailure = text;
    return;
  }
  n = last - first + 1;
  QEL_LOG(QEL_LOG_VERBOSE, "Triming impulse file to %d samples", n);
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t k = 0; k < n; ++k) x[c].pData[k] = x[c].pData[first + k];

  const qelResample<T, P> resampler(fileRate, processingRate);
  // The product decides in single precision as the resampler does; the cap in 64 bits.
  const int64_t wanted = resampler.resampledLength(n);
  const double cap = kMaxSeconds * static_cast<double>(processingRate);
  if (static_cast<double>(wanted) > cap) {
    char text[160];
    std::snprintf(text, sizeof text, "It is longer than %g seconds at %g Hz.", kMaxSeconds,
                  static_cast<double>(processingRate));
    QEL_LOG(QEL_LOG_ERROR, "Impulse of %lld samples refused", static_cast<long long>(wanted));
    m_sFailure = text;
    return;
  }
  // Both channels, the stored taps and the line hold about this much: beyond the limit the
  // load fails as an allocation would.
  const int64_t bytes = 4 * static_cast<int64_t>(sizeof(T)) * std::max<int64_t>(wanted, n);
  if (bytes > s_llMemoryLimit) throw std::bad_alloc();
  int32_t length = 0;
  for (int32_t c = 0; c < 2; ++c) resampler.resample(x[c], n, length);
  if (length <= 0) {
    char text[160];
    std::snprintf(text, sizeof text, "It is too short to resample to %g Hz, so it holds no impulse.",
                  static_cast<double>(processingRate));
    m_sFailure = text;
    return;
  }

  for (int32_t c = 0; c < 2; ++c) {
    T* v = x[c].pData;
    T sumAbs = 0, sum = 0;
    for (int32_t k = 0; k < length; ++k) {
      sumAbs += std::fabs(v[k]);
      sum += v[k];
    }
    const T g = (sumAbs + std::fabs(sum)) * T(0.5);
    if (g != T(0) && !std::isnan(g)) {
      const T inv = T(1) / g;
      for (int32_t k = 0; k < length; ++k) v[k] *= inv;
    }
  }

  const int32_t padded = (length + kTapGroup - 1) / kTapGroup * kTapGroup;
  const bool split = length > kSplitAbove;
  m_iTaps = split ? kHead : padded;
  for (int32_t c = 0; c < 2; ++c) {
    m_impulse[c].allocate(padded);
    m_line[c].allocate(m_iTaps - 1 + kLine);
    T* h = m_impulse[c].pData + (padded - length);
    for (int32_t j = 0; j < length; ++j) h[j] = flushed(x[c].pData[length - 1 - j]);
    m_pImpulse[c] = h;
    // The head's taps in reverse are the last ones of the reversed impulse.
    m_pDirect[c] = split ? h + (length - m_iTaps) : m_impulse[c].pData;
  }
  if (split) {
    for (int32_t c = 0; c < 2; ++c)
      for (int32_t d = 0; d < length; ++d) x[c].pData[d] = m_pImpulse[c][length - 1 - d];
    const T* g[2] = {x[0].pData, x[1].pData};
    m_tails.push_back(std::make_unique<qelcPartitionedTail<T>>(g, std::min(length, kLongBlock), kHead));
    if (length > kLongBlock) m_tails.push_back(std::make_unique<qelcPartitionedTail<T>>(g, length, kLongBlock));
  }
  m_iLength = length;
}

template <typename T, int P>
void qelcConvolver<T, P>::fail(const std::string& reason) {
  clear();
  QEL_LOG(QEL_LOG_ERROR, "Could not open file");
  m_sFailure = reason;
}

template <typename T, int P>
void qelcConvolver<T, P>::clear() {
  for (int32_t c = 0; c < 2; ++c) {
    m_impulse[c].release();
    m_line[c].release();
    m_pImpulse[c] = nullptr;
    m_pDirect[c] = nullptr;
    m_iPosition[c] = 0;
  }
  m_tails.clear();
  m_iLength = 0;
  m_iTaps = 0;
}

template class qelcConvolver<float, 0>;
template class qelcConvolver<double, 1>;
