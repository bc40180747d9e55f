#include "convolver/qelImpulseFormat.h"

#include "framework/qelmmFileHandling.h"

const char* qelImpulseFormat::supported() {
  return "Impulse files are RIFF/WAVE files (the extensible header included) with one or two channels of "
         "PCM samples (8, 16, 20, 22, 24 or 32 bit) or IEEE float samples (32 or 64 bit).";
}

std::string qelImpulseFormat::problemOf(qelmmFileHandling& file) {
  // Parsing the format is what finds most problems.
  const int32_t channels = file.isOpen() ? file.getChannels() : 0;
  std::string found = file.formatProblem();
  if (found.empty() && channels > 2) found = "It has " + std::to_string(channels) + " channels.";
  if (found.empty()) return {};
  return "\n" + found + "\n" + supported();
}
