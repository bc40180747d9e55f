#include "framework/qelDataFolderLock.h"

#include "platform/qelPlatformPaths.h"
#include "platform/qelProduct.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

qelDataFolderLock::~qelDataFolderLock() { release(); }

qelDataFolderLock::State qelDataFolderLock::take(const std::string& folder) {
  release();
  if (folder.empty() || !qelPlatformMakeDirs(folder)) return m_state;
  const std::string path = folder + kFileName;
  // The lock must not pass to a program this one starts, nor stay with an image that
  // replaces this one.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file that a writable folder left behind still locks on a folder that is
  // read-only now.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return m_state;
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    m_fd = fd;
    m_state = State::Held;
    return m_state;
  }
  const bool held = errno == EWOULDBLOCK;
  ::close(fd);
  m_state = held ? State::HeldElsewhere : State::Unavailable;
  return m_state;
}

void qelDataFolderLock::release() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_state = State::Unavailable;
}

std::string qelDataFolderLock::runningText(const std::string& folder) {
  return std::string(qelProduct::kProductName) + " already runs on the data folder\n" + folder +
         "\n\nThis start ends and leaves the folder's files to the program that runs; switch to its window. To run "
         "a second program at the same time, name another data folder in " +
         std::string(qelProduct::kDataDirEnv) + ".";
}
