#pragma once

// A folder the running user cannot write to while it lives: a read-only mount where
// mounting is allowed (root, which a folder mode does not stop), else a folder without
// write permission. The files named are there, holding bytes (empty unless given), before
// it turns read-only.

#include "support/qelTestDataDir.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

class qelTestUnwritableFolder {
 public:
  explicit qelTestUnwritableFolder(const std::vector<std::string>& files = {}, const std::string& bytes = {})
      : dir_(qelTestMakeTempDir("readonly")), bytes_(bytes) {
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0) {
      mounted_ = true;
      leave(files);
      if (::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k") == 0)
        reason_ = "Read-only file system";
    } else if (::geteuid() != 0) {
      leave(files);
      ::chmod(dir_.c_str(), 0555);
      reason_ = "Permission denied";
    }
  }
  ~qelTestUnwritableFolder() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    ::chmod(dir_.c_str(), 0755);
  }
  qelTestUnwritableFolder(const qelTestUnwritableFolder&) = delete;
  qelTestUnwritableFolder& operator=(const qelTestUnwritableFolder&) = delete;

  const std::string& dir() const { return dir_; }
  const std::string& reason() const { return reason_; }  // empty: none could be made

 private:
  void leave(const std::vector<std::string>& files) const {
    for (const std::string& name : files) std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes_;
  }
  std::string dir_;
  std::string bytes_;
  std::string reason_;
  bool mounted_ = false;
};
