#include "framework/qelAudioFileKind.h"

#include <cstring>

namespace {

bool startsWith(const uint8_t* head, size_t n, size_t at, const char* text) {
  const size_t length = std::strlen(text);
  return n >= at + length && std::memcmp(head + at, text, length) == 0;
}

}  // namespace

std::string qelAudioFileKind::describe(const uint8_t* head, size_t n) {
  if (startsWith(head, n, 0, "FORM")) {
    if (startsWith(head, n, 8, "AIFC")) return "an AIFF-C file";
    if (startsWith(head, n, 8, "AIFF")) return "an AIFF file";
  }
  if (startsWith(head, n, 0, "fLaC")) return "a FLAC file";
  if (startsWith(head, n, 0, "OggS")) return "an Ogg file";
  if (startsWith(head, n, 0, "RF64") || startsWith(head, n, 0, "BW64")) return "an RF64 file";
  if (startsWith(head, n, 0, "ID3") || (n >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)) return "an MP3 file";
  if (startsWith(head, n, 0, "RIFX")) return "a big-endian RIFF file";
  return "not an audio file this program reads";
}
