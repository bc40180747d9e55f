#include "engine/qelOptionsStore.h"

#include "engine/qelOptionValue.h"
#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelTextFile.h"

#include <filesystem>
#include <system_error>

qelTextFile* qelOptionsStore::open(bool forWriting) {
  auto* file = new qelTextFile();
  // Without a data directory there is no options file: never one at the root.
  const std::string path = qelDataFilePath(kFileName);
  if (path.empty()) return file;
  if (!forWriting) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) file->Open(wxString::FromUTF8(path));
    return file;
  }
  // A file this store creates is UTF-16 little-endian; reading an existing one
  // replaces the setting with the encoding found.
  file->m_iEncoding = static_cast<int32_t>(qelTextEncoding::Utf16Le);
  if (!file->Open(wxString::FromUTF8(path))) {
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
  return qelOptionValue::toInt(getString(file, key, qelOptionValue::kMissing), defaultValue);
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
