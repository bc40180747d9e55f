#pragma once

// Stands in for a file the system refuses to replace while it lives (an immutable file,
// which root meets too): every rename of qelAtomicFile over its target fails as the
// system's does (EPERM). Restores the previous rename call.

#include "framework/qelAtomicFile.h"

#include <cerrno>

class qelTestRefusedReplace {
 public:
  qelTestRefusedReplace() : previous_(qelAtomicFile::setRenameCall(&refuse)) {}
  ~qelTestRefusedReplace() { qelAtomicFile::setRenameCall(previous_); }
  qelTestRefusedReplace(const qelTestRefusedReplace&) = delete;
  qelTestRefusedReplace& operator=(const qelTestRefusedReplace&) = delete;

 private:
  static int refuse(const char*, const char*) {
    errno = EPERM;
    return -1;
  }
  qelAtomicFile::RenameCall previous_;
};
