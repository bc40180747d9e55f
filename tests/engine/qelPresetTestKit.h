#pragma once

// An engine fixture whose preset keys are the shipped pair, plus helpers that build
// preset chunks byte by byte.

#include "engine/preset/qelPresetChunkRecords.h"
#include "engine/preset/qelPresetKeyStore.h"
#include "engine/preset/qelRSA.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelAppPaths.h"
#include "qelEngineTestKit.h"
#include "support/qelTestDataDir.h"

#include <cstring>
#include <string>
#include <vector>

inline std::string qelShippedKeyFolder() { return std::string(QEL_SOURCE_DIR) + "/data/keys"; }

template <typename Prec>
class qelPresetEngineFixture : public qelEngineFixture<Prec> {
 public:
  void SetUp() override {
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    useKeyFolder(qelShippedKeyFolder());
    qelEngineFixture<Prec>::SetUp();
  }
  void TearDown() override {
    qelEngineFixture<Prec>::TearDown();
    qelResetAppPaths();
  }
  static void useKeyFolder(const std::string& folder) {
    qelTextFile* file = qelOptionsStore::open(true);
    ASSERT_TRUE(qelOptionsStore::putString(file, qelPresetKeyStore::kFolderOption, folder));
    qelOptionsStore::close(file);
  }
};

// n zero bytes enciphered with the writer's key: a record whose block deciphers.
inline std::vector<uint8_t> qelSealedZeros(int n) {
  qelPresetKeyStore keys;
  keys.loadFolder(qelShippedKeyFolder());
  qelRSA rsa;
  rsa.setPrivateKey(keys.findPrivateKey(1));
  std::vector<uint8_t> plain(static_cast<size_t>(n), 0);
  return rsa.encipherBlocks(plain.data(), n);
}

// Writes chunks the way a stored program holds them.
class qelChunkBuilder {
 public:
  explicit qelChunkBuilder(int32_t version = 10, const char* id = "TQ2a", int32_t key = 1) {
    qelPresetChunkHeader h{};
    std::memcpy(h.id, id, 4);
    h.version = version;
    h.keyNumber = key;
    h.inputLevelDb = 1.5f;
    h.outputLevelDb = -3.0f;
    h.one = 1;
    append(&h, sizeof h);
    m_keys.loadFolder(qelShippedKeyFolder());
    m_rsa.setPrivateKey(m_keys.findPrivateKey(1));
  }
  void append(const void* p, size_t n) {
    // Grown, then copied: GCC 12 at -O3 takes insert(end, b, b + n) here for an overflow.
    const size_t at = bytes.size();
    bytes.resize(at + n);
    if (n > 0) std::memcpy(bytes.data() + at, p, n);
  }
  void setWord(size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }
  void addEntry(int32_t module, int32_t code, int32_t kind, int32_t number) {
    const int32_t e[4] = {module, code, kind, number};
    append(e, sizeof e);
    int32_t n = 0;
    std::memcpy(&n, bytes.data() + 72, 4);
    setWord(72, n + 1);
  }
  // A test module record (header of the version, then the block) enciphered.
  void addModule(const char* type, float mix, int32_t steps, int32_t version = 10) {
    std::vector<uint8_t> plain(version == 10 ? 8 : 44, 0);
    const int32_t on = 2006;
    std::memcpy(plain.data(), &on, 4);
    qelTestModuleState block{mix, 0, steps};
    const auto* b = reinterpret_cast<const uint8_t*>(&block);
    plain.insert(plain.end(), b, b + sizeof block);
    addRawModule(type, static_cast<int32_t>(plain.size()),
                 m_rsa.encipherBlocks(plain.data(), static_cast<int>(plain.size())));
  }
  void addRawModule(const char* type, int32_t plainLength, const std::vector<uint8_t>& sealed) {
    qelPresetModuleHead head{};
    std::strncpy(head.typeName, type, sizeof head.typeName - 1);
    head.plainLength = plainLength;
    head.cipherLength = static_cast<int32_t>(sealed.size());
    append(&head, sizeof head);
    bytes.insert(bytes.end(), sealed.begin(), sealed.end());
  }
  std::vector<uint8_t> bytes;

 private:
  qelPresetKeyStore m_keys;
  qelRSA m_rsa;
};
