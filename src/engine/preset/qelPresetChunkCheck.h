#pragma once

// Whether a preset chunk from outside reads whole: the chunk reader's walk without
// applying, so the verdict is what loading meets. A record of a module type this program
// does not know, or one newer than its module, is no damage: loading passes over it or
// resets that module, and the chunk is stored as it came. Checked before such a chunk is
// stored, so that a damaged file never replaces a program. Allocates; touches no files.

#include "engine/preset/qelPresetChunkReader.h"

#include <cstdint>
#include <string>
#include <vector>

class qelPresetChunkCheck {
 public:
  enum class Verdict { Whole, Corrupt, Outdated };
  struct Result {
    Verdict verdict = Verdict::Whole;
    std::string detail;  // for the user: what does not read (empty when whole)
    int32_t assignmentsLeftOut = 0;  // damaged assignments loading leaves out of a whole chunk
    // With assignments left out: the chunk as loading keeps it, the rest byte for byte, to
    // be stored in place of the file's (empty otherwise: the chunk is kept as it came).
    std::vector<uint8_t> kept{};
  };
  using Reader = qelPresetChunkReader::Engine;

  static Result check(const uint8_t* data, int64_t size, const Reader& reader);
};
