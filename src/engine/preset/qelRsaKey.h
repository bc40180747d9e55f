#pragma once

#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

// One RSA key (public, or private with its public half), shared between the
// key store and the short-lived cipher workers that use it.
class qelRsaKey {
 public:
  // Reads a PEM file: a private key when isPrivate, else a public key.
  // Returns null (and logs) when the file cannot be read or holds no RSA key.
  static std::shared_ptr<const qelRsaKey> loadPem(const std::string& path, bool isPrivate);
  // Parses PEM text the same way.
  static std::shared_ptr<const qelRsaKey> fromPem(const std::string& pem, bool isPrivate);
  // Takes over a key the caller made (tests make throwaway pairs this way).
  static std::shared_ptr<const qelRsaKey> adopt(EVP_PKEY* key, bool isPrivate);

  ~qelRsaKey();
  qelRsaKey(const qelRsaKey&) = delete;
  qelRsaKey& operator=(const qelRsaKey&) = delete;

  EVP_PKEY* pkey() const { return m_pKey; }
  bool isPrivate() const { return m_bPrivate; }
  // Modulus length k in bytes.
  int modulusBytes() const;
  // The public half as PEM text.
  std::string publicPem() const;

 private:
  qelRsaKey(EVP_PKEY* key, bool isPrivate) : m_pKey(key), m_bPrivate(isPrivate) {}
  EVP_PKEY* m_pKey;
  bool m_bPrivate;
};
