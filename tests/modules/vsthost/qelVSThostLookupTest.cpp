/*
 * Looks plug-ins up by unique id in the stored list and checks what the user is told when that
 * fails. A test usually writes a list with storeList, calls loadPlugin with an id, a name and a
 * parent window, then reads the boxes caught in boxes_. With an empty list the parent decides the
 * path: without one a message is shown, with one the plug-in manager runs and the lookup is tried
 * again. The manager runner is static, so tests that set it put it back to null.
 */
#include "modules/vsthost/qelVSThost.h"
#include "framework/qelFile.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"
#include "support/qelVSTListFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// No real window: the value only has to be non-null and recognisable when the manager runner
// receives it.
const qelWindowHandle kParent = reinterpret_cast<qelWindowHandle>(0x1000);
constexpr uint32_t kFuzzID = 0x51744708u;

class qelVSThostLookup : public qelVSTListFixture {
 protected:
  // Declared before host_ and so destroyed after it; the presenter is there for the host's whole
  // life.
  qelTestMessagePresenter boxes_;
  qelVSThost host_;
};

TEST_F(qelVSThostLookup, IdZeroLoadsNothingAndShowsNothing) {
  // The list does hold an entry with id 0, so a plain search would find and load it.
  storeList({{"Gain", qelTestPlugin::path("gain"), 0u, true}});
  EXPECT_FALSE(host_.loadPlugin(0u, "Gain", kParent));
  EXPECT_FALSE(host_.isLoaded());
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(qelVSThostLookup, LoadsTheFirstEntryWithTheId) {
  // The nameless plug-in is named by its file, so the name tells which entry opened.
  const std::string copy = qelTestMakeTempDir("second") + "/Second.so";
  std::filesystem::copy_file(qelTestPlugin::path("Fuzz"), copy);
  storeList({{"Fuzz", qelTestPlugin::path("Fuzz"), kFuzzID, true}, {"Second", copy, kFuzzID, true}});
  EXPECT_TRUE(host_.loadPlugin(kFuzzID, "Fuzz", nullptr));
  EXPECT_EQ(host_.name(), "Fuzz");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(qelVSThostLookup, MarkerIdsNeverLoad) {
  // A preset naming a marker id must not load a file that crashed its probe or is no plug-in.
  storeList({{"crash_open", qelTestPlugin::path("crash_open"), 0xFFFFFFFFu, false},
             {"no_entry", qelTestPlugin::path("no_entry"), 0xFFFFFFFEu, false}});
  // Both ids are in the list, so the refusal cannot come from a failed search. Neither library may
  // even be opened, since opening crash_open would end the test program.
  for (const uint32_t id : {0xFFFFFFFFu, 0xFFFFFFFEu}) {
    EXPECT_FALSE(host_.loadPlugin(id, "marker", nullptr));
    EXPECT_FALSE(qelTestPlugin::isResident("crash_open"));
    EXPECT_FALSE(qelTestPlugin::isResident("no_entry"));
  }
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[0].text,
            "Could not find VST plug-in marker\nEither it is not installed, or the correct search path is not "
            "specified.");
}

TEST_F(qelVSThostLookup, UnknownIdUnloadsAndSaysSo) {
  storeList({{"Gain", qelTestPlugin::path("gain"), 0x51744700u, true}});
  // A plug-in is loaded first to show that a failed lookup does not leave the old one playing.
  ASSERT_TRUE(host_.loadPlugin(qelTestPlugin::path("midi")));
  // The %s in the name would be replaced or misread if the finished text were used as a format
  // string.
  EXPECT_FALSE(host_.loadPlugin(12345u, "Lost %s plug-in", nullptr));
  EXPECT_FALSE(host_.isLoaded());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  // rfind with position 0 matches only at the start, so this tests the beginning of the text.
  EXPECT_EQ(boxes_.shown[0].text.rfind("Could not find VST plug-in Lost %s plug-in\n", 0), 0u)
      << "the name is shown as written";
  EXPECT_EQ(boxes_.shown[0].style, kQelBoxOkInfo);
}

TEST_F(qelVSThostLookup, EmptyListWithoutParentShowsOneMessage) {
  qelTestLogRecorder log;
  EXPECT_FALSE(host_.loadPlugin(42u, "Gain", nullptr));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text,
            "The VST plug-in Gain could not be found on this system.\nPlease use the scan function to find the "
            "plug-in.");
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "No GUI opened, so the scan functionality will not be called. Sorry..."), 1);
}

// A list file over the 1 MiB bound is left unread: the user hears that the list was too
// large (and where it is), not that the plug-in is missing. At the bound it is read.
TEST_F(qelVSThostLookup, AListOverTheBoundIsSaidToBeTooLarge) {
  struct Row {
    int64_t bytes;
    bool loads;
  };
  for (const Row row : {Row{QEL_MAX_SETTINGS_FILE_BYTES, true}, Row{QEL_MAX_SETTINGS_FILE_BYTES + 1, false}}) {
    SCOPED_TRACE(row.bytes);
    storeList({{"Gain", qelTestPlugin::path("gain"), 0x51744700u, true}});
    const std::string path = qelDataDir() + qelVSTPluginList::kListFile;
    const auto stored = static_cast<int64_t>(std::filesystem::file_size(path));
    // The fixed parts, "pad = " and the line end, take 6 + 2 = 8 bytes, hence the 8 taken off. A
    // stored list of 200 bytes would need 1048576 - 200 - 8 = 1048368 fill characters to land on
    // the bound. Binary mode keeps the line end at two bytes, and the temporary stream is closed
    // at the end of the statement, so the size read next is complete.
    std::ofstream(path, std::ios::binary | std::ios::app)
        << "pad = " << std::string(static_cast<size_t>(row.bytes - stored - 8), 'x') << "\r\n";
    ASSERT_EQ(static_cast<int64_t>(std::filesystem::file_size(path)), row.bytes);
    boxes_.shown.clear();
    // A new host for each row, so that the plug-in loaded in the first cannot affect the second.
    qelVSThost host;
    EXPECT_EQ(host.loadPlugin(0x51744700u, "Gain", nullptr), row.loads);
    if (row.loads) {
      EXPECT_TRUE(boxes_.shown.empty());
      continue;
    }
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "The stored plug-in list\n" + path +
                                        "\nis larger than 1 MiB and was not read, so the VST plug-in Gain could not "
                                        "be looked up in it.\nPlease use the scan function to make a new list.");
    EXPECT_EQ(boxes_.shown[0].style, kQelBoxOkInfo);
  }
}

// A record without a name (an empty name field) is named by its unique id in every box of
// the lookup, never as an empty name between two spaces.
TEST_F(qelVSThostLookup, ARecordWithoutANameIsNamedByItsId) {
  const std::string listFile = qelDataDir() + qelVSTPluginList::kListFile;
  // This file is never created; the list only names it.
  const std::string missing = qelDataDir() + "/gone.so";
  // Each list function puts the stored list into the state its box is about. They work on the same
  // file, so the loop calls each one just before its own lookup and not while the table is built.
  struct Case {
    const char* what;
    std::function<void()> list;
    std::string box;
  };
  const Case cases[] = {
      {"list too large",
       [&] {
         std::ofstream(listFile, std::ios::binary)
             << "pad = " << std::string(static_cast<size_t>(QEL_MAX_SETTINGS_FILE_BYTES), 'x') << "\r\n";
       },
       "The stored plug-in list\n" + listFile +
           "\nis larger than 1 MiB and was not read, so the VST plug-in with the unique id 1366574848 could not be "
           "looked up in it.\nPlease use the scan function to make a new list."},
      {"empty list", [&] { std::filesystem::remove(listFile); },
       "The VST plug-in with the unique id 1366574848 could not be found on this system.\nPlease use the scan "
       "function to find the plug-in."},
      {"not in the list", [] { storeList({{"Midi", qelTestPlugin::path("midi"), 0x51744701u, true}}); },
       "Could not find VST plug-in with the unique id 1366574848\nEither it is not installed, or the correct search "
       "path is not specified."},
      {"file missing", [&] { storeList({{"Gain", missing, 0x51744700u, true}}); },
       "Could not open the VST plug-in with the unique id 1366574848.\n" + qelFile::openErrorText(missing.c_str()) +
           "\n\nThe chain opens without it and keeps its settings."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.list();
    boxes_.shown.clear();
    qelVSThost host;
    // The id is 0x51744700, which the boxes show in decimal as 1366574848.
    EXPECT_FALSE(host.loadPlugin(0x51744700u, "", nullptr));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, c.box);
  }
}

TEST_F(qelVSThostLookup, EmptyListWithParentRunsTheManagerThenLooksUp) {
  bool autoScan = true;
  host_.setAutoScanFlag(&autoScan);
  int runs = 0;
  // Plays the manager: it stores a list while the lookup waits and returns an empty path, meaning
  // nothing was chosen. The plug-in can then only come from the second look at the list.
  qelVSThost::setManagerRunner([&](qelWindowHandle parent, bool* flag) {
    ++runs;
    EXPECT_EQ(parent, kParent);
    EXPECT_EQ(flag, &autoScan);
    storeList({{"Gain", qelTestPlugin::path("gain"), 0x51744700u, true}});
    return std::string();
  });
  EXPECT_TRUE(host_.loadPlugin(0x51744700u, "Gain", kParent));
  // The runner refers to local variables of this test and must not outlive them.
  qelVSThost::setManagerRunner(nullptr);
  EXPECT_EQ(runs, 1);
  // One box appears on this path even though the plug-in loads in the end.
  EXPECT_EQ(boxes_.shown.size(), 1u);
}

TEST_F(qelVSThostLookup, MessagesGoToTheSinkWhenOneIsSet) {
  std::vector<std::string> posted;
  host_.setMessageSink([&](int32_t, const std::string& text) { posted.push_back(text); });
  EXPECT_FALSE(host_.loadPlugin(42u, "Gain", nullptr));
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(qelVSThostLookup, ManagePluginsLoadsTheChoice) {
  qelVSThost::setManagerRunner([](qelWindowHandle, bool*) { return qelTestPlugin::path("gain"); });
  EXPECT_EQ(host_.managePlugins(nullptr, false), qelTestPlugin::path("gain"));
  // With false as the second argument the chosen path is only returned; with true it is loaded as
  // well.
  EXPECT_FALSE(host_.isLoaded());
  EXPECT_EQ(host_.managePlugins(nullptr, true), qelTestPlugin::path("gain"));
  EXPECT_TRUE(host_.isLoaded());
  qelVSThost::setManagerRunner(nullptr);
}

}  // namespace
