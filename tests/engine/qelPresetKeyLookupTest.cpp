// The engine's preset keys, without a keys folder named in the options: the user's own
// keys folder in the data folder and the keys shipped beside the program are both read,
// the user's key of a number found first; the named folder replaces both.

#include "framework/qelAppPaths.h"
#include "qelPresetTestKit.h"
#include "support/qelTestDataDir.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using FloatEngine = qelPrecision<float, 0>;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A throwaway public key, told apart from the shipped one by its text.
std::string ownPublicPem() {
  static const std::string pem = qelRsaKey::adopt(EVP_RSA_gen(1024), true)->publicPem();
  return pem;
}

class PresetKeyLookup : public qelEngineFixture<FloatEngine> {
 protected:
  // The engine is made by each case, once the folders are laid out.
  void SetUp() override {
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    program = qelTestMakeTempDir("program");
    qelSetExecutableDir(program);
  }
  void TearDown() override {
    qelEngineFixture<FloatEngine>::TearDown();
    qelResetAppPaths();
  }
  void start() { qelEngineFixture<FloatEngine>::SetUp(); }
  std::string user(const std::string& name) const { return qelTestDataDir() + name; }
  std::string shipped(const std::string& name) const { return program + "/data" + name; }
  void shipKeys() {
    for (const char* file : {"/public-1.pem", "/private-1.pem"})
      writeText(shipped(std::string("/keys") + file), readText(qelShippedKeyFolder() + file));
  }
  std::string keyText(int32_t number) const {
    const std::shared_ptr<const qelRsaKey> key = engine->findPresetKey(number);
    return key ? key->publicPem() : std::string("(none)");
  }
  static std::string shippedText() {
    return qelRsaKey::loadPem(qelShippedKeyFolder() + "/public-1.pem", false)->publicPem();
  }
  std::string program;
};

TEST_F(PresetKeyLookup, ShippedKeysAloneAreFound) {
  shipKeys();
  start();
  EXPECT_EQ(keyText(1), shippedText());
}

TEST_F(PresetKeyLookup, UsersKeyOfANumberWinsOverTheShippedOne) {
  shipKeys();
  writeText(user("/keys/public-1.pem"), ownPublicPem());
  start();
  EXPECT_EQ(keyText(1), ownPublicPem());
}

TEST_F(PresetKeyLookup, UsersKeysJoinTheShippedOnes) {
  shipKeys();
  writeText(user("/keys/public-2.pem"), ownPublicPem());
  start();
  EXPECT_EQ(keyText(1), shippedText());
  EXPECT_EQ(keyText(2), ownPublicPem());
}

TEST_F(PresetKeyLookup, UsersKeysWithoutShippedOnes) {
  writeText(user("/keys/public-1.pem"), ownPublicPem());
  start();
  EXPECT_EQ(keyText(1), ownPublicPem());
}

TEST_F(PresetKeyLookup, FolderNamedInTheOptionsReplacesBoth) {
  shipKeys();
  writeText(user("/keys/public-2.pem"), ownPublicPem());
  const std::string named = qelTestMakeTempDir("named-keys");
  writeText(named + "/public-3.pem", ownPublicPem());
  qelPresetEngineFixture<FloatEngine>::useKeyFolder(named);
  start();
  EXPECT_EQ(keyText(1), "(none)");
  EXPECT_EQ(keyText(2), "(none)");
  EXPECT_EQ(keyText(3), ownPublicPem());
}

}  // namespace
