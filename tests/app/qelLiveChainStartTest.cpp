// A damaged "/live_preset.dat" at start, as the program meets it: the real engine, with the
// program's own hooks, reads the chain the last exit wrote and then damaged on disk; the
// start keeps the file aside before anything can write over it and names in one box, the
// only box of the start, all that loading passed over and where the file is kept (loading's
// own boxes on the chunk, which a program loaded from a bank still shows, are left out);
// the exit then writes the chain that opened, and the kept file stays as it was, byte for
// byte.

#include "app/host/qelFormatWrapperLive.h"
#include "app/main/qelLiveChainFile.h"
#include "app/main/qelProgramHooks.h"
#include "engine/preset/qelLivePreset.h"
#include "engine/preset/qelPresetChunkRecords.h"
#include "gui/qelWxTestApp.h"
#include "qelProgramTestData.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeadBytes = sizeof(qelPresetModuleHead);
constexpr const char* kRestoredWithout = "The last chain was restored without some of what it held:";
constexpr const char* kNotRestored = "The last chain could not be restored:";

// Where the records of a chunk lie.
struct Layout {
  size_t first = 0;   // the first record's head
  size_t second = 0;  // the second record's head
  int32_t firstLength = 0;
};

Layout layoutOf(const std::string& chunk) {
  int32_t entries = 0;
  std::memcpy(&entries, chunk.data() + offsetof(qelPresetChunkHeader, mapEntryCount), 4);
  Layout l;
  l.first = sizeof(qelPresetChunkHeader) + 16 * static_cast<size_t>(entries);
  if (l.first + kHeadBytes > chunk.size()) return l;  // an empty chain
  std::memcpy(&l.firstLength, chunk.data() + l.first + offsetof(qelPresetModuleHead, cipherLength), 4);
  l.second = l.first + kHeadBytes + static_cast<size_t>(l.firstLength);
  return l;
}

void setWord(std::string& chunk, size_t at, int32_t value) { std::memcpy(chunk.data() + at, &value, 4); }
void setName(std::string& chunk, size_t head, const std::string& name) {
  std::memset(chunk.data() + head, 0, 32);
  std::memcpy(chunk.data() + head, name.data(), std::min<size_t>(name.size(), 32));
}

class LiveChainStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qelStartWxForTests()) GTEST_SKIP() << "no display";
    // The chain is written and read with the shipped preset keys.
    qelPrepareProgramData({"keys"});
    m_hooks = std::make_unique<qelProgramHooks>(wrapper);
    wrapper.createEngine();
    path = qelLivePresetPath();
    // The last session: a chorus and a flanger, written by the exit.
    engine().insertModuleLast(engine().findCoreIndex("chorus"));
    engine().insertModuleLast(engine().findCoreIndex("flanger"));
    qelLiveChainFile last(wrapper);
    ASSERT_TRUE(last.write());
    saved = qelTestReadFile(path);
    ASSERT_GT(saved.size(), sizeof(qelPresetChunkHeader));
  }
  void TearDown() override {
    wrapper.deleteEngines();
    m_hooks.reset();
    qelModuleRegistry::clearInstalled();
    qelResetAppPaths();
  }

  II_miscNativeAccess& engine() { return *wrapper.currentEngine(); }
  // The chain that opened, by the type names of the chunk the engine now gives.
  std::vector<std::string> chain() {
    const std::string chunk = chunkNow();
    std::vector<std::string> names;
    for (size_t at = layoutOf(chunk).first; at + kHeadBytes <= chunk.size();) {
      names.emplace_back(chunk.c_str() + at);
      int32_t length = 0;
      std::memcpy(&length, chunk.data() + at + offsetof(qelPresetModuleHead, cipherLength), 4);
      at += kHeadBytes + static_cast<size_t>(length);
    }
    EXPECT_EQ(static_cast<int32_t>(names.size()), engine().getModuleCount());
    return names;
  }
  // A new run of the program: a fresh engine reads the file through the start's reader.
  qelLiveChainFile& start() {
    wrapper.deleteEngines();
    wrapper.createEngine();
    m_file = std::make_unique<qelLiveChainFile>(wrapper);
    m_file->restore();
    return *m_file;
  }
  // What the exit writes: the chain of the session as the engine gives it.
  std::string chunkNow() {
    std::vector<uint8_t> chunk;
    EXPECT_TRUE(engine().getPreset(chunk));
    return {chunk.begin(), chunk.end()};
  }

  qelFormatWrapperLive wrapper;
  std::string path;
  std::string saved;

 private:
  std::unique_ptr<qelProgramHooks> m_hooks;
  std::unique_ptr<qelLiveChainFile> m_file;
};

struct DamageRow {
  const char* name;
  std::function<void(std::string&, const Layout&)> damage;
  const char* head;  // the box's first line; null: read whole, no box
  // The lines naming what was passed over; "%BYTES%" stands for the bytes after record 1's head.
  std::vector<std::string> lines;
  std::vector<std::string> chain;  // what opens
};

const DamageRow kDamage[] = {
    {"Whole", [](std::string&, const Layout&) {}, nullptr, {}, {"chorus", "flanger"}},
    {"FirstLengthNoWholeBlocks",
     [](std::string& c, const Layout& l) { setWord(c, l.first + 36, l.firstLength - 1); }, kRestoredWithout,
     {"record 1 \"chorus\": its length is damaged; opened with its default settings",
      "the %BYTES% bytes after record 1: not read; any module stored there is left out"},
     {"chorus"}},
    {"FirstLengthNegative", [](std::string& c, const Layout& l) { setWord(c, l.first + 36, -128); },
     kRestoredWithout,
     {"record 1 \"chorus\": its length is damaged; opened with its default settings",
      "the %BYTES% bytes after record 1: not read; any module stored there is left out"},
     {"chorus"}},
    {"FirstDoesNotDecipher",
     [](std::string& c, const Layout& l) { std::memset(c.data() + l.first + kHeadBytes, 0x55, 128); },
     kRestoredWithout, {"record 1 \"chorus\": does not decipher; opened with its default settings"},
     {"chorus", "flanger"}},
    {"FileCutInsideTheLastRecord", [](std::string& c, const Layout&) { c.resize(c.size() - 50); },
     kRestoredWithout, {"record 2 \"flanger\": runs past the end of the file; opened with its default settings"},
     {"chorus", "flanger"}},
    {"FileCutInsideAHead", [](std::string& c, const Layout&) { c.append(20, '\0'); }, kRestoredWithout,
     {"record 3: cut short; left out"}, {"chorus", "flanger"}},
    {"UnknownModule", [](std::string& c, const Layout& l) { setName(c, l.second, "fx_from_a_newer_version"); },
     kRestoredWithout, {"record 2 \"fx_from_a_newer_version\": a module this version does not know; left out"},
     {"chorus"}},
    {"TypeNameWithoutEnd", [](std::string& c, const Layout& l) { setName(c, l.second, std::string(32, 'x')); },
     kRestoredWithout,
     {"record 2 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\": a module this version does not know; left out"}, {"chorus"}},
    {"UnknownModuleCut",
     [](std::string& c, const Layout& l) {
       setName(c, l.second, "future_amp");
       c.resize(c.size() - 1);
     },
     kRestoredWithout, {"record 2 \"future_amp\": runs past the end of the file; left out"}, {"chorus"}},
    {"WrongVersion", [](std::string& c, const Layout&) { setWord(c, 4, 12); }, kNotRestored,
     {"The program data is not a preset."}, {}},
    {"KeyThisProgramLacks", [](std::string& c, const Layout&) { setWord(c, 8, 77); }, kNotRestored,
     {"This program is outdated!\nTo load this preset you need to update the program.\nPlease visit "
      "www.brennix-electronics.example for updates.\n\nError message: Preset is using utility key 77."},
     {}},
};

TEST_F(LiveChainStart, ADamagedChainIsKeptAsideNamedInOneBoxAndNeverWrittenOver) {
  const Layout layout = layoutOf(saved);
  const std::string bytesAfterFirst = std::to_string(saved.size() - layout.first - kHeadBytes);
  for (const DamageRow& row : kDamage) {
    SCOPED_TRACE(row.name);
    std::string damaged = saved;
    row.damage(damaged, layout);
    qelTestWriteFile(path, damaged);
    std::filesystem::remove(path + ".unreadable");
    qelTestMessagePresenter boxes;
    qelLiveChainFile& file = start();
    EXPECT_EQ(chain(), row.chain);
    const std::string aside = path + ".unreadable";
    if (row.head == nullptr) {
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_FALSE(std::filesystem::exists(aside));
    } else {
      // Kept at once, before anything can write over it.
      EXPECT_EQ(qelTestReadFile(aside), damaged);
      std::string text = row.head;
      for (std::string line : row.lines) {
        if (const size_t at = line.find("%BYTES%"); at != std::string::npos) line.replace(at, 7, bytesAfterFirst);
        text += "\n" + line;
      }
      text += "\n\nThe file as it was is kept as\n" + aside;
      ASSERT_EQ(boxes.shown.size(), 1u) << "the start's summary is its only box";
      EXPECT_EQ(boxes.shown[0].text, text);
      EXPECT_EQ(boxes.shown[0].style, kQelBoxOkWarning);
    }
    // The exit writes the chain that opened; the kept file stays as the start found it.
    ASSERT_TRUE(file.write());
    EXPECT_EQ(qelTestReadFile(path), chunkNow());
    if (row.head != nullptr) {
      EXPECT_EQ(qelTestReadFile(aside), damaged);
    }
  }
}

// Loading's own box on a damaged chunk stays where nothing else names the damage: the same
// bytes loaded as a host or a bank hands them over show it.
TEST_F(LiveChainStart, LoadingElsewhereStillShowsItsOwnBoxOnTheChunk) {
  const Layout layout = layoutOf(saved);
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* box;  // how loading's own box begins
  } rows[] = {
      {"a record of a damaged length", [&](std::string& c) { setWord(c, layout.first + 36, layout.firstLength - 1); },
       "Preset information may be corrupt."},
      {"a key this program lacks", [](std::string& c) { setWord(c, 8, 77); }, "This program is outdated!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string damaged = saved;
    row.damage(damaged);
    qelTestWriteFile(path, damaged);
    std::filesystem::remove(path + ".unreadable");
    qelTestMessagePresenter boxes;
    start();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("\n\nThe file as it was is kept as\n" + path + ".unreadable"),
              std::string::npos)
        << "the start's summary: " << boxes.shown[0].text;
    boxes.shown.clear();
    engine().setPreset(damaged.data(), static_cast<int32_t>(damaged.size()), false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.rfind(row.box, 0), 0u) << boxes.shown[0].text;
  }
}

// A file that holds nothing (a disk that failed under it, a hand-made file): the rack
// opens as at a first start, one box says that the file held nothing, so no chain was
// restored, and the exit writes the chain of the session there again.
TEST_F(LiveChainStart, AnEmptyFileSaysInOneBoxThatTheFileHeldNothing) {
  qelTestWriteFile(path, "");
  qelTestMessagePresenter boxes;
  qelLiveChainFile& file = start();
  EXPECT_TRUE(chain().empty()) << "no bank to start from: the rack opens empty";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "No chain was restored: the file that keeps the last chain for the next start holds nothing (0 "
            "bytes):\n" +
                path + "\n\nThe rack opens empty.");
  EXPECT_FALSE(std::filesystem::exists(path + ".unreadable")) << "nothing to keep";
  ASSERT_TRUE(file.write());
  EXPECT_EQ(qelTestReadFile(path), chunkNow());
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// A second damaged start keeps its file beside the first one kept, and says so; the first
// stays as it was.
TEST_F(LiveChainStart, ASecondDamagedStartKeepsEveryEarlierFile) {
  std::string first = saved;
  first.resize(first.size() - 50);
  std::string second = saved;
  setWord(second, 4, 12);
  qelTestWriteFile(path, first);
  {
    qelTestMessagePresenter boxes;
    ASSERT_TRUE(start().write());
  }
  qelTestWriteFile(path, second);
  qelTestMessagePresenter boxes;
  ASSERT_TRUE(start().write());
  EXPECT_EQ(qelTestReadFile(path + ".unreadable"), first);
  EXPECT_EQ(qelTestReadFile(path + ".unreadable.2"), second);
  ASSERT_EQ(boxes.shown.size(), 1u);
  const std::string& text = boxes.shown[0].text;
  EXPECT_NE(text.find("\n\nThe file as it was is kept as\n" + path + ".unreadable.2\n"
                      "(a chain kept there before stays as it was)"),
            std::string::npos)
      << text;
}

// No name is left to keep the file under: it stays in place, and no write of the session
// replaces it.
TEST_F(LiveChainStart, AFileThatCannotBeKeptAsideIsNeverWrittenOver) {
  std::string damaged = saved;
  damaged.resize(damaged.size() - 50);
  qelTestWriteFile(path, damaged);
  qelTestWriteFile(path + ".unreadable", "kept before");
  for (int n = 2; n <= 99; ++n) qelTestWriteFile(path + ".unreadable." + std::to_string(n), "kept before");
  qelTestMessagePresenter boxes;
  qelLiveChainFile& file = start();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown.back().text.find("The file could not be kept aside, so it is not replaced while the program "
                                     "runs:\nchanges to the chain are not saved for the next start.\n(" +
                                     path + ")"),
            std::string::npos)
      << boxes.shown.back().text;
  EXPECT_FALSE(file.write());
  EXPECT_EQ(qelTestReadFile(path), damaged);
  EXPECT_FALSE(std::filesystem::exists(path + ".unreadable.100"));
  EXPECT_EQ(qelTestReadFile(path + ".unreadable.99"), "kept before");
}

}  // namespace
