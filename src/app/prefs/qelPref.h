#pragma once

#include "app/prefs/qelPrefRecord.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

// The standalone host's device choices between runs: an ordered list of typed
// records addressed by key, kept in "/preferences.dat" ("zuvpref", version 6).
// Every operation but setPath holds the store's recursive lock.
class qelPref {
 public:
  explicit qelPref(const std::string& path = {});
  virtual ~qelPref();
  qelPref(const qelPref&) = delete;
  qelPref& operator=(const qelPref&) = delete;

  void setPath(const std::string& path) { m_path = path; }
  const std::string& path() const { return m_path; }

  // Replaces the records by the file's. True when the file existed and opened.
  bool load();
  // Writes the file through a temporary file; the real result of the write. A file
  // that the last load could not read whole is first kept beside itself (a file kept
  // there before stays: ".unreadable", ".unreadable.2", ...); one that cannot be kept is
  // not replaced, and the result is false.
  bool save();
  // False after a load that skipped part of the file, until a save has kept it aside.
  bool wasReadWhole() const { return m_bReadWhole; }
  // Why the last load read nothing because no file has the name (a folder, a pipe, a
  // device in its place); empty otherwise.
  const std::string& noFileText() const { return m_sNoFile; }
  // Keeps a file that the last load could not read whole aside now, as the next save
  // would; the path it is kept under, empty when there is nothing to keep or it could not
  // be kept (the next save then tries again).
  std::string keepUnreadAside();

  // A key that does not fit a record's key field is refused: setters and adders
  // answer false and store nothing.
  int32_t getInt(const std::string& key, int32_t defaultValue);
  bool setInt(const std::string& key, int32_t value);
  bool addInt(const std::string& key, const std::string& text1, const std::string& text2, int32_t value,
              int32_t auxiliary, int32_t minimum, int32_t maximum, int32_t persistence, const std::string& text3);

  std::string getString(const std::string& key, const std::string& defaultValue);
  bool setString(const std::string& key, const std::string& value);
  bool addString(const std::string& key, const std::string& text1, const std::string& text2,
                 const std::string& value, int32_t auxiliary, int32_t persistence, const std::string& text3);

  size_t recordCount();

  static constexpr char kTag[8] = {'z', 'u', 'v', 'p', 'r', 'e', 'f', '\0'};
  static constexpr uint32_t kVersion = 6;

 private:
  using Record = std::variant<qelPrefIntRecord, qelPrefTextRecord>;

  // Whether the key reads back unchanged from a record's key field (at most 63
  // characters, valid UTF-8, no NUL); logs the refusal otherwise.
  static bool keyFits(const std::string& key);
  Record* find(const std::string& key, int32_t type);
  static void clamp(qelPrefIntRecord& r);
  static void writeTexts(qelPrefRecordHead& head, const std::string& text1, const std::string& text2,
                         int32_t auxiliary, int32_t persistence, const std::string& text3);

  std::string m_path;
  std::vector<std::unique_ptr<Record>> m_records;
  std::recursive_mutex m_lock;
  bool m_bReadWhole = true;
  std::string m_sNoFile;  // see noFileText()
};
