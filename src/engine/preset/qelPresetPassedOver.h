#pragma once

// What loading a preset chunk passed over, as the chunk reader and loading met it: the
// whole chunk when it was not read at all, else each module record whose stored values
// did not come back (left out of the chain, or opened with its defaults), the bytes that
// no walk reaches after a record of a damaged length, and the parameter assignments left
// out. Empty when the chain that opened is the whole of what the chunk held.

#include <cstdint>
#include <string>
#include <vector>

struct qelPresetPassedOver {
  enum class Cause { UnknownType, CutShort, DamagedLength, PastTheEnd, NotDeciphered, WrongLength, Newer };
  struct Record {
    int32_t number = 0;    // among the chunk's records, from 1
    std::string typeName;  // as the user may read it; empty when the head was cut
    Cause cause = Cause::UnknownType;
    bool leftOut = false;  // not in the chain; else the module opened with its defaults
  };

  std::string refusal;  // why the chunk was not read at all; empty when it was walked
  std::vector<Record> records;
  int32_t unreadAfter = 0;   // the record of a damaged length after which nothing was read
  int64_t unreadBytes = 0;   // how many bytes lie there
  std::vector<std::string> assignments;  // the reader's notes on assignments left out

  bool empty() const { return refusal.empty() && records.empty() && unreadBytes == 0 && assignments.empty(); }
  // One line per thing passed over, in chunk order, for the user and the log.
  std::vector<std::string> lines() const;
};
