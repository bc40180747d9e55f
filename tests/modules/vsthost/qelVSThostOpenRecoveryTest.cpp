// A plug-in that takes the program down while it opens: the note the load leaves behind,
// the next start marking the plug-in in the list with one box, the chain opening without
// it (its record kept), and the mark going once the plug-in opens after all.

#include "modules/vsthost/qelVSTOpeningNote.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/qelVSThost.h"
#include "modules/vsthost/vsthost.h"
#include "support/qelTestEngine.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestNoFile.h"
#include "support/qelTestPlugin.h"
#include "support/qelVSTHostRecord.h"
#include "support/qelVSTListFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr uint32_t kGainID = 0x51744700u;
constexpr uint32_t kCrashOpenID = 0x51744702u;
constexpr uint32_t kHangID = 0x51744707u;
const char* const kBox =
    "The VST plug-in %s crashed or stopped responding while it opened, the last time the program ran.\n\n"
    "It is now marked as unusable in the plug-in list, and the chain opens without it; the chain keeps its "
    "settings.\nTo try it again, choose it in the plug-in manager.";
const char* const kNotInChainBox =
    "The VST plug-in %s crashed or stopped responding while it opened, the last time the program ran.\n\n"
    "It is now marked as unusable in the plug-in list. The chain that opens did not hold it: it opens as the "
    "program last wrote it, without the changes made after that.\nTo try it again, choose it in the plug-in "
    "manager.";
// A plug-in marked as crashed opens only once the chain has been written.
const char* const kWrittenFirstBox =
    "The VST plug-in %s crashed or stopped responding while it opened, the last time the program ran.\n\n"
    "It is now marked as unusable in the plug-in list. The chain that opens did not hold it: it opens as it was "
    "written just before the plug-in opened.\nTo try it again, choose it in the plug-in manager.";

// The plug-in's own editor ended the run: the chain had been written just before it opened.
const char* const kEditorBox =
    "The editor of the VST plug-in %s ended the program while it opened, the last time the program ran: it "
    "crashed or stopped responding.\n\nIt is now marked as unusable in the plug-in list, and the chain opens as it "
    "was written just before the editor opened, without the plug-in; the chain keeps its settings.\nTo try it "
    "again, choose it in the plug-in manager.";
const char* const kEditorNotInChainBox =
    "The editor of the VST plug-in %s ended the program while it opened, the last time the program ran: it "
    "crashed or stopped responding.\n\nIt is now marked as unusable in the plug-in list. The chain that opens did "
    "not hold it.\nTo try it again, choose it in the plug-in manager.";

// The box of the start, once the chain it opened with has been read: whether that chain
// held the plug-in, whether the plug-in was marked as crashed before it opened, and
// whether it was its editor that opened decide what it says.
std::string boxFor(const std::string& name, bool inChain = true, bool writtenFirst = false, bool editor = false) {
  std::string text = editor ? (inChain ? kEditorBox : kEditorNotInChainBox)
                     : inChain ? kBox
                     : writtenFirst ? kWrittenFirstBox
                                    : kNotInChainBox;
  text.replace(text.find("%s"), 2, name);
  return text;
}

// The note an opening leaves: the path, and after a NUL byte the editor's mark.
std::string noteFor(const std::string& path, bool editor) {
  return editor ? path + std::string("\0editor", 7) : path;
}

// A chain's record of a module that names the plug-in.
std::vector<uint8_t> recordNaming(uint32_t id, const char* name) {
  qelVSTHostSettings s{};
  s.iUniqueID = id;
  std::strncpy(s.szPluginName, name, sizeof s.szPluginName - 1);
  s.iDataSize = 5;
  std::memcpy(s.data, "state", 5);
  s.fOutputLevel = -6.0f;
  return qelVSTHostRecord(s);
}

class VSTOpenRecovery : public qelVSTListFixture {
 protected:
  void SetUp() override {
    qelVSTListFixture::SetUp();
    storeList({{"Gain", qelTestPlugin::path("gain"), kGainID, true},
               {"Crashy", qelTestPlugin::path("crash_open"), kCrashOpenID, true},
               {"Stuck", qelTestPlugin::path("hang"), kHangID, true}});
  }

  // Loads the plug-in in a child process, as a start of the program would: the child
  // dies inside the plug-in, or hangs there and is ended as a user ends it.
  static void loadInChild(const std::string& plugin, bool hangs) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) dup2(quiet, 2);
      qelVSThost host;
      host.loadPlugin(qelTestPlugin::path(plugin));
      _exit(0);
    }
    if (hangs) {
      for (int i = 0; i < 4000 && !qelVSTOpeningNote::leftBehind(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << plugin << " ended the child";
  }

  static VSTpluginEntry listed(const std::string& plugin) {
    qelVSTPluginList list(qelDataDir());
    list.readPluginList();
    VSTpluginEntry e;
    EXPECT_TRUE(list.findPluginByPath(qelTestPlugin::path(plugin), e)) << plugin;
    return e;
  }

  qelTestEngine engine_;
};

// An ordinary load notes the plug-in while it opens and leaves no note, loaded or not.
TEST_F(VSTOpenRecovery, LoadLeavesNoNoteBehind) {
  qelVSThost host;
  for (const char* plugin : {"gain", "no_entry", "many_ports", "missing"}) {
    host.loadPlugin(qelTestPlugin::path(plugin));
    EXPECT_FALSE(qelVSTOpeningNote::leftBehind().has_value()) << plugin;
  }
  EXPECT_TRUE(host.loadPlugin(qelTestPlugin::path("gain")));
  EXPECT_FALSE(qelVSThost::recoverInterruptedOpen()) << "nothing to recover after a clean run";
}

struct CrashCase {
  const char* plugin;
  uint32_t id;
  const char* name;
  bool hangs;
};

class VSTOpenRecoveryCrash : public VSTOpenRecovery, public ::testing::WithParamInterface<CrashCase> {};

// The run that crashed (or hung) in the plug-in leaves the note; the next start marks the
// plug-in with its reason, says so once, and the chain then opens without it, its record
// kept, and without a second box.
TEST_P(VSTOpenRecoveryCrash, NextStartSurvivesAndSaysSoOnce) {
  const CrashCase& c = GetParam();
  loadInChild(c.plugin, c.hangs);
  const std::optional<qelVSTOpeningNote::Left> note = qelVSTOpeningNote::leftBehind();
  ASSERT_TRUE(note.has_value()) << "the crashed run left its note";
  EXPECT_EQ(note->path, qelTestPlugin::path(c.plugin));
  EXPECT_EQ(note->stage, qelVSTOpeningNote::Stage::Load);

  qelTestMessagePresenter boxes;
  qelTestLogRecorder log;
  EXPECT_TRUE(qelVSThost::recoverInterruptedOpen());
  EXPECT_TRUE(boxes.shown.empty()) << "told once the chain has been read";
  EXPECT_FALSE(qelVSTOpeningNote::leftBehind().has_value()) << "the note is gone";
  const VSTpluginEntry e = listed(c.plugin);
  EXPECT_FALSE(e.bEnabled);
  EXPECT_TRUE(e.bOpenCrashed);
  EXPECT_EQ(e.sReason, "it crashed or stopped responding while it opened");
  EXPECT_EQ(e.iID, c.id) << "the id stays, so the chain's record still finds it";
  EXPECT_TRUE(listed("gain").bEnabled) << "the others are untouched";
  EXPECT_FALSE(qelVSThost::recoverInterruptedOpen()) << "once";

  // The chain names it: it opens without it (this test would die if it were loaded).
  const std::vector<uint8_t> record = recordNaming(c.id, c.name);
  vsthost<float, 0> m(engine_);
  ASSERT_EQ(m.setPreset(record.data(), static_cast<int32_t>(record.size()), 10), 1);
  m.prepare();
  EXPECT_FALSE(m.host().isLoaded());
  EXPECT_FALSE(qelTestPlugin::isResident(c.plugin));
  EXPECT_TRUE(qelVSThost::tellInterruptedOpen());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, boxFor(c.name));
  EXPECT_EQ(boxes.shown[0].style, kQelBoxOkWarning);
  EXPECT_FALSE(qelVSThost::tellInterruptedOpen()) << "once";
  m.unprepare();
  m.prepare();
  EXPECT_TRUE(engine_.shown.empty()) << "no second box";
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "not loaded until it is chosen again"), 2);
  EXPECT_EQ(m.getPreset(10), record) << "the chain keeps its record of it";
}

INSTANTIATE_TEST_SUITE_P(Plugins, VSTOpenRecoveryCrash,
                         ::testing::Values(CrashCase{"crash_open", kCrashOpenID, "Crashy", false},
                                           CrashCase{"hang", kHangID, "Stuck", true}));

// A note left behind for a plug-in that opens after all (chosen again in the manager):
// the load clears the mark, and chains load it again.
TEST_F(VSTOpenRecovery, PluginThatOpensAgainLosesItsMark) {
  qelTestWriteFile(qelVSTOpeningNote::notePath(), qelTestPlugin::path("gain"));
  qelTestMessagePresenter boxes;
  ASSERT_TRUE(qelVSThost::recoverInterruptedOpen());
  ASSERT_TRUE(listed("gain").bOpenCrashed);
  const std::vector<uint8_t> record = recordNaming(kGainID, "Qel Test Product");
  {
    // The box is told while the chain that asked for it plays.
    vsthost<float, 0> m(engine_);
    m.setPreset(record.data(), static_cast<int32_t>(record.size()), 10);
    m.prepare();
    EXPECT_FALSE(m.host().isLoaded()) << "marked: not loaded by a chain";
    ASSERT_TRUE(qelVSThost::tellInterruptedOpen());
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, boxFor("Gain"));
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path("gain"))) << "the manager's choice loads it";
  host.unloadPlugin();
  const VSTpluginEntry e = listed("gain");
  EXPECT_TRUE(e.bEnabled);
  EXPECT_FALSE(e.bOpenCrashed);
  EXPECT_EQ(e.sReason, "");
  vsthost<float, 0> m(engine_);
  m.setPreset(record.data(), static_cast<int32_t>(record.size()), 10);
  m.prepare();
  EXPECT_TRUE(m.host().isLoaded());
  EXPECT_EQ(m.host().getUniqueID(), kGainID);
}

// A note that names no listed plug-in (a file the list does not hold, bytes that name no
// file at all, nothing) marks nothing and is told by no box, for there is nothing true to
// tell: it goes, with one line in the log; the list stays as it was.
TEST_F(VSTOpenRecovery, ANoteThatNamesNoListedPluginIsSetAsideWithALogLine) {
  struct Case {
    const char* what;
    std::string note;
    std::string logged;
  };
  const std::string gainWithBreak = qelTestPlugin::path("gain") + "\n";
  std::string breakLogged = std::to_string(gainWithBreak.size());
  breakLogged.insert(0, 1, '(');
  breakLogged += " bytes that are no file name)";
  const Case cases[] = {
      {"a file the list does not hold", "/somewhere/Lost Fuzz.so", "(\"/somewhere/Lost Fuzz.so\")"},
      {"damaged bytes", std::string("\x7f" "ELF\x02\x01\x01\0\xff\xfe", 10), "(10 bytes that are no file name)"},
      {"a listed path with a line break", gainWithBreak, breakLogged},
      {"a listed path with another mark after a NUL", qelTestPlugin::path("gain") + std::string("\0later", 6),
       "(" + std::to_string(qelTestPlugin::path("gain").size() + 6) + " bytes that are no file name)"},
      {"the editor's mark after a file the list does not hold", noteFor("/somewhere/Lost Fuzz.so", true),
       "(\"/somewhere/Lost Fuzz.so\")"},
      {"the editor's mark alone", noteFor("", true), "(7 bytes that are no file name)"},
      {"an empty note", "", "(it is empty or larger than any path)"},
      {"an oversized note", std::string(70 * 1024, 'a'), "(it is empty or larger than any path)"},
  };
  const std::string listBefore = qelTestReadFile(qelDataDir() + "/vst_plugins.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qelTestMessagePresenter boxes;
    qelTestLogRecorder log;
    qelTestWriteFile(qelVSTOpeningNote::notePath(), c.note);
    EXPECT_FALSE(qelVSThost::recoverInterruptedOpen());
    EXPECT_FALSE(qelVSTOpeningNote::leftBehind().has_value()) << "the note is gone";
    EXPECT_FALSE(qelVSThost::tellInterruptedOpen());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    EXPECT_EQ(log.count(QEL_LOG_WARNING,
                        qelHtmlEscape("The plug-in opening note left behind names no listed plug-in " + c.logged +
                                      "; it is set aside")),
              1);
    EXPECT_EQ(log.count(QEL_LOG_ERROR, "The last run ended while it opened"), 0) << "no plug-in was being opened";
    EXPECT_EQ(qelTestReadFile(qelDataDir() + "/vst_plugins.ini"), listBefore) << "nothing is marked";
  }
}

// The start's box says what is true of the chain it opened with: a chain that names the
// plug-in opens without it and keeps its record; one that names another plug-in, or no
// plug-in at all (the plug-in was chosen in the manager and crashed there), opens as the
// program last wrote it: just before the plug-in opened when it was marked as crashed.
TEST_F(VSTOpenRecovery, TheStartsBoxSaysWhetherTheChainHeldThePlugin) {
  struct Case {
    const char* what;
    uint32_t chainNames;  // 0: no plug-in host in the chain
    bool inChain;
    bool markedBefore;  // the list marked it as crashed when it was chosen
    bool editor = false;  // its own editor was opening
  };
  const Case cases[] = {
      {"the chain names it", kCrashOpenID, true, false},
      {"the chain names another plug-in", kGainID, false, false},
      {"no plug-in host in the chain", 0u, false, false},
      {"chosen again after a crash, the chain written first", kGainID, false, true},
      {"marked, and the chain names it", kCrashOpenID, true, true},
      {"its editor, and the chain names it", kCrashOpenID, true, false, true},
      {"its editor, and the chain names another plug-in", kGainID, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VSTpluginEntry crashy{"Crashy", qelTestPlugin::path("crash_open"), kCrashOpenID, true};
    crashy.bOpenCrashed = c.markedBefore;
    storeList({{"Gain", qelTestPlugin::path("gain"), kGainID, true}, crashy});
    qelTestWriteFile(qelVSTOpeningNote::notePath(), noteFor(qelTestPlugin::path("crash_open"), c.editor));
    qelTestMessagePresenter boxes;
    ASSERT_TRUE(qelVSThost::recoverInterruptedOpen());
    qelVSTPluginList list(qelDataDir());
    list.readPluginList();
    VSTpluginEntry e;
    ASSERT_TRUE(list.findPluginByPath(qelTestPlugin::path("crash_open"), e));
    EXPECT_TRUE(e.bOpenCrashed);
    EXPECT_EQ(e.sReason, c.editor ? qelVSTPluginList::kEditorCrashedReason : qelVSTPluginList::kOpenCrashedReason);
    // The chain the start read plays while the box is told.
    std::unique_ptr<vsthost<float, 0>> m;
    if (c.chainNames != 0) {
      const std::vector<uint8_t> record = recordNaming(c.chainNames, c.chainNames == kGainID ? "Gain" : "Crashy");
      m = std::make_unique<vsthost<float, 0>>(engine_);
      ASSERT_EQ(m->setPreset(record.data(), static_cast<int32_t>(record.size()), 10), 1);
      m->prepare();
      EXPECT_EQ(m->host().isLoaded(), !c.inChain);
    }
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_TRUE(qelVSThost::tellInterruptedOpen());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, boxFor("Crashy", c.inChain, c.markedBefore, c.editor));
    EXPECT_EQ(boxes.shown[0].style, kQelBoxOkWarning);
  }
}

// Something that is no file in the place of the opening note or of the plug-in list (a
// pipe, a folder, a device) is never waited on or read: the start finds no note to act
// on (or no listed plug-in to mark), shows no box, and leaves the thing where it is.
TEST_F(VSTOpenRecovery, NoFileInTheNotesOrTheListsPlaceIsPassedOver) {
  for (const char* name : {qelVSTOpeningNote::kFile, qelVSTPluginList::kListFile}) {
    for (const qelNoFileRow& row : kQelNoFiles) {
      SCOPED_TRACE(std::string(name) + ", " + row.name);
      const std::string path = qelDataDir() + name;
      const bool list = std::string(name) == qelVSTPluginList::kListFile;
      if (list) qelTestWriteFile(qelVSTOpeningNote::notePath(), qelTestPlugin::path("crash_open"));
      ASSERT_TRUE(qelMakeNoFile(path, row.kind));
      qelTestMessagePresenter boxes;
      qelTestLogRecorder log;
      {
        qelPipeWatch watch(path);
        EXPECT_FALSE(qelVSThost::recoverInterruptedOpen());
        EXPECT_FALSE(qelVSThost::tellInterruptedOpen());
        EXPECT_FALSE(watch.waited()) << "the start waited on the pipe";
      }
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_EQ(log.count(QEL_LOG_WARNING, "It is passed over."), 1);
      EXPECT_TRUE(qelNoFileStays(path, row.kind));
      std::filesystem::remove(path);
      if (list) storeList({{"Crashy", qelTestPlugin::path("crash_open"), kCrashOpenID, true}});
    }
  }
}

// A plug-in library whose name is a pipe is never handed to the loader, which would wait
// on it for ever: the probe says why, and opening it fails at once.
TEST_F(VSTOpenRecovery, APluginThatIsAPipeIsNeverLoaded) {
  const std::string path = qelDataDir() + "/piped.so";
  ASSERT_TRUE(qelMakeNoFile(path, qelNoFile::Pipe));
  qelTestMessagePresenter boxes;
  qelPipeWatch watch(path);
  uint32_t id = 0;
  std::string name;
  std::string reason;
  EXPECT_FALSE(qelVSThost::queryFileTry(path, id, name, &reason));
  EXPECT_EQ(reason, "not a loadable library: it is not a regular file (a named pipe, a device or a socket)");
  qelVSThost host;
  EXPECT_FALSE(host.loadPlugin(path));
  EXPECT_FALSE(watch.waited()) << "the loader waited on the pipe";
  EXPECT_TRUE(qelNoFileStays(path, qelNoFile::Pipe));
}

}  // namespace
