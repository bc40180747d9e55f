/*
 * Wraps an OpenSSL key so that shared pointers manage its lifetime. File loading goes through text
 * parsing, and parsing ends in adopt, the one place where a key object is made and its type
 * checked.
 */
#include "engine/preset/qelRsaKey.h"

#include "framework/qelFile.h"
#include "framework/qelLog.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>


// Owns the key from the call on: a key of another type is freed here, so the caller must not free
// it after a null result.
std::shared_ptr<const qelRsaKey> qelRsaKey::adopt(EVP_PKEY* key, bool isPrivate) {
  if (!key) return nullptr;
  if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
    EVP_PKEY_free(key);
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  return std::shared_ptr<const qelRsaKey>(new qelRsaKey(key, isPrivate));
}

std::shared_ptr<const qelRsaKey> qelRsaKey::fromPem(const std::string& pem, bool isPrivate) {
  // The BIO reads pem's bytes in place without copying, so it must not outlive the string.
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) return nullptr;
  EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                            : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return adopt(key, isPrivate);
}

std::shared_ptr<const qelRsaKey> qelRsaKey::loadPem(const std::string& path, bool isPrivate) {
  qelFile file(path.c_str(), 0);
  std::string text;
  if (file.readUpTo(text, QEL_MAX_SETTINGS_FILE_BYTES) != qelFile::LimitedRead::Whole) {
    QEL_LOG(QEL_LOG_WARNING, "Could not read preset key file %s", path.c_str());
    return nullptr;
  }
  auto key = fromPem(text, isPrivate);
  if (!key) QEL_LOG(QEL_LOG_WARNING, "Preset key file %s holds no RSA key", path.c_str());
  return key;
}

qelRsaKey::~qelRsaKey() { EVP_PKEY_free(m_pKey); }

// For RSA the maximum output size equals the modulus length: 256 for a 2048-bit key.
int qelRsaKey::modulusBytes() const { return EVP_PKEY_get_size(m_pKey); }

std::string qelRsaKey::publicPem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  if (!bio) return {};
  std::string out;
  if (PEM_write_bio_PUBKEY(bio, m_pKey) == 1) {
    char* data = nullptr;
    // data points into the BIO's own memory, so the text is copied out before the BIO is freed.
    const long len = BIO_get_mem_data(bio, &data);
    if (len > 0) out.assign(data, static_cast<size_t>(len));
  }
  BIO_free(bio);
  return out;
}
