#include "engine/preset/qelLivePreset.h"
#include "framework/qelAppPaths.h"
#include "qelRecordingEngine.h"
#include "support/qelTestDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// An engine whose chain is a byte string.
class ChunkEngine : public qelRecordingEngine {
 public:
  std::vector<uint8_t> chunk;
  bool gives = true;
  std::vector<std::vector<uint8_t>> received;
  bool getPreset(std::vector<uint8_t>& out) override {
    out = chunk;
    return gives;
  }
  bool setPreset(const void* data, int32_t size, bool fromBank) override {
    EXPECT_FALSE(fromBank);
    const auto* p = static_cast<const uint8_t*>(data);
    received.emplace_back(p, p + size);
    return true;
  }
};

struct LivePresetFixture : ::testing::Test {
  void SetUp() override {
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    path = qelDataFilePath("/live_preset.dat");
  }
  void TearDown() override { qelResetAppPaths(); }
  std::vector<uint8_t> fileBytes() const {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  std::string path;
  ChunkEngine engine;
};

TEST_F(LivePresetFixture, TheSavedChunkIsReadBackByteForByte) {
  engine.chunk = {'T', 'Q', '2', 'a', 0, 1, 2, 0xFF, 0};
  ASSERT_TRUE(qelSaveLivePreset(engine, qelLivePresetPath()));
  EXPECT_EQ(fileBytes(), engine.chunk);
  ChunkEngine next;
  EXPECT_EQ(qelApplyLivePreset(next, qelLivePresetPath()), qelLivePresetResult::Applied);
  ASSERT_EQ(next.received.size(), 1u);
  EXPECT_EQ(next.received[0], engine.chunk);
}

TEST_F(LivePresetFixture, AnEngineWithoutAChunkLeavesThePreviousFile) {
  engine.chunk = {1, 2, 3};
  ASSERT_TRUE(qelSaveLivePreset(engine, qelLivePresetPath()));
  engine.chunk = {9};
  engine.gives = false;
  EXPECT_FALSE(qelSaveLivePreset(engine, qelLivePresetPath()));
  EXPECT_EQ(fileBytes(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(LivePresetFixture, NoFileOrAnEmptyFileRestoresNothing) {
  EXPECT_EQ(qelApplyLivePreset(engine, qelLivePresetPath()), qelLivePresetResult::None);
  EXPECT_TRUE(engine.received.empty());
  std::ofstream(path, std::ios::binary).flush();
  EXPECT_EQ(qelApplyLivePreset(engine, qelLivePresetPath()), qelLivePresetResult::None);
  EXPECT_TRUE(engine.received.empty());
}

TEST_F(LivePresetFixture, AFileThatCannotBeReadIsUnreadable) {
  std::filesystem::create_directory(path);  // opens, but reads nothing
  EXPECT_EQ(qelApplyLivePreset(engine, qelLivePresetPath()), qelLivePresetResult::Unreadable);
  EXPECT_TRUE(engine.received.empty());
}

TEST_F(LivePresetFixture, AFolderThatCannotBeWrittenReportsFailure) {
  qelResetAppPaths();
  qelSetInstallationDir(qelTestDataDir() + "/missing/folder");
  qelSetDataDir("");
  engine.chunk = {1};
  EXPECT_FALSE(qelSaveLivePreset(engine, qelLivePresetPath()));
}

}  // namespace
