#include "framework/qelRegularFile.h"

#include "framework/qelLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void tell(qelRegularFile::Refusal* why, qelRegularFile::Refusal what) {
  if (why) *why = what;
}

qelRegularFile::Refusal kindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return qelRegularFile::Refusal::None;
  return S_ISDIR(st.st_mode) ? qelRegularFile::Refusal::Folder : qelRegularFile::Refusal::NotAFile;
}

// A refused name is passed over with one line, whoever asked for it.
void logPassedOver(const std::string& path, qelRegularFile::Refusal what) {
  QEL_LOG(QEL_LOG_WARNING, "%s It is passed over.", qelRegularFile::refusalText(path, what).c_str());
}

}  // namespace

int qelRegularFile::open(const std::string& path, Refusal* why) {
  tell(why, Refusal::None);
  if (path.empty()) {
    errno = ENOENT;
    tell(why, Refusal::Missing);
    return -1;
  }
  // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  struct stat st {};
  if (fd < 0) {
    const int error = errno;
    // A socket does not open at all: it is still no file, not a failure to read one.
    if (error != ENOENT && ::stat(path.c_str(), &st) == 0 && kindOf(st) != Refusal::None) {
      tell(why, kindOf(st));
      logPassedOver(path, kindOf(st));
    } else {
      tell(why, error == ENOENT || error == ENOTDIR ? Refusal::Missing : Refusal::Failed);
    }
    errno = error;
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    tell(why, Refusal::Failed);
    errno = error;
    return -1;
  }
  if (const Refusal what = kindOf(st); what != Refusal::None) {
    ::close(fd);
    tell(why, what);
    logPassedOver(path, what);
    errno = what == Refusal::Folder ? EISDIR : EINVAL;
    return -1;
  }
  // A regular file never blocks, but the readers expect ordinary blocking reads.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

qelStdioFile qelRegularFile::openStream(const std::string& path, Refusal* why) {
  const int fd = open(path, why);
  if (fd < 0) return nullptr;
  qelStdioFile f(::fdopen(fd, "rb"));
  if (!f) {
    const int error = errno;
    ::close(fd);
    tell(why, Refusal::Failed);
    errno = error;
  }
  return f;
}

qelRegularFile::Refusal qelRegularFile::whatIsAt(const std::string& path) {
  struct stat st {};
  if (!path.empty() && ::stat(path.c_str(), &st) == 0) return kindOf(st);
  return path.empty() || errno == ENOENT || errno == ENOTDIR ? Refusal::Missing : Refusal::Failed;
}

std::string qelRegularFile::refusalText(const std::string& path, Refusal why) {
  if (why == Refusal::Folder) return "\"" + path + "\" is a folder, not a file.";
  return "\"" + path + "\" is " + notAFileWords() + ".";
}

std::string qelRegularFile::notAFileWords(bool capital) {
  std::string words = "not a regular file (a named pipe, a device or a socket)";
  if (capital) words[0] = 'N';
  return words;
}
