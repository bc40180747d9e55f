// A plug-in's own editor runs the plug-in's drawing code in the program: before it opens,
// the chain is written for the next start and the opening note names the plug-in until the
// window has opened. An editor that takes the program down then costs nothing the user
// made, and the next start names the plug-in, marks it, and opens the chain without it.
// Where the chain cannot be written, one box says so and the window shows the simple editor.

#include "engine/qelParamCodes.h"
#include "framework/qelChainChanges.h"
#include "modules/vsthost/qelVSTOpeningNote.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/vsthost.h"
#include "support/qelTestEngine.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestPlugin.h"
#include "support/qelVSTHostRecord.h"
#include "support/qelVSTListFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace {
namespace pc = qelParamCode;

constexpr uint32_t kEditorCrashID = 0x5174470Fu;
constexpr uint32_t kEditorCloseCrashID = 0x51744711u;
const char* const kChainFailure = "/data/live_preset.dat\n(Operation not permitted)";

// What the window saw as it opened.
struct Opened {
  bool own = false;  // it opened the plug-in's own editor
  std::optional<qelVSTOpeningNote::Left> note;
  int writes = 0;    // chain writes before it opened
};

class VSTEditorOpening : public qelVSTListFixture {
 protected:
  void SetUp() override {
    qelVSTListFixture::SetUp();
    // Stand-in window hooks that open as the editor window does: the plug-in's own editor
    // (its rectangle asked, then effEditOpen) where it has one and the host allows it.
    qelVSThost::EditorHooks hooks;
    hooks.open = [this](qelWindowHandle, qelVSTEditorProxy** slot, AEffect* effect, qelVSThost* host) {
      opened = Opened{(effect->flags & effFlagsHasEditor) != 0 && host->mayOpenOwnEditor(),
                      qelVSTOpeningNote::leftBehind(), writes};
      *slot = reinterpret_cast<qelVSTEditorProxy*>(this);
      if (!opened->own) return;
      ERect* rect = nullptr;
      effect->dispatcher(effect, effEditGetRect, 0, 0, &rect, 0.0f);
      effect->dispatcher(effect, effEditOpen, 0, 0, nullptr, 0.0f);
    };
    hooks.destroy = [](qelVSTEditorProxy*) {};
    hooks.resize = [](qelVSTEditorProxy*, int32_t, int32_t) { return false; };
    hooks.reclaimHandlers = [] {};
    qelVSThost::setEditorHooks(hooks);
  }
  void TearDown() override {
    qelVSThost::setEditorHooks({});
    qelVSThost::setChainSaveRunner(nullptr);
    qelVSTListFixture::TearDown();
  }

  std::optional<Opened> opened;
  int writes = 0;
};

enum class Writer { Writes, Fails, Missing };

struct OpeningCase {
  const char* what;
  const char* plugin;
  Writer writer;
  int writes;     // chain writes the opening makes
  bool own;       // the plug-in's own editor opens
  bool noted;     // the note names the plug-in's editor while it opens
};

class VSTEditorOpeningCases : public VSTEditorOpening, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(VSTEditorOpeningCases, TheChainIsWrittenAndThePluginNotedBeforeItsOwnEditorOpens) {
  const OpeningCase& c = GetParam();
  const std::string path = qelTestPlugin::path(c.plugin);
  qelTestPlugin watch(c.plugin);
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(path));
  int32_t writtenAt = -1;
  if (c.writer != Writer::Missing) {
    qelVSThost::setChainSaveRunner([&](std::string& failure) {
      ++writes;
      writtenAt = watch.mark();
      if (c.writer == Writer::Writes) return true;
      failure = kChainFailure;
      return false;
    });
  }
  qelTestMessagePresenter boxes;
  qelTestLogRecorder log;
  const int32_t from = watch.mark();
  ASSERT_TRUE(host.openGUI(nullptr));
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(writes, c.writes);
  EXPECT_EQ(opened->writes, c.writes) << "written before the window opened";
  EXPECT_EQ(opened->own, c.own);
  const std::vector<int32_t> ops = watch.opcodesSince(from);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), effEditOpen), c.own ? 1 : 0);
  if (c.writes > 0) {
    EXPECT_EQ(writtenAt, from) << "before any call into the plug-in's editor";
  }
  ASSERT_EQ(opened->note.has_value(), c.noted);
  if (c.noted) {
    EXPECT_EQ(opened->note->path, path);
    EXPECT_EQ(opened->note->stage, qelVSTOpeningNote::Stage::Editor);
  }
  EXPECT_FALSE(qelVSTOpeningNote::leftBehind().has_value()) << "the note goes once the window has opened";
  if (c.writer == Writer::Fails) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The VST plug-in Qel Test Product shows the simple editor instead of its own: the chain could not be "
              "written first:\n" +
                  std::string(kChainFailure) + "\nso a crash in the plug-in's own editor would lose the chain.");
    EXPECT_EQ(boxes.shown[0].style, kQelBoxOkWarning);
    EXPECT_EQ(log.count(QEL_LOG_ERROR, "the chain could not be written before its own editor opens"), 1);
    EXPECT_TRUE(host.mayOpenOwnEditor()) << "only that opening shows the simple editor";
  } else {
    EXPECT_TRUE(boxes.shown.empty());
  }
  if (c.writer == Writer::Missing) {
    EXPECT_EQ(log.count(QEL_LOG_WARNING, "its own editor; no chain writer is installed"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Openings, VSTEditorOpeningCases,
    ::testing::Values(OpeningCase{"own_editor", "editor", Writer::Writes, 1, true, true},
                      OpeningCase{"own_editor_chain_not_written", "editor", Writer::Fails, 1, false, false},
                      OpeningCase{"own_editor_no_writer", "editor", Writer::Missing, 0, true, true},
                      OpeningCase{"simple_editor", "gain", Writer::Writes, 0, false, false},
                      OpeningCase{"own_editor_on_gtk2", "editor_gtk2", Writer::Writes, 0, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The session's chain as the user left it: the module plays the plug-in whose editor
// crashes, with a level turned since the start.
void buildChain(vsthost<float, 0>& m, uint32_t id = kEditorCrashID) {
  qelVSTHostSettings s{};
  s.iUniqueID = id;
  std::strcpy(s.szPluginName, "Qel Test Product");
  const std::vector<uint8_t> record = qelVSTHostRecord(s);
  ASSERT_EQ(m.setPreset(record.data(), static_cast<int32_t>(record.size()), 10), 1);
  m.prepare();
  ASSERT_TRUE(m.host().isLoaded());
  m.setFloat(pc::kOutputLevel, -9.0f);
}

// Runs body in a child process, its errors unseen; answers its wait status.
int inChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 2);
    body();
    _exit(0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// The next start after an editor ended the program: the plug-in is marked with reason,
// and the chain on disk opens without it and keeps its record (expected).
void expectNextStartLeavesItOut(const std::string& plugin, const char* reason, const std::string& onDisk,
                                const std::vector<uint8_t>& expected, const qelTestMessagePresenter& boxes) {
  ASSERT_TRUE(qelVSThost::recoverInterruptedOpen());
  qelVSTPluginList list(qelDataDir());
  list.readPluginList();
  VSTpluginEntry e;
  ASSERT_TRUE(list.findPluginByPath(qelTestPlugin::path(plugin), e));
  EXPECT_FALSE(e.bEnabled);
  EXPECT_TRUE(e.bOpenCrashed);
  EXPECT_EQ(e.sReason, reason);
  qelTestEngine engine;
  vsthost<float, 0> m(engine);
  ASSERT_EQ(m.setPreset(reinterpret_cast<const uint8_t*>(onDisk.data()), static_cast<int32_t>(onDisk.size()), 10), 1);
  m.prepare();
  EXPECT_FALSE(m.host().isLoaded());
  EXPECT_EQ(m.getPreset(10), expected) << "the chain keeps its record of the plug-in";
  EXPECT_TRUE(boxes.shown.empty()) << "told once the chain has been read";
  // Told while the chain that asked for it plays.
  EXPECT_TRUE(qelVSThost::tellInterruptedOpen());
}

TEST_F(VSTEditorOpening, AnEditorThatEndsTheProgramLosesNothingAndIsNamedAtTheNextStart) {
  storeList({{"Crashing Editor", qelTestPlugin::path("editor_crash"), kEditorCrashID, true}});
  const std::string chainFile = qelDataDir() + "/live_preset.dat";
  const int status = inChild([&] {
    qelTestEngine engine;
    vsthost<float, 0> m(engine);
    buildChain(m);
    // The program's writer writes the chain as the exit does; this one the module's record.
    qelVSThost::setChainSaveRunner([&](std::string&) {
      const std::vector<uint8_t> chain = m.getPreset(10);
      qelTestWriteFile(chainFile, std::string(chain.begin(), chain.end()));
      return true;
    });
    m.host().toggleGUI(nullptr);
  });
  ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the editor ended the child";

  const std::optional<qelVSTOpeningNote::Left> note = qelVSTOpeningNote::leftBehind();
  ASSERT_TRUE(note.has_value()) << "the run left its note";
  EXPECT_EQ(note->path, qelTestPlugin::path("editor_crash"));
  EXPECT_EQ(note->stage, qelVSTOpeningNote::Stage::Editor);
  const std::string onDisk = qelTestReadFile(chainFile);
  const std::string kept = qelTestReadFile(qelVSTOpeningNote::notePath());
  std::vector<uint8_t> expected;
  {
    // The same chain built here (whose load notes and removes a note of its own).
    qelTestEngine engine;
    vsthost<float, 0> m(engine);
    buildChain(m);
    expected = m.getPreset(10);
  }
  EXPECT_EQ(onDisk, std::string(expected.begin(), expected.end())) << "the chain as it was, byte for byte";
  qelTestWriteFile(qelVSTOpeningNote::notePath(), kept);

  // The next start: the plug-in is marked, the chain opens without it and keeps its record.
  qelTestMessagePresenter boxes;
  expectNextStartLeavesItOut("editor_crash", "its editor crashed or stopped responding while it opened", onDisk,
                             expected, boxes);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "The editor of the VST plug-in Crashing Editor ended the program while it opened, the last time the "
            "program ran: it crashed or stopped responding.\n\nIt is now marked as unusable in the plug-in list, "
            "and the chain opens as it was written just before the editor opened, without the plug-in; the chain "
            "keeps its settings.\nTo try it again, choose it in the plug-in manager.");
  EXPECT_EQ(boxes.shown[0].style, kQelBoxOkWarning);
}

// The editor runs the plug-in's code while it closes as well: a close the user asks for
// writes the chain first, with what was edited while the editor was open, and the note names
// the plug-in until the editor has closed. A crash there loses nothing, and the next start
// names the plug-in and marks it.
TEST_F(VSTEditorOpening, AnEditorThatEndsTheProgramWhileItClosesLosesNothingAndIsNamedAtTheNextStart) {
  storeList({{"Closing Crash", qelTestPlugin::path("editor_close_crash"), kEditorCloseCrashID, true}});
  const std::string chainFile = qelDataDir() + "/live_preset.dat";
  const int status = inChild([&] {
    // The window closes as the program's does: effEditClose reaches the plug-in.
    AEffect* shown = nullptr;
    qelVSThost::EditorHooks hooks;
    hooks.open = [&](qelWindowHandle, qelVSTEditorProxy** slot, AEffect* effect, qelVSThost*) {
      shown = effect;
      *slot = reinterpret_cast<qelVSTEditorProxy*>(&shown);
      effect->dispatcher(effect, effEditOpen, 0, 0, nullptr, 0.0f);
    };
    hooks.destroy = [&](qelVSTEditorProxy*) { shown->dispatcher(shown, effEditClose, 0, 0, nullptr, 0.0f); };
    hooks.resize = [](qelVSTEditorProxy*, int32_t, int32_t) { return false; };
    hooks.reclaimHandlers = [] {};
    qelVSThost::setEditorHooks(hooks);
    qelTestEngine engine;
    vsthost<float, 0> m(engine);
    buildChain(m, kEditorCloseCrashID);
    qelVSThost::setChainSaveRunner([&](std::string&) {
      const std::vector<uint8_t> chain = m.getPreset(10);
      qelTestWriteFile(chainFile, std::string(chain.begin(), chain.end()));
      return true;
    });
    m.host().toggleGUI(nullptr);
    // Edited while the editor is open.
    m.setFloat(pc::kOutputLevel, -4.5f);
    m.host().toggleGUI(nullptr);
  });
  ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the editor's closing ended the child";

  const std::optional<qelVSTOpeningNote::Left> note = qelVSTOpeningNote::leftBehind();
  ASSERT_TRUE(note.has_value()) << "the run left its note";
  EXPECT_EQ(note->path, qelTestPlugin::path("editor_close_crash"));
  EXPECT_EQ(note->stage, qelVSTOpeningNote::Stage::EditorClose);
  const std::string onDisk = qelTestReadFile(chainFile);
  const std::string kept = qelTestReadFile(qelVSTOpeningNote::notePath());
  std::vector<uint8_t> expected;
  {
    qelTestEngine engine;
    vsthost<float, 0> m(engine);
    buildChain(m, kEditorCloseCrashID);
    m.setFloat(pc::kOutputLevel, -4.5f);
    expected = m.getPreset(10);
  }
  EXPECT_EQ(onDisk, std::string(expected.begin(), expected.end())) << "the chain with the edit, byte for byte";
  qelTestWriteFile(qelVSTOpeningNote::notePath(), kept);

  qelTestMessagePresenter boxes;
  expectNextStartLeavesItOut("editor_close_crash", "its editor crashed or stopped responding while it closed", onDisk,
                             expected, boxes);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "The editor of the VST plug-in Closing Crash ended the program while it closed, the last time the "
            "program ran: it crashed or stopped responding.\n\nIt is now marked as unusable in the plug-in list, "
            "and the chain opens as it was written just before the editor closed, without the plug-in; the chain "
            "keeps its settings.\nTo try it again, choose it in the plug-in manager.");
}

// Closing the plug-in's own editor: a close the user asks for writes the chain first and
// notes the plug-in while it closes; the program's own closes (a plug-in unloaded, the
// program going) note it without a write, and the simple editor needs neither.
TEST_F(VSTEditorOpening, AClosingOwnEditorIsNotedAndTheAskedCloseWritesTheChainFirst) {
  struct Case {
    const char* what;
    const char* plugin;
    bool asked;
    int writes;  // chain writes the close makes
    bool noted;  // the note names the editor closing while the window goes
  };
  const Case cases[] = {
      {"own editor, asked", "editor", true, 1, true},
      {"own editor, unloaded", "editor", false, 0, true},
      {"simple editor, asked", "gain", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::optional<qelVSTOpeningNote::Left>> noteAtClose;
    int writesAtClose = -1;
    qelVSThost::EditorHooks hooks;
    hooks.open = [](qelWindowHandle, qelVSTEditorProxy** slot, AEffect*, qelVSThost*) {
      *slot = reinterpret_cast<qelVSTEditorProxy*>(slot);
    };
    hooks.destroy = [&](qelVSTEditorProxy*) {
      noteAtClose = qelVSTOpeningNote::leftBehind();
      writesAtClose = writes;
    };
    hooks.resize = [](qelVSTEditorProxy*, int32_t, int32_t) { return false; };
    hooks.reclaimHandlers = [] {};
    qelVSThost::setEditorHooks(hooks);
    qelVSThost host;
    ASSERT_TRUE(host.loadPlugin(qelTestPlugin::path(c.plugin)));
    ASSERT_TRUE(host.openGUI(nullptr));
    writes = 0;
    qelVSThost::setChainSaveRunner([&](std::string&) {
      ++writes;
      return true;
    });
    qelTestMessagePresenter boxes;
    const uint64_t before = qelChainChanges::count();
    if (c.asked) host.toggleGUI(nullptr);
    else host.unloadPlugin();
    EXPECT_FALSE(host.isEditorOpen());
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(writesAtClose, c.writes) << "written before the editor closes";
    ASSERT_TRUE(noteAtClose.has_value());
    ASSERT_EQ(noteAtClose->has_value(), c.noted);
    if (c.noted) {
      EXPECT_EQ((*noteAtClose)->path, qelTestPlugin::path(c.plugin));
      EXPECT_EQ((*noteAtClose)->stage, qelVSTOpeningNote::Stage::EditorClose);
    }
    EXPECT_FALSE(qelVSTOpeningNote::leftBehind().has_value()) << "the note goes once the editor has closed";
    EXPECT_GT(qelChainChanges::count(), before) << "a closed editor is a change to keep";
    EXPECT_TRUE(boxes.shown.empty());
    qelVSThost::setChainSaveRunner(nullptr);
  }
}

// The log tells each write by the step it came before: the opening's line says the chain
// was written before the editor opens, the close's line before it closes.
TEST_F(VSTEditorOpening, TheLogSaysWhichStepTheChainWasWrittenBefore) {
  const std::string path = qelTestPlugin::path("editor");
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(path));
  qelVSThost::setChainSaveRunner([&](std::string&) {
    ++writes;
    return true;
  });
  qelTestMessagePresenter boxes;
  qelTestLogRecorder log;
  ASSERT_TRUE(host.openGUI(nullptr));
  ASSERT_TRUE(opened.has_value() && opened->own);
  host.toggleGUI(nullptr);
  ASSERT_FALSE(host.isEditorOpen());
  EXPECT_EQ(writes, 2);
  std::vector<std::string> written;
  for (const std::string& m : log.messages())
    if (m.find("the chain was written") != std::string::npos) written.push_back(m);
  const std::vector<std::string> expected = {
      path + ": its own editor; the chain was written before it opens",
      path + ": its own editor closes; the chain was written before it closes",
  };
  EXPECT_EQ(written, expected);
}

// Without a chain writer, the close's warning speaks of the close too.
TEST_F(VSTEditorOpening, WithoutAChainWriterTheCloseSaysItClosesAsItIs) {
  const std::string path = qelTestPlugin::path("editor");
  qelVSThost host;
  ASSERT_TRUE(host.loadPlugin(path));
  ASSERT_TRUE(host.openGUI(nullptr));
  qelTestLogRecorder log;
  host.toggleGUI(nullptr);
  ASSERT_FALSE(host.isEditorOpen());
  EXPECT_TRUE(log.hasMessage(path + ": its own editor closes; no chain writer is installed, so it closes as it is",
                             QEL_LOG_WARNING));
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "so it opens as it is"), 0);
}

}  // namespace

namespace {

// The editor key opens and closes the plug-in's own editor without the engine lock, which
// the audio thread takes every block: the chain written before, the window and the
// plug-in's editor calls run while the audio thread goes on processing.
TEST_F(VSTEditorOpening, TheEditorKeyOpensAndClosesTheEditorWithoutTheEngineLock) {
  constexpr uint32_t kEditorID = 0x5174470Au;
  storeList({{"Editor", qelTestPlugin::path("editor"), kEditorID, true}});
  qelTestEngine engine;
  std::vector<std::string> seen;  // each step, with the lock depth it ran at
  qelVSThost::EditorHooks hooks;
  hooks.open = [&](qelWindowHandle, qelVSTEditorProxy** slot, AEffect* effect, qelVSThost*) {
    seen.push_back("open at " + std::to_string(engine.lockDepth));
    *slot = reinterpret_cast<qelVSTEditorProxy*>(slot);
    effect->dispatcher(effect, effEditOpen, 0, 0, nullptr, 0.0f);
  };
  hooks.destroy = [&](qelVSTEditorProxy*) { seen.push_back("close at " + std::to_string(engine.lockDepth)); };
  hooks.resize = [](qelVSTEditorProxy*, int32_t, int32_t) { return false; };
  hooks.reclaimHandlers = [] {};
  qelVSThost::setEditorHooks(hooks);
  vsthost<float, 0> m(engine);
  buildChain(m, kEditorID);
  qelVSThost::setChainSaveRunner([&](std::string&) {
    seen.push_back("write at " + std::to_string(engine.lockDepth));
    return true;
  });
  const uint64_t changes = qelChainChanges::count();
  m.setBool(pc::kPluginEditor, false);
  EXPECT_TRUE(m.host().isEditorOpen());
  // Without a panel the key closes the editor and opens it again.
  m.setBool(pc::kPluginEditor, false);
  EXPECT_TRUE(m.host().isEditorOpen());
  EXPECT_EQ(seen, (std::vector<std::string>{"write at 0", "open at 0", "close at 0", "write at 0", "open at 0"}));
  EXPECT_GT(qelChainChanges::count(), changes) << "the key still counts as a change of the chain";
  // Every other code is set under the lock, as before.
  const int locks = engine.lockCount;
  m.setBool(pc::kModuleOn, true);
  EXPECT_GT(engine.lockCount, locks);
}

}  // namespace
