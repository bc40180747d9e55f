#pragma once

// Names the kind of an audio file from its first bytes, for messages that tell the user
// what a refused file is: "an AIFF file", "a FLAC file", ... Only the kinds a user is
// likely to pick in place of a WAVE file are told apart.

#include <cstddef>
#include <cstdint>
#include <string>

class qelAudioFileKind {
 public:
  // head: the first n bytes of the file (12 are enough). The kind with its article,
  // or "not an audio file this program reads" when nothing is recognised.
  static std::string describe(const uint8_t* head, size_t n);
};
