#include "framework/qelAtomicFile.h"

#include "framework/qelFileNameLimit.h"
#include "framework/qelLog.h"
#include "framework/qelRegularFile.h"
#include "framework/qelUnicode.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
std::atomic<qelAtomicFile::WriteCall> g_writeCall{nullptr};

// A temporary name is the target's name, this suffix, and its X's drawn from the alphabet.
constexpr const char* kTemporarySuffix = ".tmp-XXXXXX";
constexpr size_t kTemporaryLetters = 6;
constexpr char kTemporaryAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The pattern of the temporary file beside target, with its terminator: the target's
// name and a suffix, the name shortened where both would be longer than the folder takes,
// so that a file of the longest name there can be written too.

std::vector<char> temporaryName(const std::string& target) {
  const std::string suffix = kTemporarySuffix;
  const size_t slash = target.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  const size_t limit = qelFileNameLimit(target);
  std::string name = target.substr(nameAt);
  if (name.size() + suffix.size() > limit && limit > suffix.size()) name = qelUtf8Head(name, limit - suffix.size());
  const std::string pattern = target.substr(0, nameAt) + name + suffix;
  return std::vector<char>(pattern.c_str(), pattern.c_str() + pattern.size() + 1);
}

std::atomic<qelAtomicFile::RenameCall> g_renameCall{nullptr};
std::atomic<qelAtomicFile::UnlinkCall> g_unlinkCall{nullptr};

// Why a file its owner made read-only is left alone; empty when the owner may write it.
// The system lets root write any file: the mode is asked, not the system.
std::string readOnly(const struct stat& st) {
  if ((st.st_mode & S_IWUSR) != 0) return {};
  char words[48];
  std::snprintf(words, sizeof words, "Read-only file (mode %04o)", static_cast<unsigned>(st.st_mode & 07777));
  return words;
}

// Links a file is reached through before the chain counts as a loop (the system's own bound).
constexpr int kLinkHops = 40;

// Creates the file of pattern (ending in XXXXXX, which takes a name no file has) with mode
// before the umask, read-write; -1 with errno when it cannot. mkostemp would make it 0600.
int createTemporary(std::vector<char>& pattern, mode_t mode) {
  thread_local std::mt19937 draw{std::random_device{}()};
  char* const x = pattern.data() + pattern.size() - 1 - kTemporaryLetters;
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = 0; i < kTemporaryLetters; ++i) x[i] = kTemporaryAlphabet[draw() % (sizeof kTemporaryAlphabet - 1)];
    int fd;
    do {
      fd = ::open(pattern.data(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The usual mode of a saved file: 0666 less the umask, as the system reports the umask.
// It is read, never set: setting it, even back at once, would give a file another thread
// makes meanwhile the mode of that moment. Where the system does not report it, the mode
// fd was given when it was made with 0666 (the same, but for a folder's default ACL); -1
// when neither is known, and the file keeps the mode it was made with.
int usualMode(int fd) {
  if (qelStdioFile status = qelRegularFile::openStream("/proc/self/status")) {
    char line[256];
    unsigned mask = 0;
    while (std::fgets(line, sizeof line, status.get()) != nullptr)
      if (std::sscanf(line, "Umask: %o", &mask) == 1) return static_cast<int>(0666 & ~mask);
  }
  struct stat st {};
  return fstat(fd, &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
}  // namespace

std::string qelAtomicFile::fileNamedBy(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path p(name);
  std::error_code ec;
  int hop = 0;
  for (; hop < kLinkHops && fs::is_symlink(fs::symlink_status(p, ec)); ++hop) {
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  if (hop == 0) return name;
  // The folder as the system names it, so that the file is told by a plain path.
  const fs::path folder = fs::weakly_canonical(p.parent_path(), ec);
  return ec ? p.string() : (folder / p.filename()).string();
}

std::string qelAtomicFile::readOnlyReason(const std::string& name) {
  struct stat st {};
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? readOnly(st) : std::string();
}

bool qelAtomicFile::isTemporaryName(const std::string& fileName) {
  const std::string suffix = kTemporarySuffix;
  const size_t stem = suffix.size() - kTemporaryLetters;  // ".tmp-"
  if (fileName.size() <= suffix.size() || fileName.find('/') != std::string::npos) return false;
  const size_t at = fileName.size() - suffix.size();
  if (fileName.compare(at, stem, suffix, 0, stem) != 0) return false;
  return fileName.find_first_not_of(kTemporaryAlphabet, at + stem) == std::string::npos;
}

qelAtomicFile::WriteCall qelAtomicFile::setWriteCall(WriteCall call) { return g_writeCall.exchange(call); }
qelAtomicFile::RenameCall qelAtomicFile::setRenameCall(RenameCall call) { return g_renameCall.exchange(call); }
qelAtomicFile::UnlinkCall qelAtomicFile::setUnlinkCall(UnlinkCall call) { return g_unlinkCall.exchange(call); }

bool qelAtomicFile::remove(const std::string& name, std::string* failure) {
  std::string why;
  struct stat st {};
  if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) why = readOnly(st);
  const UnlinkCall call = g_unlinkCall.load();
  if (why.empty() && (call ? call : &::unlink)(name.c_str()) != 0) why = std::strerror(errno);
  if (why.empty()) return true;
  QEL_LOG(QEL_LOG_WARNING, "Removing %s failed: %s", name.c_str(), why.c_str());
  if (failure) *failure = why;
  return false;
}

void qelAtomicFile::fail(const char* what, int error) {
  m_sFailure = std::strerror(error);
  QEL_LOG(QEL_LOG_WARNING, "%s %s failed: %s", what, m_target.c_str(), m_sFailure.c_str());
}

int qelAtomicFile::keptMode(Existing existing) {
  struct stat st {};
  if (existing == Existing::Replaced || stat(m_target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  m_sFailure = readOnly(st);
  if (!m_sFailure.empty()) {
    QEL_LOG(QEL_LOG_WARNING, "Rewriting %s refused: %s", m_target.c_str(), m_sFailure.c_str());
    return -1;
  }
  return static_cast<int>(st.st_mode & 07777);
}

qelAtomicFile::qelAtomicFile(const std::string& target, Existing existing)
    : m_target(existing == Existing::Rewritten ? fileNamedBy(target) : target) {
  if (target.empty()) {
    m_sFailure = "no file name";
    return;
  }
  const int kept = keptMode(existing);
  if (kept < 0) return;
  std::vector<char> name = temporaryName(m_target);
  // Never more open than the file it becomes, from its first moment.
  m_fd = createTemporary(name, static_cast<mode_t>(kept > 0 ? kept : 0666));
  if (m_fd < 0) {
    fail("Creating a temporary file for", errno);
    return;
  }
  m_temp = name.data();
  if (const int mode = kept > 0 ? kept : usualMode(m_fd); mode >= 0) fchmod(m_fd, static_cast<mode_t>(mode));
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
  // A pipe, a device or a socket in the target's place is the user's, not a file this
  // program wrote: the rename would take its name away (a folder refuses the rename itself).
  if (error == 0 && qelRegularFile::whatIsAt(m_target) == qelRegularFile::Refusal::NotAFile) {
    m_sFailure = qelRegularFile::notAFileWords(true);
    QEL_LOG(QEL_LOG_WARNING, "Replacing %s refused: %s", m_target.c_str(), m_sFailure.c_str());
    discard();
    return false;
  }
  const RenameCall call = g_renameCall.load();
  if (error == 0 && (call ? call : &::rename)(m_temp.c_str(), m_target.c_str()) != 0) error = errno;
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

namespace {

// Keeps the target's bytes under aside, a name that must be free: a hard link keeps them
// without copying, and the later rename over the target leaves the link alone; a folder
// without links gets a copy.
bool keepAs(const std::string& target, const std::string& aside) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_hard_link(target, aside, ec);
  if (!ec) return true;
  if (fs::exists(fs::symlink_status(aside, ec))) return false;  // taken meanwhile: another name
  if (fs::copy_file(target, aside, fs::copy_options::none, ec) && !ec) return true;
  fs::remove(aside, ec);  // a part copy is no kept file
  return false;
}

// Earlier kept files are never replaced: ".unreadable", then ".unreadable.2" and on.
constexpr int kKeptNames = 99;

}  // namespace

std::string qelAtomicFile::keepUnreadable(const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (target.empty() || !fs::is_regular_file(target, ec)) return {};
  const std::string first = target + ".unreadable";
  std::string aside;
  for (int n = 1; n <= kKeptNames; ++n) {
    const std::string name = n == 1 ? first : first + "." + std::to_string(n);
    if (fs::exists(fs::symlink_status(name, ec))) continue;
    if (keepAs(target, name)) {
      aside = name;
      break;
    }
    // A name taken meanwhile gives way to the next; any other failure ends the try.
    if (!fs::exists(fs::symlink_status(name, ec))) break;
  }
  if (aside.empty()) {
    QEL_LOG(QEL_LOG_ERROR, "%s could not be read whole and could not be kept as %s", target.c_str(), first.c_str());
    return {};
  }
  QEL_LOG(QEL_LOG_WARNING, "%s could not be read whole; the original is kept as %s", target.c_str(), aside.c_str());
  return aside;
}
