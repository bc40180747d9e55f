#pragma once

// The sentences that tell a user why an impulse file was refused for its format: what
// the file was found to be or hold, then what impulse files may be. Shared by the
// cabinet's and the reverbs' loaders, whose messages add them below their first line.

#include <cstdint>
#include <string>

class qelmmFileHandling;

class qelImpulseFormat {
 public:
  // What impulse files may be.
  static const char* supported();
  // "\n" + what file holds + "\n" + supported(), when its format or its channel count
  // (other than 1 or 2) is why it cannot be an impulse; empty otherwise.
  static std::string problemOf(qelmmFileHandling& file);
};
