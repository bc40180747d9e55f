#include "engine/preset/qelLivePreset.h"
#include "engine/preset/qelPresetChunkRecords.h"
#include "framework/qelAppPaths.h"
#include "qelRecordingEngine.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFullDisk.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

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
  std::set<std::string> known = {"chorus", "flanger"};
  int32_t findCoreIndex(const char* typeName) override { return known.count(typeName) ? 1 : -1; }
};

// A chunk of the given records: a header without map entries, then per record its
// plain head and the stated number of (meaningless) enciphered bytes; a record may
// claim more bytes than follow.
struct Record {
  std::string typeName;
  int32_t cipherLength;
  int32_t bytesPresent;
};
std::vector<uint8_t> chunkOf(const std::vector<Record>& records) {
  qelPresetChunkHeader header{};
  std::memcpy(header.id, "TQ2a", 4);
  header.version = QEL_PRESET_CHUNK_VERSION;
  header.keyNumber = QEL_PRESET_WRITER_KEY;
  header.one = 1;
  std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&header),
                           reinterpret_cast<const uint8_t*>(&header) + sizeof header);
  for (const Record& r : records) {
    qelPresetModuleHead head{};
    std::memcpy(head.typeName, r.typeName.data(), std::min(r.typeName.size(), sizeof head.typeName));
    head.plainLength = 8;
    head.cipherLength = r.cipherLength;
    const auto* h = reinterpret_cast<const uint8_t*>(&head);
    // A negative count: the file ends 12 bytes into the head.
    out.insert(out.end(), h, h + (r.bytesPresent < 0 ? 12 : sizeof head));
    out.insert(out.end(), static_cast<size_t>(std::max(r.bytesPresent, 0)), uint8_t{0xA5});
  }
  return out;
}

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
  const std::vector<uint8_t> saved = fileBytes();
  engine.chunk = {'T', 'Q', '2', 'a', 9, 9, 9, 9, 9};
  qelTestMessagePresenter presenter;
  qelTestLogRecorder log;
  {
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
  EXPECT_EQ(presenter.shown[0].style, 0x104);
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
  EXPECT_EQ(text.find("kept"), std::string::npos) << text;
  ChunkEngine next;
  EXPECT_EQ(qelApplyLivePreset(next, qelLivePresetPath()), qelLivePresetResult::Unreadable);
  EXPECT_TRUE(next.received.empty());
  EXPECT_TRUE(std::filesystem::is_directory(path)) << "the folder is the user's: left alone";
}

struct SkipRow {
  const char* name;
  std::vector<Record> records;
  const char* said;  // what the one box names; empty: no box, nothing kept aside
};

void PrintTo(const SkipRow& row, std::ostream* os) { *os << row.name; }

class SkippedRecords : public LivePresetFixture, public ::testing::WithParamInterface<SkipRow> {};

// A chain saved by a newer version, or a damaged one, loses records on the way in: the
// user hears of it once, and the file as it was is kept aside when the chain is saved.
TEST_P(SkippedRecords, AreNamedOnceAndTheFileIsKeptAside) {
  const std::vector<uint8_t> original = chunkOf(GetParam().records);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(original.data()),
                                              static_cast<std::streamsize>(original.size()));
  qelTestMessagePresenter presenter;
  const qelLivePresetResult result = qelApplyLivePreset(engine, qelLivePresetPath());
  ASSERT_EQ(engine.received.size(), 1u);
  const std::string said = GetParam().said;
  engine.chunk = {'T', 'Q', '2', 'a'};
  ASSERT_TRUE(qelSaveLivePreset(engine, qelLivePresetPath(), result == qelLivePresetResult::Unreadable));
  const std::string aside = path + ".unreadable";
  if (said.empty()) {
    EXPECT_EQ(result, qelLivePresetResult::Applied);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(aside));
    return;
  }
  EXPECT_EQ(result, qelLivePresetResult::Unreadable);
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_NE(presenter.shown[0].text.find(said), std::string::npos) << presenter.shown[0].text;
  EXPECT_NE(presenter.shown[0].text.find("live_preset.dat.unreadable"), std::string::npos);
  std::ifstream kept(aside, std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), original);
  EXPECT_EQ(fileBytes(), engine.chunk);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, SkippedRecords,
    ::testing::Values(
        SkipRow{"AllKnown", {{"chorus", 64, 64}, {"flanger", 32, 32}}, ""},
        SkipRow{"AnUnknownModuleInTheMiddle",
                {{"chorus", 64, 64}, {"fx_from_a_newer_version", 32, 32}, {"flanger", 32, 32}},
                "record 2: \"fx_from_a_newer_version\", a module this version does not know"},
        SkipRow{"AKnownRecordLongerThanTheFile", {{"chorus", 64, 64}, {"flanger", 4096, 32}},
                "record 2: \"flanger\" runs past the end of the file"},
        SkipRow{"AnUnknownRecordLongerThanTheFile", {{"future_amp", 4096, 16}, {"chorus", 64, 64}},
                "record 1: \"future_amp\", a module"},
        SkipRow{"ATypeNameWithoutEnd", {{"chorus", 64, 64}, {std::string(32, 'x'), 16, 16}},
                "record 2: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\""},
        SkipRow{"AHeadCutShort", {{"chorus", 64, 64}, {"flanger", 32, -1}}, "record 2: cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
