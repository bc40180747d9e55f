#pragma once

// What an operation of the program store came to, carried back as a value by every one of
// them (a program stored, removed or renamed; a bank made, deleted, imported or exported):
// the number it stored, made or leads to, or why nothing was done, in the words of the one
// box the user is shown about it. An operation that went through may carry a box too (the
// bank file did not read whole and was kept aside before it was rewritten; an import left
// records out).

#include <cstdint>
#include <string>
#include <utility>

struct qelStoreResult {
  enum class Failure {
    None,
    FactoryBank,  // a bank below the first writable one
    Full,         // no number is free: a new program in a bank whose 128 are taken, or a new
                  // bank (NEW, IMPORT) when every bank number is
    NotWritten,   // a file could not be written (or, for a bank DELETE, removed)
    Refused,      // nothing was tried: the bank or the file to import cannot be read whole,
                  // a bank file could not be kept aside, or there is no data folder
    Declined,     // the user said no before anything was written: nothing to tell
  };

  // The program number stored or removed, the bank made or imported, or the program or
  // bank exported; -1: none. For a bank DELETE, the bank to show next (-1: none is left).
  int32_t index = -1;
  Failure failure = Failure::None;
  // The words of the one box due: never empty when the operation failed, unless the user
  // declined. A new bank's failure carries only why no bank was made: its caller says what
  // the bank was for.
  std::string box;

  bool stored() const { return index >= 0; }
  bool failed() const { return failure != Failure::None; }
  static qelStoreResult done(int32_t index, std::string box = {}) { return {index, Failure::None, std::move(box)}; }
  static qelStoreResult notDone(Failure failure, std::string box) { return {-1, failure, std::move(box)}; }

  // Shows the box, when one is due: a failure with the error icon, a store with a note
  // with the warning icon. The box runs the event loop: never under a lock.
  void tell() const;
};
