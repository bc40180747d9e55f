/*
 * Saves an engine's chain as raw bytes and applies the file to an engine again, checking the
 * bytes, the result code, the message boxes and the log entries. The fixture points the app paths
 * at a test folder and works out the file's place from them. ChunkEngine stands at both ends: its
 * chunk is what a save asks for, and its list of received chunks shows what a restore handed over.
 * The failing cases put an empty file, a folder, a missing directory or a full disk in the way and
 * check what is left behind.
 */
#include "engine/preset/qelLivePreset.h"
#include "framework/qelAppPaths.h"
#include "qelRecordingEngine.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFullDisk.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// An engine whose chain is a byte string.
class ChunkEngine : public qelRecordingEngine {
 public:
  std::vector<uint8_t> chunk;
  // When false, getPreset still fills its output but reports failure, so a save that ignored the
  // result would write bytes the test can recognise.
  bool gives = true;
  std::vector<std::vector<uint8_t>> received;
  int32_t modules = 0;  // the chain the engine holds before the file is read
  int32_t getModuleCount() override { return modules; }
  bool getPreset(std::vector<uint8_t>& out) override {
    out = chunk;
    return gives;
  }
  // Copies the bytes into a new entry, so the record does not depend on the caller's buffer and a
  // second restore would show up as a second entry.
  bool restoreLastChain(const void* data, int32_t size) override {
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
    // Worked out after the two folders are set, since it is a plain string that does not follow
    // later changes: a test that moves the folders still has the old place in it.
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
  // The zeros inside and at the end and the 0xFF would be lost or changed by any step that took
  // the chunk for text; all nine bytes must come back.
  engine.chunk = {'T', 'Q', '2', 'a', 0, 1, 2, 0xFF, 0};
  ASSERT_TRUE(qelSaveLivePreset(engine, qelLivePresetPath()));
  EXPECT_EQ(fileBytes(), engine.chunk);
  // A second engine with an empty chunk of its own, so the bytes it receives can have come from
  // nowhere but the file.
  ChunkEngine next;
  EXPECT_EQ(qelApplyLivePreset(next, qelLivePresetPath()), qelLivePresetResult::Applied);
  ASSERT_EQ(next.received.size(), 1u);
  EXPECT_EQ(next.received[0], engine.chunk);
}

TEST_F(LivePresetFixture, AnEngineWithoutAChunkLeavesThePreviousFile) {
  engine.chunk = {1, 2, 3};
  ASSERT_TRUE(qelSaveLivePreset(engine, qelLivePresetPath()));
  // Differs from the saved chunk in length and content, so the file still reading 1, 2, 3 proves
  // that the refused save did not touch it.
  engine.chunk = {9};
  engine.gives = false;
  EXPECT_FALSE(qelSaveLivePreset(engine, qelLivePresetPath()));
  EXPECT_EQ(fileBytes(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(LivePresetFixture, NoFileRestoresNothingAndSaysNothing) {
  qelTestMessagePresenter presenter;
  EXPECT_EQ(qelApplyLivePreset(engine, qelLivePresetPath()), qelLivePresetResult::None);
  EXPECT_TRUE(engine.received.empty());
  EXPECT_TRUE(presenter.shown.empty()) << "the normal first run";
}

// A file that holds nothing restores nothing: one box says that the file held nothing and
// what the rack opens with instead; nothing is kept aside, for nothing is lost.
TEST_F(LivePresetFixture, AnEmptyFileSaysInOneBoxThatTheFileHeldNothing) {
  const struct {
    int32_t modules;
    const char* opens;
  } rows[] = {{0, "The rack opens empty."},
              {2, "The rack opens with the program the lists show, as at a first start."}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.opens);
    // Opening for output creates the file or cuts it to zero bytes, and the temporary stream is
    // closed at the end of this statement, before the file is applied.
    std::ofstream(path, std::ios::binary).flush();
    engine.modules = row.modules;
    // Made anew for both rows, so that a size of 1 below means one box for this row and not a
    // total over the loop.
    qelTestMessagePresenter presenter;
    qelTestLogRecorder log;
    EXPECT_EQ(qelApplyLivePreset(engine, qelLivePresetPath()), qelLivePresetResult::Empty);
    EXPECT_TRUE(engine.received.empty());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].text,
              "No chain was restored: the file that keeps the last chain for the next start holds nothing (0 "
              "bytes):\n" +
                  path + "\n\n" + row.opens);
    EXPECT_EQ(presenter.shown[0].style, kQelBoxOkWarning);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "is empty: there is no chain to restore"), 1);
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable"));
  }
}

TEST_F(LivePresetFixture, AFileThatCannotBeReadIsUnreadable) {
  std::filesystem::create_directory(path);  // opens, but reads nothing
  EXPECT_EQ(qelApplyLivePreset(engine, qelLivePresetPath()), qelLivePresetResult::Unreadable);
  EXPECT_TRUE(engine.received.empty());
}

TEST_F(LivePresetFixture, AFolderThatCannotBeWrittenReportsFailure) {
  qelResetAppPaths();
  // The save now goes to a folder whose parent does not exist either, and the open fails with the
  // system's text for a missing path, which the box must carry.
  qelSetInstallationDir(qelTestDataDir() + "/missing/folder");
  qelSetDataDir("");
  engine.chunk = {1};
  qelTestMessagePresenter presenter;
  EXPECT_FALSE(qelSaveLivePreset(engine, qelLivePresetPath()));
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_NE(presenter.shown[0].text.find("No such file or directory"), std::string::npos);
  EXPECT_NE(presenter.shown[0].text.find("The next start begins with the default chain."), std::string::npos);
}

// The disk is full when the program closes: the chain saved before stays whole, and the
// user is told once, with the reason, that the changed chain is not saved.
TEST_F(LivePresetFixture, AFullDiskKeepsTheSavedChainAndSaysSoOnce) {
  engine.chunk = {'T', 'Q', '2', 'a', 1, 2, 3};
  ASSERT_TRUE(qelSaveLivePreset(engine, qelLivePresetPath()));
  // Taken from the disk before the failing save, so the later comparison is between two states of
  // the file itself.
  const std::vector<uint8_t> saved = fileBytes();
  // Nine bytes against the seven on disk, with a different tail: an overwrite in place, even one
  // cut short, would change the file and be noticed.
  engine.chunk = {'T', 'Q', '2', 'a', 9, 9, 9, 9, 9};
  qelTestMessagePresenter presenter;
  qelTestLogRecorder log;
  {
    // The simulated full disk ends with this block, before the file is read back and the box is
    // examined.
    qelTestFullDisk full;
    EXPECT_FALSE(qelSaveLivePreset(engine, qelLivePresetPath()));
  }
  EXPECT_EQ(fileBytes(), saved);
  ASSERT_EQ(presenter.shown.size(), 1u);
  const std::string& text = presenter.shown[0].text;
  EXPECT_NE(text.find("The chain could not be saved for the next start"), std::string::npos) << text;
  EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
  EXPECT_NE(text.find(path), std::string::npos) << text;
  EXPECT_NE(text.find("The chain saved before is kept"), std::string::npos) << text;
  EXPECT_EQ(presenter.shown[0].style, kQelBoxOkWarning);
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "Could not save the chain"), 1);
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "No space left on device"), 1);
}

// A folder where the chain file belongs: nothing saved before is there to come back, and
// the box says so, not that an earlier chain is kept; the next start indeed restores none.
TEST_F(LivePresetFixture, AFolderInTheFilesPlaceIsNamedAndNoEarlierChainIsPromised) {
  std::filesystem::create_directory(path);
  engine.chunk = {'T', 'Q', '2', 'a', 1};
  qelTestMessagePresenter presenter;
  EXPECT_FALSE(qelSaveLivePreset(engine, qelLivePresetPath()));
  ASSERT_EQ(presenter.shown.size(), 1u);
  const std::string& text = presenter.shown[0].text;
  EXPECT_NE(text.find("Is a directory"), std::string::npos) << text;
  EXPECT_NE(text.find("A folder of that name is in its place and holds no saved chain:\n"
                      "the next start begins with the default chain."),
            std::string::npos)
      << text;
  // The wording for a full disk says that the earlier chain is kept; here that would be untrue, so
  // the word must not occur at all.
  EXPECT_EQ(text.find("kept"), std::string::npos) << text;
  ChunkEngine next;
  EXPECT_EQ(qelApplyLivePreset(next, qelLivePresetPath()), qelLivePresetResult::Unreadable);
  EXPECT_TRUE(next.received.empty());
  EXPECT_TRUE(std::filesystem::is_directory(path)) << "the folder is the user's: left alone";
}

}  // namespace
