#pragma once

// A real file system of 64 KiB (tmpfs) mounted on a fresh temporary folder while it
// lives, which fill() makes full: every later write there fails with "No space left on
// device", as on a full disk. Mounting needs root (or the mount capability); where it is
// refused, mounted() is false and reason() says why, for the test to skip with.

#include "support/qelTestDataDir.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

class qelTestSmallDisk {
 public:
  qelTestSmallDisk() : dir_(qelTestMakeTempDir("smalldisk")) {
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0)
      mounted_ = true;
    else
      reason_ = "cannot mount a small tmpfs on " + dir_ + " (" + std::strerror(errno) +
                "); these tests need root or the mount capability";
  }
  ~qelTestSmallDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  qelTestSmallDisk(const qelTestSmallDisk&) = delete;
  qelTestSmallDisk& operator=(const qelTestSmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::string& dir() const { return dir_; }

  // Takes every free block with one filler file; true when the disk is full afterwards.
  bool fill() const {
    const int fd = ::open((dir_ + "/.filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'f');
    ssize_t n;
    while ((n = ::write(fd, block.data(), block.size())) > 0) {
    }
    // Single bytes too, should a block-sized write be refused before the last byte.
    while (::write(fd, block.data(), 1) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
  }
  // Frees the disk again.
  void empty() const { ::unlink((dir_ + "/.filler").c_str()); }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string reason_;
};

#define QEL_SKIP_WITHOUT_SMALL_DISK(disk) \
  if (!(disk).mounted()) GTEST_SKIP() << (disk).reason()
