#pragma once

// Tests that move the X server's one pointer (wxUIActionSimulator; their names end in
// "ByPointer", and a full ./test gives each its own X server) may still run in parallel
// ctest processes on one Xvfb server: a second test's pointer moves would land in the
// middle of the first one's drag. Holding this lock for the gesture's test makes them
// take turns.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class qelPointerLock {
 public:
  qelPointerLock() {
    const char* display = std::getenv("DISPLAY");
    std::string name = "/tmp/qel-pointer-";
    for (const char* c = display ? display : ""; *c; ++c)
      name += (*c >= '0' && *c <= '9') ? *c : '_';
    m_fd = ::open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0)
      while (::flock(m_fd, LOCK_EX) != 0) {
      }
  }
  ~qelPointerLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  qelPointerLock(const qelPointerLock&) = delete;
  qelPointerLock& operator=(const qelPointerLock&) = delete;

 private:
  int m_fd = -1;
};
