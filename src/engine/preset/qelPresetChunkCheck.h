#pragma once

// Whether a preset chunk from outside reads whole, judged as loading reads it: its
// header, every parameter assignment and every module record through the cipher. A
// record of a module type this program does not know is no damage: loading passes over
// it and the chunk is stored as it came. Checked before such a chunk is stored, so that
// a damaged file never replaces a program. Allocates; touches no files.

#include "engine/preset/qelRsaKey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class qelPresetChunkCheck {
 public:
  enum class Verdict { Whole, Corrupt, Outdated };
  struct Result {
    Verdict verdict = Verdict::Whole;
    std::string detail;  // for the user: what does not read (empty when whole)
  };
  // What the reading engine answers: its chunk ids, its public keys, its parameter codes.
  struct Reader {
    std::function<bool(const char* id)> isChunkId;
    std::function<std::shared_ptr<const qelRsaKey>(int32_t keyNumber)> findKey;
    int32_t parameterCodes = 0;
  };

  static Result check(const uint8_t* data, int64_t size, const Reader& reader);
};
