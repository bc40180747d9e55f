#pragma once

// Counts the writes of one file through qelAtomicFile while it lives: every write ends in
// the rename of its temporary file over the target, which this passes on to the call it
// replaced (the system's rename when none) and counts when it worked. Restores that call.

#include "framework/qelAtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

class qelTestReplaceCounter {
 public:
  explicit qelTestReplaceCounter(const std::string& target) {
    watchedPath() = target;
    writes() = 0;
    replacedCall() = qelAtomicFile::setRenameCall(&counted);
  }
  ~qelTestReplaceCounter() { qelAtomicFile::setRenameCall(replacedCall()); }
  qelTestReplaceCounter(const qelTestReplaceCounter&) = delete;
  qelTestReplaceCounter& operator=(const qelTestReplaceCounter&) = delete;

  // The writes of the target so far.
  int count() const { return writes(); }

 private:
  static int counted(const char* from, const char* to) {
    const qelAtomicFile::RenameCall previous = replacedCall();
    const int result = previous ? previous(from, to) : ::rename(from, to);
    // The renamed file is the target itself however its path is spelled.
    std::error_code error;
    if (result == 0 && std::filesystem::equivalent(to, watchedPath(), error)) ++writes();
    return result;
  }
  static std::string& watchedPath() {
    static std::string target;
    return target;
  }
  static int& writes() {
    static int count = 0;
    return count;
  }
  static qelAtomicFile::RenameCall& replacedCall() {
    static qelAtomicFile::RenameCall previous = nullptr;
    return previous;
  }
};
