/*
 * Keeps typed preference records in memory and moves them to and from one binary file: a 12-byte
 * header, then the records end to end, each starting with its own length. load() fills m_records,
 * the getters and setters look records up by key and type through find(), and save() writes back
 * those that are not memory-only. m_bReadWhole links the two file operations: load() clears it
 * when it leaves something out, and save() then will not replace the file until the original has
 * been kept aside.
 */
#include "app/prefs/qelPref.h"

#include "framework/qelAtomicFile.h"
#include "framework/qelFile.h"
#include "framework/qelLog.h"
#include "framework/qelRegularFile.h"
#include "framework/qelUtf32Field.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

// Both record types begin with the head, so callers can read key, type and length before they know
// which one they hold.
qelPrefRecordHead& headOf(std::variant<qelPrefIntRecord, qelPrefTextRecord>& r) {
  return std::visit([](auto& rec) -> qelPrefRecordHead& { return rec.head; }, r);
}

std::string keyOf(const qelPrefRecordHead& head) {
  std::string key;
  qelUtf32BufferToString(key, head.key, sizeof head.key);
  return key;
}

// The little-endian length word, host order on this platform.
uint32_t lengthWord(const unsigned char* p) {
  // The bytes 9C 06 00 00 give 0x069C, which is 1692, the length of an integer record.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Whether the file at path holds exactly these bytes.
bool fileHolds(const std::string& path, const std::string& bytes) {
  qelFile file;
  if (const int fd = qelRegularFile::open(path); fd >= 0) file.Attach(fd);
  std::string held;
  return file.readUpTo(held, static_cast<int64_t>(bytes.size())) == qelFile::LimitedRead::Whole && held == bytes;
}

}  // namespace

// With an empty path the store lives in memory only: nothing is loaded, and the destructor saves
// nothing.
qelPref::qelPref(const std::string& path) {
  if (!path.empty()) {
    setPath(path);
    load();
  }
}

qelPref::~qelPref() {
  if (!m_path.empty()) save();
}

// Leaves length, type and key to the caller. Persistence is rewritten too, so adding an existing
// key again can change whether save() writes it.
void qelPref::writeTexts(qelPrefRecordHead& head, const std::string& text1, const std::string& text2,
                         int32_t auxiliary, int32_t persistence, const std::string& text3) {
  qelStringToUtf32Buffer(text2, head.text2, sizeof head.text2);
  qelStringToUtf32Buffer(text1, head.text1, sizeof head.text1);
  head.auxiliary = auxiliary;
  qelStringToUtf32Buffer(text3, head.text3, sizeof head.text3);
  head.persistence = persistence;
}

// The maximum is applied last and wins if the range is inverted: value 5 with minimum 10 and
// maximum 3 becomes 10, then 3.
void qelPref::clamp(qelPrefIntRecord& r) {
  if (r.value < r.minimum) r.value = r.minimum;
  if (r.value > r.maximum) r.value = r.maximum;
}

bool qelPref::keyFits(const std::string& key) {
  qelPrefRecordHead head{};
  qelStringToUtf32Buffer(key, head.key, sizeof head.key);
  if (keyOf(head) == key) return true;
  QEL_LOG(QEL_LOG_ERROR, "Preference key \"%s\" does not fit a record; refused", key.c_str());
  return false;
}

// A record of the wrong type does not end the search, so one key can have an integer and a text
// record side by side. The pointer stays valid while records are added, because the vector holds
// them by unique_ptr, but not across load(), which clears them.
qelPref::Record* qelPref::find(const std::string& key, int32_t type) {
  for (auto& rec : m_records) {
    qelPrefRecordHead& head = headOf(*rec);
    if (keyOf(head) != key) continue;
    if (head.type == type) return rec.get();
    QEL_LOG(QEL_LOG_ERROR, "Requested preference had wrong type");
  }
  return nullptr;
}

bool qelPref::load() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_path.empty()) return false;
  m_sNoFile.clear();
  qelRegularFile::Refusal why = qelRegularFile::Refusal::None;
  qelFile file;
  if (const int fd = qelRegularFile::open(m_path, &why); fd >= 0) file.Attach(fd);
  // A missing file leaves the records and m_bReadWhole as they were.
  if (why == qelRegularFile::Refusal::Missing) {
    QEL_LOG(QEL_LOG_WARNING, "No preferences file %s. First run of program?", m_path.c_str());
    return false;
  }
  if (qelRegularFile::isNoFile(why)) {
    // Passed over (the opener logged it): the defaults stand, and the device dialog asks.
    m_sNoFile = qelRegularFile::refusalText(m_path, why);
    m_bReadWhole = false;
    return false;
  }
  std::string bytes;
  const qelFile::LimitedRead got = file.readUpTo(bytes, QEL_MAX_SETTINGS_FILE_BYTES);
  if (got == qelFile::LimitedRead::TooLarge) {
    QEL_LOG(QEL_LOG_ERROR, "Preferences file %s is larger than %lld bytes and is not read", m_path.c_str(),
            static_cast<long long>(QEL_MAX_SETTINGS_FILE_BYTES));
    m_bReadWhole = false;  // the next save keeps it aside
    return false;
  }
  if (!file.IsOpened()) {
    QEL_LOG(QEL_LOG_WARNING, "Could not open preferences file");
    return false;
  }
  // What could not be read counts as the end of the file: the records' checks see it cut.
  std::istringstream in(bytes);
  // Anything left out below makes the next save keep the original beside the new file.
  m_bReadWhole = false;
  // Eight bytes of tag, then the version word. The zero fill makes a file shorter than 12 bytes
  // fail the check below, as its version word cannot come out as 6.
  unsigned char header[12] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (std::memcmp(header, kTag, sizeof kTag) != 0 || lengthWord(header + 8) != kVersion) {
    QEL_LOG(QEL_LOG_WARNING, "Preferences file wrong version");
    // True because the file did open; the records in memory stay, and the cleared flag protects
    // the file at the next save.
    return true;
  }
  m_records.clear();
  bool whole = true;
  bool skipped = false;
  for (;;) {
    unsigned char word[4] = {};
    in.read(reinterpret_cast<char*>(word), 4);
    // No bytes at all is the proper end between two records; one to three bytes are a cut length
    // word and leave whole false.
    if (in.gcount() == 0) break;
    whole = false;  // until this record turns out well-formed
    if (in.gcount() < 4) break;
    const uint32_t length = lengthWord(word);
    // Only the two record sizes exist; after any other length the next record cannot be found.
    if (length != sizeof(qelPrefIntRecord) && length != sizeof(qelPrefTextRecord)) {
      QEL_LOG(QEL_LOG_WARNING, "Preferences file holds a record of %u bytes; the rest of the file is ignored",
              length);
      break;
    }
    auto rec = std::make_unique<Record>();
    // A new variant already holds its first alternative, the integer record, so only the text
    // record has to be put in place.
    if (length == sizeof(qelPrefTextRecord)) rec->emplace<qelPrefTextRecord>();
    void* block = std::visit([](auto& r) -> void* { return &r; }, *rec);
    // The length word has been taken from the stream already, so it is copied in and the rest read
    // behind it: 1688 more bytes for an integer record.
    std::memcpy(block, word, 4);
    in.read(static_cast<char*>(block) + 4, length - 4);
    if (in.gcount() < static_cast<std::streamsize>(length - 4)) break;  // file ends inside the record
    const qelPrefRecordHead& head = headOf(*rec);
    const int32_t expectedType = length == sizeof(qelPrefIntRecord) ? QEL_PREF_TYPE_INT : QEL_PREF_TYPE_TEXT;
    if (head.type != expectedType) {
      // Its length still frames it, so the records after it are read.
      QEL_LOG(QEL_LOG_WARNING, "Preferences file holds a record whose type does not match its size; it is skipped");
      skipped = true;
      continue;
    }
    // Set before the memory-only test, since a record dropped on purpose is no reason to keep the
    // old file aside.
    whole = true;
    if (head.persistence == QEL_PREF_MEMORY_ONLY) continue;
    m_records.push_back(std::move(rec));
  }
  // whole tells only about the last record examined, because a good record after a skipped one
  // sets it again; skipped remembers the earlier loss.
  m_bReadWhole = whole && !skipped;
  return true;
}

bool qelPref::save() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_path.empty()) return false;
  unsigned char header[12] = {};
  std::memcpy(header, kTag, sizeof kTag);
  // The other three bytes are zero already, so this one byte makes the whole version word, as long
  // as kVersion stays below 256.
  header[8] = static_cast<unsigned char>(kVersion);
  std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
  for (auto& rec : m_records) {
    const qelPrefRecordHead& head = headOf(*rec);
    if (head.persistence == QEL_PREF_MEMORY_ONLY) continue;
    // The head is the record's first member, so length bytes from its address cover the value as
    // well. One integer and one text record make a file of 12 + 1692 + 3728 = 5432 bytes.
    bytes.append(reinterpret_cast<const char*>(&head), head.length);
  }
  // A file that holds these bytes already is not written again: the exit saves the store,
  // and a synced write on a busy disk takes longer than the rest of the exit.
  if (m_bReadWhole && fileHolds(m_path, bytes)) return true;
  qelAtomicFile file(m_path);
  if (!file.isOpen()) {
    QEL_LOG(QEL_LOG_VERBOSE, "Could not create preferences file %s", m_path.c_str());
    return false;
  }
  // The new bytes are written out before the old file is dealt with, so a failed write leaves that
  // one in place.
  if (!file.write(bytes.data(), bytes.size())) return false;
  // What the last load passed over stays somewhere: a file that could not be kept aside is
  // not replaced (the next save tries again). Where nothing is left there, nothing is lost.
  keepUnreadAside();
  std::error_code ec;
  // symlink_status() does not follow links, so a link whose target is gone still counts as
  // something that must not be replaced.
  if (!m_bReadWhole && std::filesystem::exists(std::filesystem::symlink_status(m_path, ec))) {
    QEL_LOG(QEL_LOG_ERROR, "%s was not read whole and could not be kept aside: it is not replaced", m_path.c_str());
    return false;
  }
  return file.commit();
}

// save() calls this with the lock already held, which works because the mutex is recursive.
std::string qelPref::keepUnreadAside() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_bReadWhole || m_path.empty()) return {};
  std::string kept = qelAtomicFile::keepUnreadable(m_path);
  if (!kept.empty()) m_bReadWhole = true;
  return kept;
}

int32_t qelPref::getInt(const std::string& key, int32_t defaultValue) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  Record* rec = find(key, QEL_PREF_TYPE_INT);
  if (!rec) return defaultValue;
  // Clamps a copy, so reading never changes the store: a stored 500 with maximum 100 is returned
  // as 100 and saved as 500.
  qelPrefIntRecord r = std::get<qelPrefIntRecord>(*rec);
  clamp(r);
  return r.value;
}

bool qelPref::setInt(const std::string& key, int32_t value) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!keyFits(key)) return false;
  Record* rec = find(key, QEL_PREF_TYPE_INT);
  if (!rec) {
    // The full int32_t range leaves the value as given; a later addInt() for the key can narrow
    // it.
    addInt(key, {}, {}, value, 0, INT32_MIN, INT32_MAX, QEL_PREF_PERSISTENT, {});
    return true;
  }
  auto& r = std::get<qelPrefIntRecord>(*rec);
  r.value = value;
  // A value outside the record's range is stored at the nearest limit, and the call still answers
  // true.
  clamp(r);
  return true;
}

// True only when a record was added. For an existing key the value argument is ignored and the
// stored value is fitted to the new range: a stored 50 with range 0 to 10 becomes 10.
bool qelPref::addInt(const std::string& key, const std::string& text1, const std::string& text2, int32_t value,
                     int32_t auxiliary, int32_t minimum, int32_t maximum, int32_t persistence,
                     const std::string& text3) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!keyFits(key)) return false;
  if (Record* rec = find(key, QEL_PREF_TYPE_INT)) {
    auto& r = std::get<qelPrefIntRecord>(*rec);
    writeTexts(r.head, text1, text2, auxiliary, persistence, text3);
    r.minimum = minimum;
    r.maximum = maximum;
    clamp(r);
    return false;
  }
  auto rec = std::make_unique<Record>(qelPrefIntRecord{});
  auto& r = std::get<qelPrefIntRecord>(*rec);
  r.head.length = sizeof(qelPrefIntRecord);
  r.head.type = QEL_PREF_TYPE_INT;
  qelStringToUtf32Buffer(key, r.head.key, sizeof r.head.key);
  writeTexts(r.head, text1, text2, auxiliary, persistence, text3);
  r.value = value;
  r.minimum = minimum;
  r.maximum = maximum;
  clamp(r);
  m_records.push_back(std::move(rec));
  return true;
}

std::string qelPref::getString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  Record* rec = find(key, QEL_PREF_TYPE_TEXT);
  if (!rec) return defaultValue;
  std::string out;
  const auto& r = std::get<qelPrefTextRecord>(*rec);
  qelUtf32BufferToString(out, r.value, sizeof r.value);
  return out;
}

bool qelPref::setString(const std::string& key, const std::string& value) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!keyFits(key)) return false;
  Record* rec = find(key, QEL_PREF_TYPE_TEXT);
  if (!rec) {
    addString(key, {}, {}, {}, 0, QEL_PREF_PERSISTENT, {});
    // addString() returns no pointer, so the new record is looked up; it is there because the key
    // passed keyFits() above.
    rec = find(key, QEL_PREF_TYPE_TEXT);
  }
  auto& r = std::get<qelPrefTextRecord>(*rec);
  qelStringToUtf32Buffer(value, r.value, sizeof r.value);
  return true;
}

// An existing text record gets new descriptions and persistence but keeps its value, so the value
// argument works as a default for new keys.
bool qelPref::addString(const std::string& key, const std::string& text1, const std::string& text2,
                        const std::string& value, int32_t auxiliary, int32_t persistence, const std::string& text3) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!keyFits(key)) return false;
  if (Record* rec = find(key, QEL_PREF_TYPE_TEXT)) {
    writeTexts(std::get<qelPrefTextRecord>(*rec).head, text1, text2, auxiliary, persistence, text3);
    return false;
  }
  auto rec = std::make_unique<Record>(qelPrefTextRecord{});
  auto& r = std::get<qelPrefTextRecord>(*rec);
  r.head.length = sizeof(qelPrefTextRecord);
  r.head.type = QEL_PREF_TYPE_TEXT;
  qelStringToUtf32Buffer(key, r.head.key, sizeof r.head.key);
  writeTexts(r.head, text1, text2, auxiliary, persistence, text3);
  qelStringToUtf32Buffer(value, r.value, sizeof r.value);
  m_records.push_back(std::move(rec));
  return true;
}

// Counts memory-only records too, so it can exceed the number that save() writes.
size_t qelPref::recordCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_records.size();
}
