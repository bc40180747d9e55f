/*
 * Makes the system call by number, without relying on a C library wrapper for it.
 */
#include "platform/qelPlatformThread.h"

#include <sys/syscall.h>
#include <unistd.h>

uint32_t qelPlatformThreadId() {
  return static_cast<uint32_t>(syscall(SYS_gettid));
}
