// Module parameter files: names, the record's length, round trips and refusals.

#include "gui/framework/panel/qelModuleParamFile.h"
#include "engine/qelParamCodes.h"

#include "engine/qelEngineTestKit.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

void writeBytes(const std::string& path, size_t n) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(n, 'x');
}

class ModuleParamFile : public ::testing::Test {
 protected:
  void SetUp() override {
    qelInstallTestModules();
    engine = std::make_unique<qelTestEngine<float, 0>>(&host);
    module = std::make_unique<qelTestModule<float, 0>>(*engine);
    dir = qelTestDataDir();
  }
  void TearDown() override {
    module.reset();
    engine.reset();
    qelModuleRegistry::clearInstalled();
  }

  qelFakeHost host;
  std::unique_ptr<qelTestEngine<float, 0>> engine;
  std::unique_ptr<qelTestModule<float, 0>> module;
  std::string dir;
};

}  // namespace

TEST(ModuleParamFileName, ExtensionIsAlwaysTheTypeName) {
  struct Row {
    const char* chosen;
    const char* expected;
  };
  const Row rows[] = {{"/d/mine", "/d/mine.fx_volume"},
                      {"/d/mine.txt", "/d/mine.fx_volume"},
                      {"/d/mine.fx_volume", "/d/mine.fx_volume"},
                      {"/d/a.b/mine", "/d/a.b/mine.fx_volume"},
                      {"/d/.hidden", "/d/.hidden.fx_volume"}};
  for (const Row& r : rows) EXPECT_EQ(qelModuleParamFile::withTypeExtension(r.chosen, "fx_volume"), r.expected);
}

TEST_F(ModuleParamFile, SavedFileIsTheBlockPlusEightAndLoadsBack) {
  module->setFloat(qelParamCode::kMix, 0.25f);
  module->setEnabled(false);
  module->setChannels(1);
  const std::vector<uint8_t> record = module->getPreset(qelModuleParamFile::kRecordVersion);
  ASSERT_EQ(static_cast<int32_t>(record.size()), module->getChunkSize() + 8);
  const std::string path = dir + "/mine.test_gain";
  ASSERT_TRUE(qelModuleParamFile::save(path, record));
  EXPECT_EQ(std::filesystem::file_size(path), record.size());

  auto other = std::make_unique<qelTestModule<float, 0>>(*engine);
  std::vector<uint8_t> loaded;
  int64_t length = 0;
  ASSERT_EQ(qelModuleParamFile::load(path, other->getPresetSize(10), loaded, length), qelModuleParamFile::Load::Ok);
  EXPECT_EQ(loaded, record);
  other->setPreset(loaded.data(), static_cast<int32_t>(loaded.size()), 10);
  float mix = 0.0f;
  other->getFloat(qelParamCode::kMix, &mix);
  EXPECT_EQ(mix, 0.25f);
  bool enabled = true;
  other->getBool(qelParamCode::kModuleOn, &enabled);
  EXPECT_FALSE(enabled) << "a file saved bypassed loads bypassed";
  EXPECT_EQ(other->getChannels(), 1) << "a file saved in mono loads mono";
}

TEST_F(ModuleParamFile, WrongLengthsAndMissingFilesAreRefused) {
  const int32_t expected = module->getPresetSize(10);
  for (int64_t size : {int64_t{expected} - 1, int64_t{expected} + 1, int64_t{0}}) {
    const std::string path = dir + "/bad" + std::to_string(size) + ".test_gain";
    writeBytes(path, static_cast<size_t>(size));
    std::vector<uint8_t> record{1, 2, 3};
    int64_t length = -1;
    EXPECT_EQ(qelModuleParamFile::load(path, expected, record, length), qelModuleParamFile::Load::WrongLength);
    EXPECT_EQ(length, size);
    EXPECT_EQ(record, (std::vector<uint8_t>{1, 2, 3})) << "nothing read on a refusal";
  }
  std::vector<uint8_t> record;
  int64_t length = 0;
  EXPECT_EQ(qelModuleParamFile::load(dir + "/missing.test_gain", expected, record, length),
            qelModuleParamFile::Load::CannotOpen);
}

TEST_F(ModuleParamFile, AFailedSaveReportsAndLeavesNoFile) {
  const std::vector<uint8_t> record = module->getPreset(10);
  const std::string path = dir + "/no/such/folder/mine.test_gain";
  EXPECT_FALSE(qelModuleParamFile::save(path, record));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(qelModuleParamFile::save(dir + "/empty.test_gain", {}));
}
