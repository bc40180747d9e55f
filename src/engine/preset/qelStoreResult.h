#pragma once

// What a store, a removal or a rename of a program in a bank came to: the program number
// used, or why nothing was stored, in the words of the one box the user is shown about it.
// A store that went through may carry a box too (the bank file did not read whole and
// was kept aside before it was rewritten).

#include <cstdint>
#include <string>
#include <utility>

struct qelStoreResult {
  enum class Failure {
    None,
    FactoryBank,  // a bank below the first writable one
    BankFull,     // a new program, and all 128 numbers of the bank are taken
    NotWritten,   // the bank file could not be written (or, for a bank DELETE, removed)
    Refused,      // nothing was tried: the bank cannot be read, or its file could not be kept aside
  };

  // The program number stored or removed; -1: nothing was. For a bank DELETE, the bank to
  // show next (-1: none is left).
  int32_t index = -1;
  Failure failure = Failure::None;
  std::string box;  // the words of the one box due: never empty when nothing was stored

  bool stored() const { return index >= 0; }
  bool refused() const { return failure != Failure::None; }
  static qelStoreResult done(int32_t index, std::string box = {}) { return {index, Failure::None, std::move(box)}; }
  static qelStoreResult failed(Failure failure, std::string box) { return {-1, failure, std::move(box)}; }

  // Shows the box, when one is due: a failure with the error icon, a store with a note
  // with the warning icon. The box runs the event loop: never under a lock.
  void tell() const;
};
