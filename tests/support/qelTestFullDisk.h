#pragma once

// Stands in for a full disk while it lives: every write of qelAtomicFile fails as the
// system's does when no block is left (ENOSPC). Restores the previous write call.

#include "framework/qelAtomicFile.h"

#include <cerrno>

class qelTestFullDisk {
 public:
  qelTestFullDisk() : previous_(qelAtomicFile::setWriteCall(&full)) {}
  ~qelTestFullDisk() { qelAtomicFile::setWriteCall(previous_); }
  qelTestFullDisk(const qelTestFullDisk&) = delete;
  qelTestFullDisk& operator=(const qelTestFullDisk&) = delete;

 private:
  static ssize_t full(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
  }
  qelAtomicFile::WriteCall previous_;
};
