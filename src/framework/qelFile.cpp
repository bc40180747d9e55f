/*
 * Opens files by path, hands the descriptor to wxFile and reads with the system call, so failures
 * come back as counts or codes. The constructors report nothing: a failed open leaves the object
 * closed, which IsOpened tells. openProblem finds the cause afterwards by examining the path anew,
 * and openErrorText and reportOpenError build on its answer.
 */
#include "framework/qelFile.h"

#include "framework/qelMessage.h"
#include "framework/qelRegularFile.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFlags(wxFile::OpenMode mode) {
  switch (mode) {
    case wxFile::write: return O_WRONLY | O_CREAT | O_TRUNC;
    // Without O_CREAT a missing file fails to open, which is why mode 5 creates it first.
    case wxFile::read_write: return O_RDWR;
    case wxFile::write_append: return O_WRONLY | O_CREAT | O_APPEND;
    case wxFile::write_excl: return O_WRONLY | O_CREAT | O_EXCL;
    default: return O_RDONLY;
  }
}

}  // namespace

// Opened by byte path so that UTF-8 names never depend on the locale's file-name conversion.
// A read takes only a regular file: a pipe or a device in its place would never end.
bool qelFile::openPath(const char* path, wxFile::OpenMode mode) {
  const int fd = mode == wxFile::read ? qelRegularFile::open(path ? path : "")
                                      : ::open(path ? path : "", openFlags(mode) | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // From here wxFile holds the descriptor, and Close in the destructor ends it.
  Attach(fd);
  return true;
}

qelFile::qelFile(const char* path, int32_t mode) {
  switch (mode) {
    case 1: openPath(path, wxFile::write); break;
    case 2: openPath(path, wxFile::read_write); break;
    case 3: openPath(path, wxFile::write_append); break;
    case 4: openPath(path, wxFile::write_excl); break;
    case 5:
      // Create or truncate first, then reopen so the new file can be read back too.
      if (openPath(path, wxFile::write)) {
        Close();
        openPath(path, wxFile::read_write);
      }
      break;
    default: openPath(path, wxFile::read); break;
  }
}

qelFile::qelFile(const char* path, wxFile::OpenMode mode) { openPath(path, mode); }

qelFile::~qelFile() { Close(); }

// May return fewer bytes than asked; 0 means end of file, an error or unusable arguments alike.
int32_t qelFile::read(void* buffer, int32_t count) {
  if (count <= 0 || !buffer || !IsOpened()) return 0;
  // Read directly: wx would also log every failure, and callers compare counts instead.
  ssize_t n;
  do {
    n = ::read(fd(), buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

std::unique_ptr<uint8_t[]> qelFile::readAll(int32_t& length) {
  length = 0;
  if (!IsOpened() || Seek(0) == wxInvalidOffset) return nullptr;
  const wxFileOffset size = Length();
  if (size < 0 || size > INT32_MAX) return nullptr;
  const int32_t want = static_cast<int32_t>(size);
  // At least one byte is allocated, so an empty file gives a non-null buffer with length 0,
  // distinct from the null of a failure.
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[want > 0 ? want : 1]);
  int32_t got = 0;
  // One read may deliver only part, so it repeats until the size is reached; a file that shrank
  // meanwhile ends the loop early and counts as a failure.
  while (got < want) {
    const int32_t n = read(buffer.get() + got, want - got);
    if (n <= 0) break;
    got += n;
  }
  if (got != want) return nullptr;
  length = want;
  return buffer;
}

qelFile::LimitedRead qelFile::readUpTo(std::string& out, int64_t limit) {
  if (!IsOpened()) return LimitedRead::Failed;
  char block[4096];
  int64_t total = 0;
  for (;;) {
    ssize_t n;
    do {
      n = ::read(fd(), block, sizeof block);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return LimitedRead::Failed;
    if (n == 0) return LimitedRead::Whole;
    // limit must not be negative, as room is cast to size_t. With a limit of 4096, a full first
    // block still fits, and only the next read decides: no bytes means Whole, one or more means
    // TooLarge.
    const int64_t room = limit - total;
    if (n > room) {
      out.append(block, static_cast<size_t>(room));
      return LimitedRead::TooLarge;
    }
    out.append(block, static_cast<size_t>(n));
    total += n;
  }
}

std::string qelFile::openProblem(const char* path) {
  const char* p = path ? path : "";
  char text[4200] = "";
  struct stat st {};
  // The order matters: a folder can pass the permission test, and the trial open at the end must
  // be reached only by regular files.
  if (stat(p, &st) == 0 && S_ISDIR(st.st_mode)) {
    std::snprintf(text, sizeof text, "Tried to open file %s\nbut it is really a directory.", p);
  } else if (stat(p, &st) != 0) {
    std::snprintf(text, sizeof text, "The file %s\ndoes not seem to exist.", p);
  } else if (access(p, R_OK) != 0) {
    std::snprintf(text, sizeof text, "You do not have read permission to the file\n%s", p);
  } else if (!S_ISREG(st.st_mode)) {
    // A FIFO or device is never opened to find out: the open could wait forever.
    std::snprintf(text, sizeof text, "The file %s\nis %s.", p, qelRegularFile::notAFileWords().c_str());
  } else if (!qelFile(p, 0).IsOpened()) {
    std::snprintf(text, sizeof text, "The file %s\ncan't be opened. Please check the file permissions.", p);
  }
  return text;
}

std::string qelFile::openErrorText(const char* path) {
  // The cause may have gone since the failed open, so an empty answer still needs a text.
  const std::string problem = openProblem(path);
  if (!problem.empty()) return problem;
  char text[4200];
  std::snprintf(text, sizeof text, "Unknown error opening file %s", path ? path : "");
  return text;
}

void qelFile::reportOpenError(const char* path) {
  // Passed through "%s" so that a percent sign in the path is not read as a format.
  qelMessage(kQelBoxOkError, "%s", openErrorText(path).c_str());
}
