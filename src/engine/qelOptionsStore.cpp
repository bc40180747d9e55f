#include "engine/qelOptionsStore.h"

#include "engine/qelOptionValue.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelRegularFile.h"
#include "framework/qelTextFile.h"

#include <sys/stat.h>

#include <mutex>
#include <utility>
#include <vector>

namespace {

// The options as last read, with the identity of the file they came from.
struct Snapshot {
  std::string path;
  struct stat identity {};
  std::vector<std::pair<wxString, wxTextFileType>> lines;
  int32_t encoding = 0;
  bool valid = false;
};

std::mutex& snapshotLock() {
  static std::mutex lock;
  return lock;
}

Snapshot& snapshot() {
  static Snapshot s;
  return s;
}

// The same file, unchanged: the store's own writes replace the file (a new inode),
// and an edit changes its size or times. An edit of the same size within one tick
// of the file-system clock is the one change this cannot see.
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

qelTextFile* qelOptionsStore::open(bool forWriting) {
  auto* file = new qelTextFile();
  // Without a data directory there is no options file: never one at the root.
  const std::string path = qelDataFilePath(kFileName);
  if (path.empty()) return file;
  if (!forWriting) {
    // Reads come at start-up and with many chain edits: the file is read once and
    // read again only when it changed.
    struct stat identity {};
    if (stat(path.c_str(), &identity) != 0) return file;
    std::lock_guard<std::mutex> guard(snapshotLock());
    Snapshot& s = snapshot();
    if (s.valid && s.path == path && sameFile(s.identity, identity)) {
      for (const auto& [line, type] : s.lines) file->AddLine(line, type);
      file->m_iEncoding = s.encoding;
      return file;
    }
    file->Open(wxString::FromUTF8(path));
    s.path = path;
    s.identity = identity;
    s.lines.clear();
    for (size_t i = 0; i < file->GetLineCount(); ++i) s.lines.emplace_back(file->GetLine(i), file->GetLineType(i));
    s.encoding = file->m_iEncoding;
    s.valid = true;
    return file;
  }
  // A file this store creates is UTF-16 little-endian; reading an existing one
  // replaces the setting with the encoding found.
  file->m_iEncoding = static_cast<int32_t>(qelTextEncoding::Utf16Le);
  if (!file->Open(wxString::FromUTF8(path))) {
    // A folder or a pipe of the file's name was passed over (logged once by the opener):
    // nothing is created in its place, and the writes are refused.
    if (qelRegularFile::isNoFile(qelRegularFile::whatIsAt(path))) return file;
    QEL_LOG(QEL_LOG_WARNING, "Could not open %s. Will try to create", path.c_str());
    if (!file->Create(wxString::FromUTF8(path))) QEL_LOG(QEL_LOG_ERROR, "Could not create %s", path.c_str());
  }
  return file;
}

void qelOptionsStore::close(qelTextFile* file) { delete file; }

std::string qelOptionsStore::getString(qelTextFile* file, const std::string& key, const std::string& defaultValue) {
  if (!file) return defaultValue;
  return file->findValue(key, defaultValue);
}

bool qelOptionsStore::getBool(qelTextFile* file, const std::string& key, bool defaultValue) {
  return qelOptionValue::toSwitch(getString(file, key, qelOptionValue::kMissing), defaultValue);
}

int32_t qelOptionsStore::getInt(qelTextFile* file, const std::string& key, int32_t defaultValue) {
  return qelOptionValue::toInt(getString(file, key, qelOptionValue::kMissing), defaultValue, key);
}

int32_t qelOptionsStore::getSignedInt(qelTextFile* file, const std::string& key, int32_t defaultValue) {
  return qelOptionValue::toSignedInt(getString(file, key, qelOptionValue::kMissing), defaultValue, key);
}

bool qelOptionsStore::putString(qelTextFile* file, const std::string& key, const std::string& value) {
  if (!file) return false;
  return file->writeEntry(kSection, key, value, false);
}

void qelOptionsStore::putBool(qelTextFile* file, const std::string& key, bool value) {
  putString(file, key, qelOptionValue::fromSwitch(value));
}

void qelOptionsStore::putInt(qelTextFile* file, const std::string& key, int32_t value) {
  putString(file, key, qelOptionValue::fromInt(value));
}

bool qelOptionsStore::putInts(qelTextFile* file, std::initializer_list<std::pair<std::string, int32_t>> values) {
  if (!file) return false;
  for (const auto& [key, value] : values) file->setEntry(kSection, key, qelOptionValue::fromInt(value), false);
  return file->saveIfChanged();
}

bool qelOptionsStore::readBool(const std::string& key, bool defaultValue) {
  qelTextFile* file = open(false);
  const bool value = getBool(file, key, defaultValue);
  close(file);
  return value;
}

void qelOptionsStore::writeBool(const std::string& key, bool value) {
  qelTextFile* file = open(true);
  putBool(file, key, value);
  close(file);
}
