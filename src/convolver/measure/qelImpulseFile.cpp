/*
 * Prepares an interleaved stereo response and writes it as a wave file. normaliseAndTrim scales
 * the samples, cuts both ends in place and lowers frames, leaving the vector's size alone; save
 * relies on that count and refuses zero.
 */
#include "convolver/measure/qelImpulseFile.h"

#include "framework/qelNumeric.h"
#include "framework/qelmmFileHandling.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void qelImpulseFile::normaliseAndTrim(std::vector<float>& s, int32_t& frames) {
  // A count the vector cannot hold becomes the number of whole frames it has.
  if (frames < 0 || static_cast<size_t>(frames) * 2 > s.size()) frames = static_cast<int32_t>(s.size() / 2);
  const size_t count = static_cast<size_t>(frames) * 2;
  float peak = 0.0f;
  for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(s[i]));
  if (peak != 0.0f) {
    const float scale = 1.0f / peak;
    for (size_t i = 0; i < count; ++i) s[i] *= scale;
  }
  // Turns -48 dB back into a factor, relative to the peak of 1.0 set above, so scaling has to come
  // first.
  const float threshold = static_cast<float>(std::exp(static_cast<double>(-48.0f / QEL_DB_FACTOR_SINGLE)));
  // A frame of 0.5 and -0.5 folds to 0 and counts as quiet.
  auto loud = [&](int32_t i) { return std::fabs(s[2 * static_cast<size_t>(i)] + s[2 * static_cast<size_t>(i) + 1]) * 0.5f >= threshold; };
  int32_t first = 0;
  while (first < frames && !loud(first)) ++first;
  frames -= first;
  if (first > 0 && frames > 0)
    std::memmove(s.data(), s.data() + 2 * static_cast<size_t>(first), static_cast<size_t>(frames) * 2 * sizeof(float));
  // If no frame was loud, frames is already 0, last starts at -1 and the result stays 0.
  int32_t last = frames - 1;
  while (last >= 0 && !loud(last)) --last;
  frames = last + 1;
}

wxString qelImpulseFile::save(const wxString& path, const std::vector<float>& s, int32_t frames, int32_t sampleRate) {
  if (frames <= 0 || static_cast<size_t>(frames) * 2 > s.size())
    return "The module gives no impulse response above -48 dB: nothing was saved.";
  qelmmFileHandling file(path, qelContainerKind::kRiff, true);
  if (!file.isOpen()) return "Could not create file.";
  const bool written = file.writeFloatWave(s.data(), frames, 2, sampleRate);
  // The file is closed even after a failed write, and either failure is reported.
  const bool closed = file.close();
  if (!written || !closed) return "Could not save file.";
  return {};
}
