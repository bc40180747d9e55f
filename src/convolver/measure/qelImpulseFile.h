#pragma once

// The impulse file of a module: its rendered response normalised to a peak of 1.0, trimmed
// where the mono level stays below -48 dB, written as stereo 32-bit float RIFF/WAVE.

#include <wx/string.h>

#include <cstdint>
#include <vector>

class qelImpulseFile {
 public:
  // Normalises the interleaved stereo samples and trims them; frames is updated and the
  // kept frames move to the start.
  static void normaliseAndTrim(std::vector<float>& interleaved, int32_t& frames);

  // Writes frames stereo frames at sampleRate to path. Empty when saved, else the message
  // for the user; nothing is written for an empty response (a silent module, or one whose
  // channels cancel in the mono fold).
  static wxString save(const wxString& path, const std::vector<float>& interleaved, int32_t frames, int32_t sampleRate);
};
