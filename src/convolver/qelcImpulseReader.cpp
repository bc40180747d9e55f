#include "convolver/qelcImpulseReader.h"

#include "convolver/qelImpulseFormat.h"
#include "convolver/qelImpulseSample.h"
#include "framework/qelLog.h"
#include "framework/qelmmFileHandling.h"

#include <wx/file.h>
#include <wx/filefn.h>

#include <type_traits>

template <typename T>
typename qelcImpulseReader<T>::Outcome qelcImpulseReader<T>::read(const wxString& path) {
  m_samples.reset();
  m_iFrames = 0;
  m_sProblem.clear();
  if (!wxFileExists(path) || !wxFile::Access(path, wxFile::read)) {
    QEL_LOG(QEL_LOG_ERROR, "Could not open file %s", path.utf8_str().data());
    return Outcome::kCannotOpen;
  }
  qelmmFileHandling file(path, qelContainerKind::kRiff, false);
  if (!file.isOpen()) {
    m_sProblem = qelImpulseFormat::problemOf(file);
    return Outcome::kRefused;
  }
  const int32_t channels = file.getChannels();
  const int32_t rate = file.getSampleRate();
  if (channels != 1 && channels != 2) {
    QEL_LOG(QEL_LOG_ERROR, "Impulse file %s has %d channels", path.utf8_str().data(), channels);
    m_sProblem = qelImpulseFormat::problemOf(file);
    return Outcome::kRefused;
  }
  // The rate sets the resampling ratio and so the length of the prepared impulse.
  if (rate < kMinRate || rate > kMaxRate) {
    QEL_LOG(QEL_LOG_ERROR, "Impulse file %s has a sample rate of %d Hz", path.utf8_str().data(), rate);
    m_sProblem = "\nIts sample rate of " + std::to_string(rate) + " Hz lies outside " + std::to_string(kMinRate) +
                 " to " + std::to_string(kMaxRate) + " Hz.";
    return Outcome::kRefused;
  }
  int32_t frames = 0;
  std::unique_ptr<float[]> raw = file.readFloatSamples(kMaxFrames, frames, qelChunkIndex::kData);
  if (!raw) {
    QEL_LOG(QEL_LOG_VERBOSE, "No impulse file loaded.");
    m_sProblem = qelImpulseFormat::problemOf(file);
    return Outcome::kRefused;
  }
  if (frames < 0 || frames > kMaxFrames) return Outcome::kRefused;
  const int64_t n = static_cast<int64_t>(frames) * channels;
  if constexpr (std::is_same_v<T, float>) {
    m_samples = std::move(raw);
  } else {
    m_samples.reset(new T[static_cast<size_t>(n)]);
    for (int64_t i = 0; i < n; ++i) m_samples[i] = static_cast<T>(raw[i]);
  }
  for (int64_t i = 0; i < n; ++i) m_samples[i] = qelFiniteImpulseSample(m_samples[i]);
  m_iFrames = frames;
  m_iChannels = channels;
  m_iSampleRate = rate;
  return Outcome::kRead;
}

template class qelcImpulseReader<float>;
template class qelcImpulseReader<double>;
