/*
 * Runs the preset cipher against generated key pairs, then checks the key store that reads keys
 * from a folder. The private half of a pair enciphers and the public half deciphers, so the writer
 * helper installs only a private key and the reader helper only a public one. The pairs are shared
 * across the tests through function-local statics, while the cipher objects are made anew. The
 * last test repeats the round trip with the keys from the source tree.
 */
#include "engine/preset/qelPresetKeyStore.h"
#include "engine/preset/qelRSA.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <fstream>
#include <numeric>

namespace {

struct KeyPair {
  std::shared_ptr<const qelRsaKey> priv;
  std::shared_ptr<const qelRsaKey> pub;
};

// Throwaway 1024-bit pairs (k = 128), made once per process.
KeyPair makePair() {
  EVP_PKEY* pkey = EVP_RSA_gen(1024);
  KeyPair p;
  p.priv = qelRsaKey::adopt(pkey, true);
  // The public key is rebuilt from exported PEM text, so these tests also depend on publicPem and
  // fromPem agreeing with each other.
  p.pub = qelRsaKey::fromPem(p.priv->publicPem(), false);
  return p;
}
const KeyPair& pairA() {
  static const KeyPair p = makePair();
  return p;
}
const KeyPair& pairB() {
  static const KeyPair p = makePair();
  return p;
}

// Gives the pattern 3, 10, 17 and so on, modulo 256. As 7 is odd, no value repeats within 256
// bytes, so swapped or lost blocks show up in a comparison.
std::vector<uint8_t> bytes(int n) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);
  return v;
}

qelRSA writer() {
  qelRSA rsa;
  rsa.setPrivateKey(pairA().priv);
  return rsa;
}
qelRSA reader(const KeyPair& p) {
  qelRSA rsa;
  rsa.setPublicKey(p.pub);
  return rsa;
}

TEST(PresetCipher, LengthsFollowTheBlockGeometry) {
  const qelRSA rsa = writer();
  ASSERT_EQ(pairA().priv->modulusBytes(), 128);
  // A 128-byte block carries at most 117 plain bytes: 234 = 2 x 117 still fits two blocks, and 235
  // opens a third, giving 384.
  struct Row {
    int plain, enciphered;
  } rows[] = {{0, 0}, {1, 128}, {117, 128}, {118, 256}, {234, 256}, {235, 384}};
  for (const auto& r : rows) {
    EXPECT_EQ(rsa.encipheredLength(r.plain), r.enciphered) << r.plain;
    EXPECT_EQ(static_cast<int>(rsa.encipherBlocks(bytes(r.plain).data(), r.plain).size()), r.enciphered) << r.plain;
  }
}

TEST(PresetCipher, RoundTripGivesTheBytesBackForEveryLength) {
  const qelRSA w = writer();
  const qelRSA r = reader(pairA());
  // The lengths sit on both sides of the block limits. 352 is 3 x 117 + 1, so its fourth block
  // holds a single byte; 1000 takes nine blocks, the last with 64 bytes.
  for (int n : {1, 2, 116, 117, 118, 233, 234, 235, 352, 1000}) {
    const auto plain = bytes(n);
    const auto cipher = w.encipherBlocks(plain.data(), n);
    ASSERT_FALSE(cipher.empty()) << n;
    EXPECT_EQ(r.decipherBlocks(cipher.data(), static_cast<int>(cipher.size())), plain) << n;
  }
}

// Blocks enciphered piece by piece with the given piece sizes, as another writer
// may have cut the record.
std::vector<uint8_t> encipherInPieces(const std::vector<uint8_t>& plain, const std::vector<int>& pieces) {
  std::vector<uint8_t> out;
  const qelRSA w = writer();
  size_t at = 0;
  for (int piece : pieces) {
    const auto block = w.encipherBlocks(plain.data() + at, piece);
    // A piece of 1 to 117 bytes must come out as exactly one block, otherwise the cut under test
    // is not the one that was asked for.
    EXPECT_EQ(block.size(), 128u);
    out.insert(out.end(), block.begin(), block.end());
    at += static_cast<size_t>(piece);
  }
  // Guards the table: the pieces have to add up to the whole plain text.
  EXPECT_EQ(at, plain.size());
  return out;
}

TEST(PresetCipher, AnyPieceSizesDecipherToThePiecesJoined) {
  const qelRSA r = reader(pairA());
  // The short blocks stand first or in the middle too. {1, 117} has the same 118 bytes as a normal
  // cut but in reverse order, so the reader must take the length of each piece from the block
  // itself and not assume 117.
  const std::vector<std::vector<int>> cuts = {{10, 10, 10}, {1, 117}, {117, 1, 117}, {50, 117, 3}, {1, 1, 1, 1}};
  for (const auto& cut : cuts) {
    const auto plain = bytes(std::accumulate(cut.begin(), cut.end(), 0));
    const auto cipher = encipherInPieces(plain, cut);
    EXPECT_EQ(r.decipherBlocks(cipher.data(), static_cast<int>(cipher.size())), plain) << cut.size() << " pieces";
  }
}

TEST(PresetCipher, RefusesBadInput) {
  const qelRSA w = writer();
  const qelRSA r = reader(pairA());
  EXPECT_TRUE(w.encipherBlocks(nullptr, 10).empty());
  const auto plain = bytes(200);
  auto cipher = w.encipherBlocks(plain.data(), 200);
  ASSERT_EQ(cipher.size(), 256u);
  // 255 bytes hold one complete block, yet the result is empty: the length is refused as a whole,
  // with no partial plain text.
  EXPECT_TRUE(r.decipherBlocks(cipher.data(), 255).empty());  // not a whole number of blocks
  EXPECT_TRUE(r.decipherBlocks(cipher.data(), 0).empty());
  // Byte 140 lies at offset 12 of the second block. The first block is still intact, but its 117
  // bytes must not be returned alone.
  cipher[140] ^= 0x40;  // tampered second block
  EXPECT_TRUE(r.decipherBlocks(cipher.data(), 256).empty());
  // A reader holding another pair's public key cannot read it.
  const auto fresh = w.encipherBlocks(plain.data(), 200);
  // Both pairs have the same modulus size, so the length is acceptable and the refusal has to come
  // from the deciphering.
  EXPECT_TRUE(reader(pairB()).decipherBlocks(fresh.data(), 256).empty());
  // Without a private key nothing is enciphered.
  EXPECT_TRUE(reader(pairA()).encipherBlocks(plain.data(), 200).empty());
}

TEST(PresetCipher, DigestIsBase64OfMd5) {
  const qelRSA rsa;
  uint8_t raw[16] = {};
  EXPECT_EQ(rsa.digestText("", raw), "1B2M2Y8AsgTpgAmY7PhCfg==");
  EXPECT_EQ(raw[0], 0xd4);
  EXPECT_EQ(raw[15], 0x7e);
  const std::string a = rsa.digestText("ALSA hw:0 48000 2");
  // Sixteen digest bytes are five groups of three plus one byte, which base64 writes as six groups
  // of four characters, the last ending in two padding signs.
  EXPECT_EQ(a.size(), 24u);
  EXPECT_EQ(a.substr(22), "==");
  EXPECT_EQ(a, rsa.digestText("ALSA hw:0 48000 2"));
  EXPECT_NE(a, rsa.digestText("ALSA hw:1 48000 2"));
}

TEST(PresetKeyStore, FileNamesGiveKindAndNumber) {
  // A name counts only when the whole of it matches: known prefix, digits, then the extension with
  // nothing after it. The ten-digit row is refused although 1234567890 would fit an int32_t.
  struct Row {
    const char* name;
    bool ok, isPrivate;
    int32_t number;
  } rows[] = {{"public-1.pem", true, false, 1},  {"private-1.pem", true, true, 1}, {"public-42.pem", true, false, 42},
              {"public-.pem", false, false, 0},  {"public-1.pem~", false, false, 0}, {"public-x1.pem", false, false, 0},
              {"secret-1.pem", false, false, 0}, {"public-1234567890.pem", false, false, 0}};
  for (const auto& r : rows) {
    bool isPrivate = false;
    int32_t number = 0;
    EXPECT_EQ(qelPresetKeyStore::parseKeyFileName(r.name, isPrivate, number), r.ok) << r.name;
    // The two outputs are checked on success only; what they hold after a refusal is left open.
    if (r.ok) {
      EXPECT_EQ(isPrivate, r.isPrivate) << r.name;
      EXPECT_EQ(number, r.number) << r.name;
    }
  }
}

TEST(PresetKeyStore, LoadsAFolderAndSkipsBadFiles) {
  const std::string dir = qelTestMakeTempDir("qel-keys");
  // The number comes from the file name, not from the key. The temporary stream closes at the end
  // of the statement, so the file is complete before the folder is loaded.
  std::ofstream(dir + "/public-3.pem") << pairB().pub->publicPem();
  std::ofstream(dir + "/public-7.pem") << "not a key";
  std::ofstream(dir + "/notes.txt") << "ignored";
  qelPresetKeyStore store;
  // Of three files one counts: the broken key and the text file are passed over without failing
  // the load.
  EXPECT_EQ(store.loadFolder(dir), 1);
  EXPECT_NE(store.findPublicKey(3), nullptr);
  EXPECT_EQ(store.findPublicKey(7), nullptr);
  EXPECT_EQ(store.findPrivateKey(1), nullptr);
  EXPECT_EQ(store.loadFolder(dir + "/missing"), 0);
}

TEST(PresetKeyStore, ShippedPairReadsWhatItWrites) {
  const std::string keys = std::string(QEL_SOURCE_DIR) + "/data/keys";
  qelPresetKeyStore store;
  // The folder must yield exactly two keys, so adding a key to it means changing this number.
  EXPECT_EQ(store.loadFolder(keys), 2);
  qelRSA w, r;
  w.setPrivateKey(store.findPrivateKey(1));
  r.setPublicKey(store.findPublicKey(1));
  const auto plain = bytes(300);
  const auto cipher = w.encipherBlocks(plain.data(), 300);
  EXPECT_EQ(r.decipherBlocks(cipher.data(), static_cast<int>(cipher.size())), plain);
}

}  // namespace
