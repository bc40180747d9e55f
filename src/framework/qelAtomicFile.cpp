#include "framework/qelAtomicFile.h"

#include "framework/qelLog.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<qelAtomicFile::WriteCall> g_writeCall{nullptr};
}  // namespace

qelAtomicFile::WriteCall qelAtomicFile::setWriteCall(WriteCall call) { return g_writeCall.exchange(call); }

void qelAtomicFile::fail(const char* what, int error) {
  m_sFailure = std::strerror(error);
  QEL_LOG(QEL_LOG_WARNING, "%s %s failed: %s", what, m_target.c_str(), m_sFailure.c_str());
}

qelAtomicFile::qelAtomicFile(const std::string& target) : m_target(target) {
  if (target.empty()) {
    m_sFailure = "no file name";
    return;
  }
  std::vector<char> name(target.begin(), target.end());
  const char suffix[] = ".tmp-XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // includes the terminator
  m_fd = mkostemp(name.data(), O_CLOEXEC);
  if (m_fd < 0) {
    fail("Creating a temporary file for", errno);
    return;
  }
  m_temp = name.data();
  // mkstemp makes 0600; saved files get the usual 0666 before the umask.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(m_fd, 0666 & ~mask);
}

qelAtomicFile::~qelAtomicFile() { discard(); }

void qelAtomicFile::discard() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  if (!m_temp.empty()) unlink(m_temp.c_str());
  m_temp.clear();
}

bool qelAtomicFile::write(const void* data, size_t size) {
  if (m_fd < 0 || m_bFailed) return false;
  const auto* p = static_cast<const char*>(data);
  const WriteCall call = g_writeCall.load();
  while (size > 0) {
    const ssize_t n = call ? call(m_fd, p, size) : ::write(m_fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing without an error is a full device all the same.
      fail("Writing", n < 0 ? errno : ENOSPC);
      m_bFailed = true;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool qelAtomicFile::commit() {
  if (m_fd < 0 || m_bFailed) {
    discard();
    return false;
  }
  // A full disk may show only here, when the written blocks are allocated.
  int error = fsync(m_fd) == 0 ? 0 : errno;
  if (close(m_fd) != 0 && error == 0) error = errno;
  m_fd = -1;
  if (error == 0 && std::rename(m_temp.c_str(), m_target.c_str()) != 0) error = errno;
  if (error != 0) {
    fail("Replacing", error);
    discard();
    return false;
  }
  m_temp.clear();
  return true;
}

bool qelAtomicFile::writeWhole(const std::string& target, const void* data, size_t size, std::string* failure) {
  qelAtomicFile f(target);
  const bool written = f.write(data, size) && f.commit();
  if (!written && failure) *failure = f.failure();
  return written;
}

std::string qelAtomicFile::keepUnreadable(const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (target.empty() || !fs::is_regular_file(target, ec)) return {};
  const std::string aside = target + ".unreadable";
  // A hard link keeps the original bytes without copying them; the later rename over
  // the target leaves the link alone. A folder without links gets a copy.
  const std::string temp = aside + ".tmp";
  fs::remove(temp, ec);
  bool kept = false;
  fs::create_hard_link(target, temp, ec);
  if (!ec) kept = std::rename(temp.c_str(), aside.c_str()) == 0;
  if (!kept) {
    fs::remove(temp, ec);
    kept = fs::copy_file(target, aside, fs::copy_options::overwrite_existing, ec) && !ec;
  }
  if (!kept) {
    QEL_LOG(QEL_LOG_ERROR, "%s could not be read whole and could not be kept as %s", target.c_str(), aside.c_str());
    return {};
  }
  QEL_LOG(QEL_LOG_WARNING, "%s could not be read whole; the original is kept as %s", target.c_str(), aside.c_str());
  return aside;
}
