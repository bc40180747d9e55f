// The chain kept for the next start: written by the exit and, before a plug-in that
// crashed before opens again, by the plug-in host through the hook the program's start-up
// installs. A file that was not read whole at start is kept aside once, before the first
// write, and never replaced by this session's chain afterwards.

#include "app/main/qelLiveChainFile.h"
#include "app/main/qelProgramHooks.h"
#include "framework/qelAppPaths.h"
#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/qelVSThost.h"
#include "qelChainTestEngine.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestNoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LiveChainFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = qelTestMakeTempDir("livechain");
    std::filesystem::create_directories(base + "/data");
    qelSetInstallationDir(base);
    qelSetDataDir("data");
    path = qelDataDir() + "/live_preset.dat";
  }
  void TearDown() override { qelResetAppPaths(); }

  std::string path;
  qelChainTestEngine engine;
  qelChainTestWrapper wrapper{engine};
};

TEST_F(LiveChainFile, AFileNotReadWholeIsKeptAsideOnceBeforeTheFirstWrite) {
  struct Case {
    const char* what;
    const char* atStart;  // null: no file
    bool keptAside;
  };
  const Case cases[] = {
      {"no file", nullptr, false},
      {"read whole", "chain of the last exit", false},
      {"not read whole", "damaged bytes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".unreadable");
    if (c.atStart != nullptr) std::ofstream(path, std::ios::binary) << c.atStart;
    qelLiveChainFile file(wrapper);
    file.restore();
    engine.chain = "chain before the risky plug-in";
    ASSERT_TRUE(file.write());
    EXPECT_EQ(readAll(path), engine.chain);
    engine.chain = "chain at exit";
    ASSERT_TRUE(file.write());
    EXPECT_EQ(readAll(path), "chain at exit");
    EXPECT_EQ(std::filesystem::exists(path + ".unreadable"), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(readAll(path + ".unreadable"), c.atStart) << "the original, not the first write";
    }
  }
}

// Something that is no file in the chain file's place (a pipe, a folder, a device) is
// never waited on or read: the start says so in one box, and the exit tells that the
// session's chain could not be saved rather than writing over it. Once it is gone, the
// chain is saved as ever.
TEST_F(LiveChainFile, NoFileInItsPlaceIsToldAtStartAndAtExitAndNeverReplaced) {
  for (const qelNoFileRow& row : kQelNoFiles) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(qelMakeNoFile(path, row.kind));
    const bool folder = row.kind == qelNoFile::Folder;
    const std::string refusal =
        folder ? "\"" + path + "\" is a folder, not a file."
               : "\"" + path + "\" is not a regular file (a named pipe, a device or a socket).";
    qelTestMessagePresenter boxes;
    qelLiveChainFile file(wrapper);
    {
      qelPipeWatch watch(path);
      file.restore();
      EXPECT_FALSE(watch.waited()) << "the start waited on the pipe";
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The last chain could not be restored:\n" + refusal +
                                       "\n\nIt is left as it is: nothing was read from it, and the chain is not "
                                       "saved there while it is in the file's place.");
    EXPECT_FALSE(std::filesystem::exists(path + ".unreadable"));
    EXPECT_FALSE(file.write());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text,
              "The chain could not be saved for the next start:\n" +
                  std::string(folder ? "Is a directory" : "Not a regular file (a named pipe, a device or a socket)") +
                  "\n(" + path + ")\n\n" +
                  (folder ? "A folder of that name is in its place and holds no saved chain:\n"
                          : "Something other than a file of that name is in its place and holds no saved chain:\n") +
                  "the next start begins with the default chain.");
    EXPECT_TRUE(qelNoFileStays(path, row.kind));
    std::filesystem::remove(path);
    EXPECT_TRUE(file.write());
    EXPECT_EQ(readAll(path), engine.chain);
    std::filesystem::remove(path);
  }
}

// The program's start-up installs the writer the plug-in host calls: the same file the
// exit writes, only for a plug-in the list marks as crashed.
TEST_F(LiveChainFile, TheHostWritesTheChainBeforeAPluginThatCrashedBeforeOpens) {
  qelProgramHooks hooks(wrapper);
  qelVSThost::setBusyIndicator(nullptr);  // no cursor to show in this test
  hooks.liveChain().restore();
  qelVSTPluginList list(qelDataDir());
  list.m_aPlugins = {{"crashy", "/nowhere/crashy.so", qelVSThost::kIdCrashed, false},
                     {"plain", "/nowhere/plain.so", 7u, true}};
  ASSERT_TRUE(list.writePluginList());
  qelVSThost host;
  EXPECT_FALSE(host.loadPlugin("/nowhere/plain.so"));
  EXPECT_FALSE(std::filesystem::exists(path)) << "a plug-in that never crashed: nothing written";
  EXPECT_FALSE(host.loadPlugin("/nowhere/crashy.so"));
  EXPECT_EQ(readAll(path), engine.chain);
}

// Where the chain cannot be written first, the plug-in that crashed before stays closed,
// and one box says why, with the file and the system's reason: the exit's box of a chain
// not saved does not come first.
TEST_F(LiveChainFile, ARefusedPluginIsToldInOneBoxThatSaysWhy) {
  qelProgramHooks hooks(wrapper);
  qelVSThost::setBusyIndicator(nullptr);
  qelTestMessagePresenter boxes;
  std::filesystem::create_directories(path);  // a folder has the chain file's name
  qelVSTPluginList list(qelDataDir());
  list.m_aPlugins = {{"crashy", "/nowhere/crashy.so", qelVSThost::kIdCrashed, false}};
  ASSERT_TRUE(list.writePluginList());
  qelVSThost host;
  EXPECT_FALSE(host.loadPlugin("/nowhere/crashy.so"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "The VST plug-in crashy was not opened: it crashed before, and the chain could not "
                                 "be written first:\n" +
                                     path + "\n(Is a directory)\nso a crash now would lose the chain.");
  EXPECT_EQ(boxes.shown[0].style, kQelBoxOkError);
  // The exit still says in its own box that the chain was not saved.
  EXPECT_FALSE(hooks.liveChain().write());
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text.rfind("The chain could not be saved for the next start:", 0), 0u);
}

}  // namespace
