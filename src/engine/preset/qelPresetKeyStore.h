#pragma once

#include "engine/preset/qelRsaKey.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The preset key set: RSA public keys by key number (for reading chunks) and
// private keys by key number (the writer uses number 1). Keys come from PEM
// files in a key folder, named "public-<n>.pem" and "private-<n>.pem"; nothing
// of a key is compiled into the program.
class qelPresetKeyStore {
 public:
  struct Entry {
    int32_t number;
    std::shared_ptr<const qelRsaKey> key;
  };

  // Option key in "options.ini" naming a folder that replaces the shipped one.
  static constexpr const char* kFolderOption = "preset keys folder";
  // Folder name of the shipped keys, below the program's data folder.
  static constexpr const char* kShippedFolder = "keys";

  // Reads every key file of the folder (reads files; not for the audio thread).
  // Returns the number of keys loaded; unreadable files are logged and skipped.
  int loadFolder(const std::string& folder);

  void addPublicKey(int32_t number, std::shared_ptr<const qelRsaKey> key);
  void addPrivateKey(int32_t number, std::shared_ptr<const qelRsaKey> key);

  // First public key with that number, or null.
  std::shared_ptr<const qelRsaKey> findPublicKey(int32_t number) const;
  // First private key with that number, or null; the chunk writer asks for 1.
  std::shared_ptr<const qelRsaKey> findPrivateKey(int32_t number) const;

  const std::vector<Entry>& publicKeys() const { return m_public; }
  const std::vector<Entry>& privateKeys() const { return m_private; }

  // Parses "public-12.pem" / "private-3.pem"; false for any other name.
  static bool parseKeyFileName(const std::string& name, bool& isPrivate, int32_t& number);

 private:
  std::vector<Entry> m_public;
  std::vector<Entry> m_private;
};
