#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Replaces a file only when the whole new content was written: writes go to a
// temporary file in the target's folder, commit() renames it over the target.
// A writer destroyed without a successful commit leaves the target untouched.
// Touches files; never for the audio thread.
class qelAtomicFile {
 public:
  // How a target that is there is met. Replaced: the new file takes its name, with the
  // usual mode (a link there gives way too). Rewritten: the file the name leads to is
  // rewritten where it lies (a link is followed, and the temporary file is made beside the
  // file it names) and keeps its mode; a file its owner made read-only is not written.
  enum class Existing { Replaced, Rewritten };
  explicit qelAtomicFile(const std::string& target, Existing existing = Existing::Replaced);
  ~qelAtomicFile();
  qelAtomicFile(const qelAtomicFile&) = delete;
  qelAtomicFile& operator=(const qelAtomicFile&) = delete;

  // False when the temporary file could not be created.
  bool isOpen() const { return m_fd >= 0; }
  // The temporary file's read-write descriptor, -1 when closed, for writers that seek back
  // and read what they wrote. It stays owned here: never closed by the caller, and not used
  // after commit() or destruction.
  int descriptor() const { return m_fd; }
  // Appends bytes; false (and every later call false) once a write failed.
  bool write(const void* data, size_t size);
  // Flushes, closes and renames over the target; the real result. The new file has the mode
  // its Existing says: a rewrite's file keeps its own, anything else takes the usual 0666
  // less the umask. A pipe, a device or a socket in the target's place is never replaced.
  bool commit();
  // Why the file was not written, in the system's words ("No space left on device");
  // empty while nothing failed.
  const std::string& failure() const { return m_sFailure; }

  // The whole file in one go; failure, when given, receives the reason of a false result.
  static bool writeWhole(const std::string& target, const void* data, size_t size, std::string* failure = nullptr);

  // The system's write call, which a test replaces to stand in for a full disk. Returns
  // the one it replaced; null restores the system's.
  using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
  static WriteCall setWriteCall(WriteCall call);
  // The system's rename, which a test replaces to stand in for a file the system refuses
  // to replace (an immutable file). Returns the one it replaced; null restores the system's.
  using RenameCall = int (*)(const char* from, const char* to);
  static RenameCall setRenameCall(RenameCall call);
  // The system's unlink, which a test replaces as it does rename (an immutable file, which
  // the system does not remove either). Returns the one it replaced; null restores the system's.
  using UnlinkCall = int (*)(const char* name);
  static UnlinkCall setUnlinkCall(UnlinkCall call);
  // Removes the file at name (a link itself, not what it names); a file its owner made
  // read-only is not removed, as it is not rewritten. The real result, with the system's
  // words in failure.
  static bool remove(const std::string& name, std::string* failure = nullptr);
  // Why the file a name leads to is not written or removed ("Read-only file (mode 0444)"):
  // a regular file its owner made read-only; empty for any other name.
  static std::string readOnlyReason(const std::string& name);
  // Whether a file name (without its folder) is one of the temporary names this class
  // gives: a name, ".tmp-" and six letters or digits.
  static bool isTemporaryName(const std::string& fileName);
  // The file a name leads to through its links (a link's relative target read from the
  // link's folder), in its folder's plain path; the name itself when it is no link. What
  // Existing::Rewritten writes.
  static std::string fileNamedBy(const std::string& name);
  // Keeps a file that could not be read whole beside itself before it is overwritten, and
  // logs where; nothing when it does not exist. A file kept before stays: the first free
  // of ".unreadable", ".unreadable.2", ... up to ".unreadable.99" is taken. Returns the
  // path it was kept under, empty when it was not kept.
  static std::string keepUnreadable(const std::string& target);

 private:
  void discard();
  void fail(const char* what, int error);
  // The mode a rewrite keeps (the file's own, which always lets its owner write), 0 where
  // the new file takes the usual mode, or -1 (with the failure said) when the target is
  // not to be written.
  int keptMode(Existing existing);

  std::string m_target;
  std::string m_temp;
  int m_fd = -1;
  bool m_bFailed = false;
  std::string m_sFailure;
};
