/*
 * Asks the file system for its name limit through the folder part of path.
 */
#include "framework/qelFileNameLimit.h"

#include <unistd.h>

size_t qelFileNameLimit(const std::string& path) {
  constexpr size_t kUsualLimit = 255;
  const size_t slash = path.rfind('/');
  // "a" gives ".", "/a" gives "/" and "dir/a" gives "dir".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<size_t>(limit) : kUsualLimit;
}
