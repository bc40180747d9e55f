#pragma once

// Reads the frames of an impulse file (RIFF/WAVE, plain or encoded ".ewav") as samples of
// the convolver's type, refusing what the convolver cannot use: other than 1 or 2
// channels, sample rates outside 8000 .. 384000 Hz, files without samples. A NaN or an
// infinite sample reads as 0 (qelFiniteImpulseSample). At most the first kMaxFrames
// frames are read. Touches the disk and allocates: load time only.

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>

template <typename T>
class qelcImpulseReader {
 public:
  static constexpr int32_t kMaxFrames = 1000000;
  static constexpr int32_t kMinRate = 8000;
  static constexpr int32_t kMaxRate = 384000;

  enum class Outcome { kRead, kCannotOpen, kRefused };

  // Reads path; every refusal is logged. A file that cannot be opened is refused before
  // the file reader would tell the user: the caller reports it when it is safe to.
  Outcome read(const wxString& path);

  // Why a refused file cannot be an impulse, for the user ("\n" + what it holds + "\n" +
  // what is supported); empty when the reason is not its format.
  const std::string& problem() const { return m_sProblem; }

  const T* samples() const { return m_samples.get(); }
  int32_t frames() const { return m_iFrames; }
  int32_t channels() const { return m_iChannels; }
  int32_t sampleRate() const { return m_iSampleRate; }

 private:
  std::unique_ptr<T[]> m_samples;  // frames x channels, interleaved
  int32_t m_iFrames = 0;
  int32_t m_iChannels = 0;
  int32_t m_iSampleRate = 0;
  std::string m_sProblem;
};

extern template class qelcImpulseReader<float>;
extern template class qelcImpulseReader<double>;
