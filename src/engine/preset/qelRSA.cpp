/*
 * Enciphers with the private key and deciphers with the public one, cutting the data into pieces
 * that each fill one modulus-sized block. The two directions share only the block layout, and each
 * takes k from the key it uses. Any failing block empties the whole result, so a caller never gets
 * part of a string. The digest helper needs no key.
 */
#include "engine/preset/qelRSA.h"

#include "framework/qelLog.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>

namespace {

// Type 1 padding takes three fixed bytes and at least eight filler bytes, so a 256-byte block
// carries at most 245 plain bytes.
constexpr int kPaddingOverhead = 11;

struct CtxDeleter {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, CtxDeleter>;

}  // namespace

int qelRSA::blockBytes() const {
  if (m_publicKey) return m_publicKey->modulusBytes();
  if (m_privateKey) return m_privateKey->modulusBytes();
  return 0;
}

int qelRSA::encipheredLength(int n) const {
  const int k = blockBytes();
  // Below 12 bytes a block has no room for data, and at k = 11 the division below would be by
  // zero.
  if (n <= 0 || k < 12) return 0;
  // Rounds up in 64 bits, so the sum cannot overflow: n = 300 with k = 256 gives 544 / 245 = 2
  // blocks, 512 bytes.
  const int64_t blocks = (static_cast<int64_t>(n) + (k - kPaddingOverhead) - 1) / (k - kPaddingOverhead);
  return static_cast<int>(std::min<int64_t>(blocks * k, INT32_MAX));
}

std::vector<uint8_t> qelRSA::encipherBlocks(const uint8_t* data, int n) const {
  if (!data || n <= 0 || !m_privateKey || !m_privateKey->isPrivate()) return {};
  const int k = m_privateKey->modulusBytes();
  if (k < 12) return {};
  const int piece = k - kPaddingOverhead;
  const int64_t blocks = (static_cast<int64_t>(n) + piece - 1) / piece;
  // The length has to fit the int that decipherBlocks takes; encipheredLength caps its answer at
  // this limit instead.
  if (blocks * k > INT32_MAX) return {};

  // One context serves all the blocks. No digest is set on it, so the signing call pads and
  // transforms the raw piece itself.
  CtxPtr ctx(EVP_PKEY_CTX_new(m_privateKey->pkey(), nullptr));
  if (!ctx || EVP_PKEY_sign_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
    return {};
  std::vector<uint8_t> out(static_cast<size_t>(blocks * k));
  for (int64_t i = 0; i < blocks; ++i) {
    const int64_t begin = i * piece;
    // The last piece may be shorter: 300 bytes go as 245 and then 55.
    const int64_t len = std::min<int64_t>(n, begin + piece) - begin;
    size_t outLen = static_cast<size_t>(k);
    // decipherBlocks finds blocks by stepping k bytes, so a block of another length would shift
    // all that follow.
    if (EVP_PKEY_sign(ctx.get(), out.data() + i * k, &outLen, data + begin, static_cast<size_t>(len)) <= 0 ||
        outLen != static_cast<size_t>(k))
      return {};
  }
  return out;
}

std::vector<uint8_t> qelRSA::decipherBlocks(const uint8_t* data, int L) const {
  if (!m_publicKey) return {};
  const int k = m_publicKey->modulusBytes();
  if (k < 12 || !data || L <= 0 || L % k != 0) return {};
  const int piece = k - kPaddingOverhead;
  const int blocks = L / k;

  CtxPtr ctx(EVP_PKEY_CTX_new(m_publicKey->pkey(), nullptr));
  if (!ctx || EVP_PKEY_verify_recover_init(ctx.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
    return {};
  // Room for a whole k-byte result per block: the library may want the full modulus size.
  std::vector<uint8_t> out(static_cast<size_t>(blocks) * piece + static_cast<size_t>(k), 0);
  // Each piece follows the previous one: a writer may have used pieces shorter
  // than k - 11 bytes, and the record is the pieces joined.
  size_t total = 0;
  // Before block i, total is at most i * piece, so the k bytes offered to the library always fit
  // in out.
  for (int i = 0; i < blocks; ++i) {
    size_t outLen = static_cast<size_t>(k);
    if (EVP_PKEY_verify_recover(ctx.get(), out.data() + total, &outLen,
                                data + static_cast<size_t>(i) * k, static_cast<size_t>(k)) <= 0 ||
        outLen > static_cast<size_t>(piece)) {
      QEL_LOG(QEL_LOG_WARNING, "RSAPublicDecrypt fails. Is data block not encrypted?");
      return {};
    }
    total += outLen;
  }
  out.resize(total);
  return out;
}

std::string qelRSA::digestText(const std::string& text, uint8_t* digest) const {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int mdLen = 0;
  if (EVP_Digest(text.data(), text.size(), md, &mdLen, EVP_md5(), nullptr) != 1 || mdLen != 16) return {};
  if (digest) std::copy(md, md + 16, digest);
  // Sixteen bytes encode to 24 characters and a terminating zero, which fits here; the returned
  // count leaves out the zero.
  unsigned char b64[32] = {};
  const int n = EVP_EncodeBlock(b64, md, 16);
  return std::string(reinterpret_cast<const char*>(b64), static_cast<size_t>(n));
}
