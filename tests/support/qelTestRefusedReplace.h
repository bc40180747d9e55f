#pragma once

// Stands in for a file the system refuses to replace while it lives (an immutable file,
// which root meets too): every rename of qelAtomicFile over its target, and every removal
// through it, fails as the system's does (EPERM). Restores the previous calls.

#include "framework/qelAtomicFile.h"

#include <cerrno>

class qelTestRefusedReplace {
 public:
  qelTestRefusedReplace()
      : previous_(qelAtomicFile::setRenameCall(&refuse)), previousUnlink_(qelAtomicFile::setUnlinkCall(&refuseUnlink)) {}
  ~qelTestRefusedReplace() {
    qelAtomicFile::setRenameCall(previous_);
    qelAtomicFile::setUnlinkCall(previousUnlink_);
  }
  qelTestRefusedReplace(const qelTestRefusedReplace&) = delete;
  qelTestRefusedReplace& operator=(const qelTestRefusedReplace&) = delete;

 private:
  static int refuse(const char*, const char*) {
    errno = EPERM;
    return -1;
  }
  static int refuseUnlink(const char*) {
    errno = EPERM;
    return -1;
  }
  qelAtomicFile::RenameCall previous_;
  qelAtomicFile::UnlinkCall previousUnlink_;
};
