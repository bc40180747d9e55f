#include "modules/vsthost/qelVSTPluginList.h"
#include "modules/vsthost/qelVSThost.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestPlugin.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A search folder: two libraries, a hidden one, one in upper case in a subfolder, a text
// file, and a symbolic link to a folder outside (not followed).
class qelVSTPluginScan : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ + "/sub");
    fs::create_directories(outside_);
    fs::copy_file(qelTestPlugin::path("gain"), root_ + "/gain.so");
    fs::copy_file(qelTestPlugin::path("crash_open"), root_ + "/crash_open.so");
    qelTestWriteFile(root_ + "/.hidden.so", "not a library");
    qelTestWriteFile(root_ + "/sub/TEXT.SO", "not a library");
    qelTestWriteFile(root_ + "/notes.txt", "no");
    qelTestWriteFile(outside_ + "/elsewhere.so", "not a library");
    fs::create_directory_symlink(outside_, root_ + "/linked");
    list_.m_aPaths = {root_};
  }

  // Records what it is asked and answers from the file name.
  qelVSTPluginList::Probe recorder() {
    return [this](const std::string& path, uint32_t& id, std::string& name, std::string&) {
      probed_.push_back(path);
      name = qelVSThost::baseName(path);
      id = name == "gain" ? 42u : qelVSThost::kIdNoPlugin;
      return name == "gain";
    };
  }

  std::string dir_ = qelTestMakeTempDir("vstscan");
  std::string root_ = dir_ + "/plugins";
  std::string outside_ = dir_ + "/outside";
  qelVSTPluginList list_{dir_};
  std::vector<std::string> probed_;
};

TEST_F(qelVSTPluginScan, ListsSoFilesInAnyCaseHiddenAndNestedButNoLinkedFolders) {
  EXPECT_EQ(sorted(qelVSTPluginList::listLibraries({root_})),
            sorted({root_ + "/gain.so", root_ + "/crash_open.so", root_ + "/.hidden.so", root_ + "/sub/TEXT.SO"}));
  EXPECT_TRUE(qelVSTPluginList::listLibraries({dir_ + "/missing"}).empty());
}

// Search folders that hold one another (a folder inside another, one listed twice with a
// trailing slash, a link to another): each file once, under the path it was first found by.
TEST_F(qelVSTPluginScan, NestedAndRepeatedFoldersListEachFileOnce) {
  const std::vector<std::string> found =
      qelVSTPluginList::listLibraries({root_ + "/sub", root_, root_ + "/", outside_, root_ + "/linked"});
  EXPECT_EQ(sorted(found), sorted({root_ + "/sub/TEXT.SO", root_ + "/gain.so", root_ + "/crash_open.so",
                                   root_ + "/.hidden.so", outside_ + "/elsewhere.so"}));
}

TEST_F(qelVSTPluginScan, ProbesNewFilesOnceAndSkipsAnUnchangedSet) {
  EXPECT_TRUE(list_.scanForPlugins(recorder()));
  EXPECT_EQ(probed_.size(), 4u);
  ASSERT_EQ(list_.m_aPlugins.size(), 4u);
  EXPECT_EQ(list_.m_iCRC, qelVSTPluginList::checksum(qelVSTPluginList::listLibraries({root_})));
  const std::string written = readAll(list_.listFilePath());
  EXPECT_NE(written.find("gain.so"), std::string::npos);

  EXPECT_FALSE(list_.scanForPlugins(recorder())) << "same file set";
  EXPECT_EQ(probed_.size(), 4u);
  EXPECT_EQ(readAll(list_.listFilePath()), written);

  // A new file is probed; the known ones are copied with their marks.
  list_.m_aPlugins[0].bEnabled = !list_.m_aPlugins[0].bEnabled;
  const VSTpluginEntry marked = list_.m_aPlugins[0];
  fs::copy_file(qelTestPlugin::path("midi"), root_ + "/sub/midi.so");
  EXPECT_TRUE(list_.scanForPlugins(recorder()));
  EXPECT_EQ(probed_.size(), 5u);
  EXPECT_EQ(probed_.back(), root_ + "/sub/midi.so");
  VSTpluginEntry again;
  ASSERT_TRUE(list_.findPluginByPath(marked.sPath, again));
  EXPECT_EQ(again.bEnabled, marked.bEnabled);
}

TEST_F(qelVSTPluginScan, ForgettingTheListProbesEverythingAgain) {
  list_.scanForPlugins(recorder());
  list_.forgetPluginList();
  EXPECT_TRUE(list_.scanForPlugins(recorder()));
  EXPECT_EQ(probed_.size(), 8u);
}

TEST_F(qelVSTPluginScan, NoFoldersEmptyAStoredList) {
  list_.scanForPlugins(recorder());
  list_.m_aPaths.clear();
  EXPECT_TRUE(list_.scanForPlugins(recorder()));
  EXPECT_TRUE(list_.m_aPlugins.empty());
  EXPECT_EQ(readAll(list_.listFilePath()), "CRC = 0\r\nVersion = 2\r\n");
}

// A search folder inside another: its files are probed and listed once.
TEST_F(qelVSTPluginScan, NestedSearchFolderListsItsFilesOnce) {
  list_.m_aPaths = {root_, root_ + "/sub"};
  EXPECT_TRUE(list_.scanForPlugins(recorder()));
  EXPECT_EQ(std::count_if(list_.m_aPlugins.begin(), list_.m_aPlugins.end(),
                          [&](const VSTpluginEntry& e) { return e.sPath == root_ + "/sub/TEXT.SO"; }),
            1);
  EXPECT_EQ(sorted(probed_), sorted({root_ + "/sub/TEXT.SO", root_ + "/gain.so", root_ + "/crash_open.so",
                                     root_ + "/.hidden.so"}));
  EXPECT_EQ(list_.m_aPlugins.size(), 4u);
}

TEST_F(qelVSTPluginScan, GuardedProbeMarksTheCrashAndGoesOn) {
  EXPECT_TRUE(list_.scanForPlugins(
      [](const std::string& path, uint32_t& id, std::string& name, std::string&) {
        return qelVSThost::queryFile(path, id, name);
      }));
  VSTpluginEntry e;
  ASSERT_TRUE(list_.findPluginByPath(root_ + "/crash_open.so", e));
  EXPECT_EQ(e.iID, 0xFFFFFFFFu);
  EXPECT_EQ(e.sName, "crash_open");
  EXPECT_FALSE(e.bEnabled);
  ASSERT_TRUE(list_.findPluginByPath(root_ + "/gain.so", e));
  EXPECT_EQ(e.iID, 0x51744700u);
  EXPECT_TRUE(e.bEnabled);
  ASSERT_TRUE(list_.findPluginByPath(root_ + "/.hidden.so", e));
  EXPECT_EQ(e.iID, 0xFFFFFFFEu);
}

// A plug-in with more ports than the host takes is listed as unusable with the reason,
// which the list file keeps; entries without a reason write no such line.
TEST_F(qelVSTPluginScan, PluginWithTooManyPortsIsListedUnusableWithTheReason) {
  fs::copy_file(qelTestPlugin::path("many_ports"), root_ + "/many_ports.so");
  EXPECT_TRUE(list_.scanForPlugins([](const std::string& path, uint32_t& id, std::string& name, std::string& reason) {
    return qelVSThost::queryFile(path, id, name, qelVSThost::kProbeTimeoutMs, &reason);
  }));
  const std::string why = "2 inputs and 98 outputs; this host takes at most 64 of each";
  VSTpluginEntry e;
  ASSERT_TRUE(list_.findPluginByPath(root_ + "/many_ports.so", e));
  EXPECT_FALSE(e.bEnabled);
  EXPECT_EQ(e.iID, 0x5174470Bu);
  EXPECT_EQ(e.sName, "Qel Test Product");
  EXPECT_EQ(e.sReason, why);
  ASSERT_TRUE(list_.findPluginByPath(root_ + "/crash_open.so", e));
  EXPECT_EQ(e.sReason, "") << "a crash has no reason line";

  const std::string written = readAll(list_.listFilePath());
  size_t reasons = 0;
  for (size_t at = written.find("_reason = "); at != std::string::npos; at = written.find("_reason = ", at + 1)) ++reasons;
  EXPECT_EQ(reasons, 3u) << "the refused plug-in and the two text files";
  EXPECT_NE(written.find("_reason = " + why + "\r\n"), std::string::npos);

  qelVSTPluginList reread(dir_);
  reread.readPluginList();
  ASSERT_TRUE(reread.findPluginByPath(root_ + "/many_ports.so", e));
  EXPECT_EQ(e.sReason, why);
  EXPECT_FALSE(e.bEnabled);
  ASSERT_TRUE(reread.findPluginByPath(root_ + "/gain.so", e));
  EXPECT_EQ(e.sReason, "");
  EXPECT_TRUE(e.bEnabled);
}

// Files that are no plug-in keep the probe's reason, in the list file after the four
// lines every reader knows, so the manager can say why they are not offered.
TEST_F(qelVSTPluginScan, FilesThatAreNoPluginKeepTheirReason) {
  fs::copy_file(qelTestPlugin::path("ladspa"), root_ + "/ladspa.so");
  fs::copy_file(qelTestPlugin::path("lv2"), root_ + "/lv2.so");
  fs::copy_file(qelTestPlugin::path("no_entry"), root_ + "/no_entry.so");
  qelTestWriteFile(root_ + "/empty.so", "");
  qelTestWriteFile(root_ + "/readme.so", std::string(200, 'x') + "\nNot a library, but as long as an ELF header.\n");
  EXPECT_TRUE(list_.scanForPlugins([](const std::string& path, uint32_t& id, std::string& name, std::string& reason) {
    return qelVSThost::queryFile(path, id, name, qelVSThost::kProbeTimeoutMs, &reason);
  }));
  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"/ladspa.so", "a LADSPA plug-in, not a VST 2 one"},
      {"/lv2.so", "an LV2 plug-in, not a VST 2 one"},
      {"/no_entry.so", "a library without a VST 2 entry (VSTPluginMain or main)"},
      {"/empty.so", "not a loadable library: file too short"},
      {"/readme.so", "not a loadable library: invalid ELF header"},
      {"/.hidden.so", "not a loadable library: file too short"},
      {"/sub/TEXT.SO", "not a loadable library: file too short"},
  };
  qelVSTPluginList reread(dir_);
  reread.readPluginList();
  const std::string written = readAll(list_.listFilePath());
  for (const Case& c : cases) {
    for (const qelVSTPluginList* list : {&list_, &reread}) {
      VSTpluginEntry e;
      ASSERT_TRUE(list->findPluginByPath(root_ + c.file, e)) << c.file;
      EXPECT_EQ(e.iID, 0xFFFFFFFEu) << c.file;
      EXPECT_FALSE(e.bEnabled) << c.file;
      EXPECT_EQ(e.sName, "") << c.file;
      EXPECT_EQ(e.sReason, c.reason) << c.file;
    }
    const size_t at = written.find("_path = " + root_ + c.file + "\r\n");
    ASSERT_NE(at, std::string::npos) << c.file;
    const std::string index = written.substr(written.rfind("\n", at) + 1, at - written.rfind("\n", at) - 1);
    EXPECT_NE(written.find(index + "_id = 4294967294\r\n" + index + "_name = \r\n" + index + "_path = " + root_ +
                           c.file + "\r\n" + index + "_enabled = no\r\n" + index + "_reason = " + c.reason + "\r\n"),
              std::string::npos)
        << c.file;
  }
}

// A listed file that is no longer the file that was probed (an installer renamed a new
// one over it, it was rewritten in place, or only its time changed) is probed again at the
// next scan, and its row shows what it holds now; the others are not probed again. The
// list file keeps what each file was, so a list read back skips unchanged files too.
TEST_F(qelVSTPluginScan, AListedFileThatChangedIsProbedAgain) {
  int32_t answer = 0;
  const qelVSTPluginList::Probe numbered = [&](const std::string& path, uint32_t& id, std::string& name,
                                               std::string&) {
    probed_.push_back(path);
    id = static_cast<uint32_t>(1000 + ++answer);
    name = "answer " + std::to_string(answer);
    return true;
  };
  const std::string file = root_ + "/gain.so";
  struct Case {
    const char* what;
    void (*change)(const std::string& file);
  };
  const Case cases[] = {
      {"renamed over",
       [](const std::string& f) {
         fs::copy_file(qelTestPlugin::path("midi"), f + ".new");
         fs::rename(f + ".new", f);
       }},
      {"rewritten in place", [](const std::string& f) { qelTestWriteFile(f, "another library"); }},
      {"time only",
       [](const std::string& f) { fs::last_write_time(f, fs::last_write_time(f) - std::chrono::hours(1)); }},
  };
  ASSERT_TRUE(list_.scanForPlugins(numbered));
  ASSERT_EQ(probed_.size(), 4u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qelVSTPluginList reread(dir_);
    reread.readPluginList();
    reread.m_aPaths = list_.m_aPaths;
    EXPECT_FALSE(reread.scanForPlugins(numbered)) << "nothing changed";
    EXPECT_EQ(probed_.size(), 4u);
    // A mark the program set for the file that was there goes with that file.
    std::string name;
    ASSERT_TRUE(reread.markOpenCrashed(file, name));
    c.change(file);
    EXPECT_TRUE(reread.scanForPlugins(numbered));
    ASSERT_EQ(probed_.size(), 5u);
    EXPECT_EQ(probed_.back(), file);
    VSTpluginEntry e;
    ASSERT_TRUE(reread.findPluginByPath(file, e));
    EXPECT_EQ(e.iID, static_cast<uint32_t>(1000 + answer));
    EXPECT_EQ(e.sName, "answer " + std::to_string(answer));
    EXPECT_TRUE(e.bEnabled);
    EXPECT_FALSE(e.bOpenCrashed);
    EXPECT_EQ(e.sFileFacts, qelVSTPluginList::fileFacts(file));
    list_.readPluginList();
    ASSERT_TRUE(list_.findPluginByPath(file, e));
    EXPECT_EQ(e.iID, static_cast<uint32_t>(1000 + answer)) << "the list file holds the new row";
    probed_.pop_back();
  }
}

// A list written before the file facts were kept: each of its files is probed once at the
// next scan, which records them; a row the probe confirms is no change to the user, and a
// mark for a plug-in that took the program down while it opened stays, since whether that
// was this file is not known. Facts that cannot be read are facts that differ.
TEST_F(qelVSTPluginScan, AListWithoutFileFactsIsProbedOnce) {
  const std::vector<std::string> paths = qelVSTPluginList::listLibraries({root_});
  std::string text;
  bool garbled = false;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string n = std::to_string(i);
    const bool gain = qelVSThost::baseName(paths[i]) == "gain";
    text += n + "_id = " + (gain ? "42" : "4294967294") + "\r\n" + n + "_name = " + qelVSThost::baseName(paths[i]) +
            "\r\n" + n + "_path = " + paths[i] + "\r\n" + n + "_enabled = no\r\n";
    if (gain)
      text += n + "_reason = " + qelVSTPluginList::kOpenCrashedReason + "\r\n" + n + "_open_crashed = yes\r\n";
    else if (!garbled)
      text += n + "_file = not what a file is\r\n";
    garbled = garbled || !gain;
  }
  text += "CRC = " + std::to_string(qelVSTPluginList::checksum(paths)) + "\r\nVersion = 2\r\n";
  qelTestWriteFile(list_.listFilePath(), text);
  list_.readPluginList();
  ASSERT_EQ(list_.m_aPlugins.size(), 4u);
  const std::vector<VSTpluginEntry> before = list_.m_aPlugins;

  EXPECT_FALSE(list_.scanForPlugins(recorder())) << "the probes confirm every row";
  EXPECT_EQ(sorted(probed_), sorted(paths));
  ASSERT_EQ(list_.m_aPlugins.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    VSTpluginEntry expected = before[i];
    expected.sFileFacts = qelVSTPluginList::fileFacts(expected.sPath);
    EXPECT_EQ(list_.m_aPlugins[i], expected) << expected.sPath;
  }
  VSTpluginEntry e;
  ASSERT_TRUE(list_.findPluginByPath(root_ + "/gain.so", e));
  EXPECT_TRUE(e.bOpenCrashed);
  EXPECT_EQ(e.sReason, qelVSTPluginList::kOpenCrashedReason);

  qelVSTPluginList reread(dir_);
  reread.readPluginList();
  reread.m_aPaths = list_.m_aPaths;
  EXPECT_EQ(reread.m_aPlugins, list_.m_aPlugins) << "the facts are in the list file";
  EXPECT_FALSE(reread.scanForPlugins(recorder()));
  EXPECT_EQ(probed_.size(), paths.size()) << "probed once";
}

}  // namespace
