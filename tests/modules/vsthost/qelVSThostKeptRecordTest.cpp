// What a chain keeps of a plug-in it cannot open, and what it does with it: the plug-in
// not opened at start where its opening cannot be noted (a full disk, the note's name
// taken by a folder), its file gone, or its last opening crashed; said once each, the
// record kept, and the kept record handed back when the plug-in is chosen again.

#include "engine/qelParamCodes.h"
#include "framework/qelAppPaths.h"
#include "modules/vsthost/qelVSTOpeningNote.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/vsthost.h"
#include "support/qelTestEngine.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"
#include "support/qelTestSmallDisk.h"
#include "support/qelVSTHostRecord.h"
#include "support/qelVSTListFixture.h"
#include "support/qelVSTManagerChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {
namespace pc = qelParamCode;

constexpr uint32_t kGainID = 0x51744700u;
constexpr uint32_t kMidiID = 0x51744701u;
constexpr uint32_t kCrashOpenID = 0x51744702u;

std::vector<uint8_t> gainRecord() { return qelGainPluginKeptRecord(kGainID); }

std::vector<uint8_t> crashRecord() {
  qelVSTHostSettings s{};
  s.iUniqueID = kCrashOpenID;
  std::strcpy(s.szPluginName, "Crashy");
  return qelVSTHostRecord(s);
}

qelVSTHostSettings settingsOf(const std::vector<uint8_t>& record) {
  qelVSTHostSettings s;
  std::memcpy(&s, record.data() + 8, sizeof s);
  return s;
}

// Loaded, with the gain record's values and levels (not the plug-in's defaults).
void expectGainRecordPlays(vsthost<float, 0>& m) {
  ASSERT_TRUE(m.host().isLoaded());
  EXPECT_EQ(m.host().getUniqueID(), kGainID);
  int32_t count = 0;
  const std::unique_ptr<float[]> params = m.host().getParams(count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(params[0], 0.9f);
  EXPECT_EQ(params[1], 0.1f);
  EXPECT_EQ(params[2], 0.2f);
  float level = 0.0f;
  m.getFloat(pc::kInputLevel, &level);
  EXPECT_EQ(level, 6.0f);
  m.getFloat(pc::kOutputLevel, &level);
  EXPECT_EQ(level, -3.0f);
  const qelVSTHostSettings saved = settingsOf(m.getPreset(10));
  EXPECT_EQ(saved.iUniqueID, kGainID);
  EXPECT_EQ(saved.iParamCount, 3);
  float values[3];
  std::memcpy(values, saved.data, sizeof values);
  EXPECT_EQ(values[0], 0.9f) << "the saved chain holds the kept values, not the defaults";
  EXPECT_EQ(saved.fInputLevel, 6.0f);
}

class VSTKeptRecord : public qelVSTListFixture {
 protected:
  void SetUp() override {
    qelVSTListFixture::SetUp();
    storeList({{"Gain", qelTestPlugin::path("gain"), kGainID, true},
               {"Midi", qelTestPlugin::path("midi"), kMidiID, true},
               {"Crashy", qelTestPlugin::path("crash_open"), kCrashOpenID, true}});
  }
  void TearDown() override {
    qelVSThost::setOpeningAtStart(false);
    qelVSThost::setManagerRunner(nullptr);
    qelVSTListFixture::TearDown();
  }

  qelTestMessagePresenter boxes_;
  qelTestEngine engine_;
};

const char* const kHeldBackBox =
    "The VST plug-ins of the chain were not opened at start: the program could not write\n%s\n(%s)\nwhich lets "
    "the next start survive a plug-in that crashes while it opens.\n\nThe chain keeps their settings.\nTo open "
    "one, choose it in the plug-in manager.";

std::string heldBackBox(const std::string& note, const std::string& reason) {
  std::string text = kHeldBackBox;
  text.replace(text.find("%s"), 2, note);
  text.replace(text.find("%s"), 2, reason);
  return text;
}

// At start, where the opening note cannot be written, no plug-in of the chain opens (the
// crashing one would end this test), the user is told once for the whole chain, every
// record is kept, later preparations do not try again by themselves, and a plug-in
// chosen in the manager opens after all, with the record the chain kept.
TEST_F(VSTKeptRecord, NoteThatCannotBeWrittenKeepsTheChainsPluginsClosedAtStart) {
  for (const bool fullDisk : {true, false}) {
    SCOPED_TRACE(fullDisk ? "full disk" : "the note's name is a folder");
    qelTestSmallDisk disk;
    std::string reason = "Is a directory";
    if (fullDisk) {
      if (!disk.mounted()) GTEST_SKIP() << disk.reason();
      std::filesystem::create_directories(disk.dir() + "/data");
      qelSetInstallationDir(disk.dir());
      qelSetDataDir("data");
      storeList({{"Gain", qelTestPlugin::path("gain"), kGainID, true},
                 {"Crashy", qelTestPlugin::path("crash_open"), kCrashOpenID, true}});
      ASSERT_TRUE(disk.fill());
      reason = "No space left on device";
    } else {
      std::filesystem::create_directories(qelVSTOpeningNote::notePath());
    }
    const std::string note = qelDataDir() + "/vst_opening.txt";
    ASSERT_EQ(qelVSTOpeningNote::notePath(), note);
    qelTestLogRecorder log;
    qelTestEngine engine;
    const std::vector<uint8_t> gain = gainRecord();
    const std::vector<uint8_t> crash = crashRecord();
    vsthost<float, 0> first(engine);
    vsthost<float, 0> second(engine);
    qelVSThost::setOpeningAtStart(true);
    ASSERT_EQ(first.setPreset(crash.data(), static_cast<int32_t>(crash.size()), 10), 1);
    ASSERT_EQ(second.setPreset(gain.data(), static_cast<int32_t>(gain.size()), 10), 1);
    first.prepare();
    second.prepare();
    qelVSThost::setOpeningAtStart(false);
    EXPECT_FALSE(first.host().isLoaded());
    EXPECT_FALSE(second.host().isLoaded());
    EXPECT_FALSE(qelTestPlugin::isResident("crash_open"));
    ASSERT_EQ(engine.shown.size(), 1u) << "once for the chain";
    EXPECT_EQ(engine.shown[0].text, heldBackBox(note, reason));
    EXPECT_EQ(engine.shown[0].style, kQelBoxOkWarning);
    EXPECT_FALSE(engine.shown[0].underLock);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "is not opened at start: its opening cannot be noted"), 2);

    // Prepared again after the start (a new block size, a new device): still closed.
    first.unprepare();
    first.prepare();
    second.unprepare();
    second.prepare();
    EXPECT_FALSE(first.host().isLoaded());
    EXPECT_FALSE(second.host().isLoaded());
    EXPECT_EQ(first.getPreset(10), crash) << "the records are kept as read";
    EXPECT_EQ(second.getPreset(10), gain);
    EXPECT_EQ(engine.shown.size(), 1u);

    qelChooseInManager(second, qelTestPlugin::path("gain"));
    expectGainRecordPlays(second);
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "was chosen: opened although its opening cannot be noted"), 1);
    EXPECT_TRUE(boxes_.shown.empty());
    qelResetAppPaths();
    SetUp();
  }
}

// A chain read at start where the note can be written opens its plug-ins as ever.
TEST_F(VSTKeptRecord, WritableNoteOpensTheChainsPluginsAtStart) {
  const std::vector<uint8_t> gain = gainRecord();
  vsthost<float, 0> m(engine_);
  qelVSThost::setOpeningAtStart(true);
  ASSERT_EQ(m.setPreset(gain.data(), static_cast<int32_t>(gain.size()), 10), 1);
  m.prepare();
  qelVSThost::setOpeningAtStart(false);
  expectGainRecordPlays(m);
  EXPECT_TRUE(engine_.shown.empty());
  EXPECT_FALSE(qelVSTOpeningNote::leftBehind().has_value());
}

// A plug-in whose last opening crashed, chosen again in the manager as the box says:
// it opens with the settings the chain kept, and the saved chain holds them. Another
// plug-in chosen instead starts afresh and gets nothing of the kept record.
TEST_F(VSTKeptRecord, ChosenAgainAfterACrashItOpensWithTheKeptRecord) {
  const std::vector<uint8_t> gain = gainRecord();
  struct Case {
    const char* chosen;
    bool keptRecordPlays;
  };
  for (const Case c : {Case{"gain", true}, Case{"midi", false}}) {
    SCOPED_TRACE(c.chosen);
    storeList({{"Gain", qelTestPlugin::path("gain"), kGainID, true}, {"Midi", qelTestPlugin::path("midi"), kMidiID, true}});
    // The last run ended while it opened the gain: this start marks it and says so.
    qelTestWriteFile(qelVSTOpeningNote::notePath(), qelTestPlugin::path("gain"));
    ASSERT_TRUE(qelVSThost::recoverInterruptedOpen());
    vsthost<float, 0> m(engine_);
    ASSERT_EQ(m.setPreset(gain.data(), static_cast<int32_t>(gain.size()), 10), 1);
    m.prepare();
    ASSERT_FALSE(m.host().isLoaded()) << "marked: the chain opens without it";
    ASSERT_EQ(m.getPreset(10), gain);
    qelTestPlugin watch("midi");
    const int32_t from = watch.mark();
    qelChooseInManager(m, qelTestPlugin::path(c.chosen));
    if (c.keptRecordPlays) {
      expectGainRecordPlays(m);
      m.unprepare();
      m.prepare();
      int32_t count = 0;
      EXPECT_EQ(m.host().getParams(count)[0], 0.9f) << "a later preparation keeps them";
    } else {
      ASSERT_TRUE(m.host().isLoaded());
      EXPECT_EQ(m.host().getUniqueID(), kMidiID);
      std::vector<int32_t> ops = watch.opcodesSince(from);
      EXPECT_EQ(std::count(ops.begin(), ops.end(), effSetChunk), 0) << "nothing of the gain's record";
      m.unprepare();
      m.prepare();
      ops = watch.opcodesSince(from);
      EXPECT_EQ(std::count(ops.begin(), ops.end(), effSetChunk), 0);
      EXPECT_EQ(settingsOf(m.getPreset(10)).iUniqueID, kMidiID);
    }
  }
}

// A chain naming a plug-in whose file was removed opens without it and says once which
// plug-in and which file; its record stays kept.
TEST_F(VSTKeptRecord, RemovedPluginFileIsNamedOnce) {
  const std::string dir = qelTestMakeTempDir("plugins");
  const std::string file = dir + "/gain.so";
  std::filesystem::copy_file(qelTestPlugin::path("gain"), file);
  storeList({{"Gain", file, kGainID, true}});
  std::filesystem::remove(file);
  const std::vector<uint8_t> gain = gainRecord();
  qelTestLogRecorder log;
  vsthost<float, 0> m(engine_);
  ASSERT_EQ(m.setPreset(gain.data(), static_cast<int32_t>(gain.size()), 10), 1);
  m.prepare();
  m.unprepare();
  m.prepare();
  EXPECT_FALSE(m.host().isLoaded());
  ASSERT_EQ(engine_.shown.size(), 1u);
  EXPECT_EQ(engine_.shown[0].text, "Could not open the VST plug-in Qel Test Product.\nThe file " + file +
                                       "\ndoes not seem to exist.\n\nThe chain opens without it and keeps its "
                                       "settings.");
  EXPECT_EQ(engine_.shown[0].style, kQelBoxOkInfo);
  EXPECT_FALSE(engine_.shown[0].underLock);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "is missing; the chain opens without it"), 2) << "logged each time";
  EXPECT_EQ(m.getPreset(10), gain);

  std::filesystem::copy_file(qelTestPlugin::path("gain"), file);
  m.unprepare();
  m.prepare();
  expectGainRecordPlays(m);
  EXPECT_EQ(engine_.shown.size(), 1u);
}

// A file an installer replaced with another plug-in since the list was made: the plug-in
// it now holds is not handed the chain's record; the chain opens without it, says once
// which plug-ins, keeps the record whole, does not open that file again for it, and plays
// the record once the list gives its plug-in.
TEST_F(VSTKeptRecord, AFileThatNowHoldsAnotherPluginIsNotHandedTheRecord) {
  storeList({{"Qel Test Product", qelTestPlugin::path("midi"), kGainID, true}});
  const std::vector<uint8_t> gain = gainRecord();
  qelTestPlugin watch("midi");
  const int32_t from = watch.mark();
  qelTestLogRecorder log;
  vsthost<float, 0> m(engine_);
  ASSERT_EQ(m.setPreset(gain.data(), static_cast<int32_t>(gain.size()), 10), 1);
  m.prepare();
  EXPECT_FALSE(m.host().isLoaded());
  ASSERT_EQ(engine_.shown.size(), 1u);
  EXPECT_EQ(engine_.shown[0].text, "Could not open the VST plug-in Qel Test Product: its file\n" +
                                       qelTestPlugin::path("midi") +
                                       "\nnow holds the VST plug-in Test Effect.\n\nThe chain opens without it and "
                                       "keeps its settings for Qel Test Product.\nA refresh in the plug-in manager "
                                       "lists the file anew.");
  EXPECT_EQ(engine_.shown[0].style, kQelBoxOkInfo);
  EXPECT_FALSE(engine_.shown[0].underLock);
  std::vector<int32_t> ops = watch.opcodesSince(from);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), effOpen), 1);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), effClose), 1);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), effSetChunk), 0) << "nothing of the gain's record";
  EXPECT_EQ(std::count(ops.begin(), ops.end(), QEL_TP_SET_PARAMETER), 0);
  EXPECT_EQ(m.getPreset(10), gain) << "the record is kept whole";
  float level = 0.0f;
  m.getFloat(pc::kInputLevel, &level);
  EXPECT_EQ(level, 6.0f) << "the knobs show the levels kept for it";

  m.unprepare();
  m.prepare();
  EXPECT_FALSE(m.host().isLoaded());
  EXPECT_EQ(engine_.shown.size(), 1u) << "said once";
  ops = watch.opcodesSince(from);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), effOpen), 1) << "the file is not opened again for this record";
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "holds another plug-in than Qel Test Product; not opened again"), 1);
  EXPECT_EQ(m.getPreset(10), gain);

  storeList({{"Qel Test Product", qelTestPlugin::path("gain"), kGainID, true},
             {"Test Effect", qelTestPlugin::path("midi"), kMidiID, true}});
  m.unprepare();
  m.prepare();
  expectGainRecordPlays(m);
  EXPECT_EQ(engine_.shown.size(), 1u);
}

}  // namespace
