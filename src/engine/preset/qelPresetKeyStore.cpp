/*
 * Holds public and private RSA keys in two lists and finds them by number. loadFolder takes the
 * number and the kind of a key from its file name, loads the file and passes the key to the
 * matching add method. Keys are appended and never replaced, so the first one added under a number
 * is the one found.
 */
#include "engine/preset/qelPresetKeyStore.h"

#include "framework/qelLog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

bool qelPresetKeyStore::parseKeyFileName(const std::string& name, bool& isPrivate, int32_t& number) {
  std::string digits;
  if (name.rfind("public-", 0) == 0) {
    isPrivate = false;
    digits = name.substr(7);
  } else if (name.rfind("private-", 0) == 0) {
    isPrivate = true;
    digits = name.substr(8);
  } else {
    return false;
  }
  const std::string ext = ".pem";
  // The name must hold more than the extension: "public-.pem" leaves just ".pem" and is refused.
  if (digits.size() <= ext.size() || digits.compare(digits.size() - ext.size(), ext.size(), ext) != 0) return false;
  digits.resize(digits.size() - ext.size());
  // Nine digits reach 999999999 at most, which fits an int32_t, so the conversion below cannot
  // overflow.
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return false;
  // Leading zeros are dropped, so "public-07.pem" and "public-7.pem" share number 7; loadFolder
  // sorts the first ahead, and its key is found.
  number = static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
  return true;
}

int qelPresetKeyStore::loadFolder(const std::string& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  if (ec) {
    QEL_LOG(QEL_LOG_WARNING, "Could not read the preset key folder %s", folder.c_str());
    return 0;
  }
  std::sort(files.begin(), files.end());  // a stable order for keys that share a number
  int loaded = 0;
  for (const auto& path : files) {
    bool isPrivate = false;
    int32_t number = 0;
    if (!parseKeyFileName(path.filename().string(), isPrivate, number)) continue;
    auto key = qelRsaKey::loadPem(path.string(), isPrivate);
    if (!key) continue;
    if (isPrivate)
      addPrivateKey(number, std::move(key));
    else
      addPublicKey(number, std::move(key));
    ++loaded;
  }
  QEL_LOG(QEL_LOG_INFO, "Loaded %d preset keys from %s", loaded, folder.c_str());
  return loaded;
}

void qelPresetKeyStore::addPublicKey(int32_t number, std::shared_ptr<const qelRsaKey> key) {
  if (key) m_public.push_back({number, std::move(key)});
}

void qelPresetKeyStore::addPrivateKey(int32_t number, std::shared_ptr<const qelRsaKey> key) {
  // A key without its private part is dropped silently.
  if (key && key->isPrivate()) m_private.push_back({number, std::move(key)});
}

namespace {
// The shared pointer returned keeps the key alive on its own, whatever becomes of the list.
std::shared_ptr<const qelRsaKey> findIn(const std::vector<qelPresetKeyStore::Entry>& list, int32_t number) {
  for (const auto& e : list)
    if (e.number == number) return e.key;
  return nullptr;
}
}  // namespace

std::shared_ptr<const qelRsaKey> qelPresetKeyStore::findPublicKey(int32_t number) const {
  return findIn(m_public, number);
}

std::shared_ptr<const qelRsaKey> qelPresetKeyStore::findPrivateKey(int32_t number) const {
  return findIn(m_private, number);
}
