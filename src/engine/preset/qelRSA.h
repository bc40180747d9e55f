#pragma once

#include "engine/preset/qelRsaKey.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Enciphers byte strings of any length with RSA, block by block: each piece of
// at most k - 11 plain bytes becomes one k-byte block (PKCS #1 v1.5 type 1,
// private-key direction); deciphering uses the matching public key. Also turns
// a text into the base64 form of its MD5 digest.
// A short-lived worker: each capture, restore or digest makes its own.
class qelRSA {
 public:
  qelRSA() = default;

  void setPublicKey(std::shared_ptr<const qelRsaKey> key) { m_publicKey = std::move(key); }
  void setPrivateKey(std::shared_ptr<const qelRsaKey> key) { m_privateKey = std::move(key); }

  // ceil(n / (k - 11)) * k; 0 for n <= 0 or without a usable key.
  int encipheredLength(int n) const;
  // The enciphered string; empty when data is null, n <= 0 or a piece fails.
  std::vector<uint8_t> encipherBlocks(const uint8_t* data, int n) const;
  // The plain bytes; empty when L is not a whole multiple of k or a block fails
  // to decipher (logged as a warning).
  std::vector<uint8_t> decipherBlocks(const uint8_t* data, int L) const;
  // Base64 of the MD5 digest of the text's bytes (24 characters); the 16 raw
  // digest bytes go to digest when it is not null.
  std::string digestText(const std::string& text, uint8_t* digest = nullptr) const;

 private:
  // k: the public key's modulus length, or the private key's when there is no public key.
  int blockBytes() const;

  std::shared_ptr<const qelRsaKey> m_publicKey;
  std::shared_ptr<const qelRsaKey> m_privateKey;
};
