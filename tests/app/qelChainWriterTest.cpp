// The live chain's writes on the writer's thread, on the program's own engine: while one is
// under way (its write call held), the program goes on, a SAVE stores what it stores
// without one, and the exit's write waits for it and leaves its own bytes in the file.

#include "app/host/qelFormatWrapperLive.h"
#include "app/main/qelLiveChainFile.h"
#include "engine/II_miscNativeAccess.h"
#include "engine/preset/qelLivePreset.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelModuleRegistry.h"
#include "qelHeldWrites.h"
#include "qelProgramTestData.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class ChainWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    qelPrepareProgramData({"keys"});
    wrapper.createEngine();
    engine().insertModuleLast(engine().findCoreIndex("delay2"));
    ASSERT_NE(engine().findModule("delay2"), nullptr);
    path = qelLivePresetPath();
  }
  void TearDown() override {
    writes.release();
    file.reset();
    wrapper.deleteEngines();
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }
  II_miscNativeAccess& engine() { return *wrapper.currentEngine(); }
  void turnMix(float value) { engine().findModule("delay2")->setFloat(qelParamCode::kMix, value); }
  std::vector<uint8_t> captured() {
    std::vector<uint8_t> chunk;
    EXPECT_TRUE(engine().getPreset(chunk));
    return chunk;
  }
  std::vector<uint8_t> onDisk() {
    const std::string bytes = qelTestReadFile(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  qelHeldWrites writes;
  qelFormatWrapperLive wrapper;
  qelTestMessagePresenter boxes;
  std::string path;
  std::unique_ptr<qelLiveChainFile> file = std::make_unique<qelLiveChainFile>(wrapper);
};

TEST_F(ChainWriter, TheLiveWriteLeavesTheCallerFreeAndWritesTheChainItWasHanded) {
  turnMix(20.0f);
  const std::vector<uint8_t> handed = captured();
  std::string failure;
  ASSERT_EQ(file->writeChanged(failure), qelLiveChainFile::Outcome::Handed) << failure;
  ASSERT_TRUE(writes.held()) << "the writer's thread writes the file";
  // The caller has its thread back while the file is being written.
  EXPECT_TRUE(file->writing());
  EXPECT_FALSE(file->writtenOutcome(failure).has_value()) << "no outcome while it is under way";
  turnMix(30.0f);
  EXPECT_NE(captured(), handed) << "the chain plays on and changes meanwhile";
  writes.release();
  file->settle();
  EXPECT_EQ(file->writtenOutcome(failure), qelLiveChainFile::Outcome::Written) << failure;
  EXPECT_FALSE(file->writing());
  EXPECT_EQ(onDisk(), handed) << "the bytes the engine's own capture gives at the hand-over";
  // The same chain again is not handed again; the changed one is.
  turnMix(20.0f);
  EXPECT_EQ(file->writeChanged(failure), qelLiveChainFile::Outcome::Unchanged);
  turnMix(30.0f);
  EXPECT_EQ(file->writeChanged(failure), qelLiveChainFile::Outcome::Handed);
  file->settle();
  EXPECT_EQ(file->writtenOutcome(failure), qelLiveChainFile::Outcome::Written);
  EXPECT_EQ(onDisk(), captured());
  EXPECT_TRUE(boxes.shown.empty());
}

// What SAVE stores and what the exit writes while a live write is under way: the bytes the
// engine's capture gives, as without it; the exit's chain is the one the file keeps.
TEST_F(ChainWriter, SaveAndTheExitWhileAWriteIsUnderWayGiveTheirOwnBytes) {
  turnMix(20.0f);
  std::string failure;
  ASSERT_EQ(file->writeChanged(failure), qelLiveChainFile::Outcome::Handed) << failure;
  ASSERT_TRUE(writes.held());

  turnMix(40.0f);
  const std::vector<uint8_t> atSave = captured();
  ASSERT_EQ(engine().savePresetToBank("Mine", 0, "Clean", 0), 0);
  qelAlignedBuffer<uint8_t> stored;
  ASSERT_TRUE(engine().getPresetManager()->getPresetContent(0, 0, stored, nullptr));
  EXPECT_EQ(std::vector<uint8_t>(stored.pData, stored.pData + stored.iLength), atSave);

  // The exit's write waits for the live one, then writes its own chain.
  turnMix(50.0f);
  const std::vector<uint8_t> atExit = captured();
  std::thread releaser([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    writes.release();
  });
  const bool written = file->write();
  releaser.join();
  ASSERT_TRUE(written);
  EXPECT_EQ(onDisk(), atExit);
  // The live write's outcome, taken after, changes nothing on disk, nor does the next try.
  EXPECT_EQ(file->writtenOutcome(failure), qelLiveChainFile::Outcome::Written);
  EXPECT_EQ(file->writeChanged(failure), qelLiveChainFile::Outcome::Unchanged);
  EXPECT_EQ(onDisk(), atExit);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
