// The temporary files a run ended while it saved left behind: the start removes the ones
// of the program's own pattern in the data folder and the folders it writes, and nothing
// else; one that cannot be removed is named in one box.

#include "framework/qelAtomicFile.h"
#include "framework/qelLeftTemporaries.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestRefusedReplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(qelLeftTemporaries, OnlyTheWritersOwnPatternIsATemporaryName) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {"0.bank.tmp-Ab3dE9", true},     {"live_preset.dat.tmp-000000", true}, {"x.tmp-zzzzzz", true},
      {"0.bank", false},               {"0.bank.tmp-Ab3dE", false},          {"0.bank.tmp-Ab3dE9a", false},
      {".tmp-Ab3dE9", false},          {"0.bank.tmp-Ab_dE9", false},         {"0.bank.TMP-Ab3dE9", false},
      {"0.bank.tmp.Ab3dE9", false},    {"0.bank.tmp-Ab3dé9", false},         {"0.bank.tmp-", false},
      {"banks/0.bank.tmp-Ab3dE9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(qelAtomicFile::isTemporaryName(c.name), c.temporary) << c.name;

  // The name a writer gives its file while it writes is of the pattern.
  const std::string dir = qelTestMakeTempDir("writing");
  qelAtomicFile writer(dir + "/7.bank");
  ASSERT_TRUE(writer.isOpen());
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(qelAtomicFile::isTemporaryName(names[0])) << names[0];
  EXPECT_EQ(names[0].rfind("7.bank.tmp-", 0), 0u);
}

// A data folder as a killed run leaves it: temporary files in the folder, in banks/ and in
// moduleparams/ go; everything else stays, the files their names came from included.
TEST(qelLeftTemporaries, TheStartRemovesWhatAKilledRunLeftAndNothingElse) {
  const std::string data = qelTestMakeTempDir("data");
  for (const char* sub : {"banks", "moduleparams", "impulses", "banks/old", "banks/9.bank.tmp-folder"})
    fs::create_directories(data + "/" + sub);
  const std::vector<std::string> gone = {"banks/0.bank.tmp-Ab3dE9", "live_preset.dat.tmp-q1W2e3",
                                         "preferences.dat.tmp-ZZZZZZ", "moduleparams/Tarn.tmp-a1b2c3"};
  const std::vector<std::string> kept = {"banks/0.bank",          "live_preset.dat",        "notes.tmp-12345",
                                         "banks/1.bank.tmp-1234567", "impulses/a.wav.tmp-abcdef",
                                         "banks/old/2.bank.tmp-abcdef", ".tmp-abcdef",   "options.ini"};
  for (const std::string& f : gone) qelTestWriteFile(data + "/" + f, std::string(948, 'b'));
  for (const std::string& f : kept) qelTestWriteFile(data + "/" + f, "kept");
  // A link of the pattern is none of the program's files; neither it nor its file goes.
  ASSERT_EQ(symlink((data + "/options.ini").c_str(), (data + "/banks/3.bank.tmp-linked").c_str()), 0);

  qelTestMessagePresenter boxes;
  qelLeftTemporaries::removeAtStart(data);
  EXPECT_TRUE(boxes.shown.empty()) << "a removal says nothing";
  for (const std::string& f : gone) EXPECT_FALSE(fs::exists(data + "/" + f)) << f;
  for (const std::string& f : kept) EXPECT_EQ(qelTestReadFile(data + "/" + f), "kept") << f;
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data + "/banks/3.bank.tmp-linked")));
  EXPECT_TRUE(fs::is_directory(data + "/banks/9.bank.tmp-folder"));
  // A folder without its subfolders, and no folder at all, are nothing to do.
  fs::remove_all(data + "/moduleparams");
  EXPECT_TRUE(qelLeftTemporaries::remove(data).empty());
  EXPECT_TRUE(qelLeftTemporaries::remove(data + "/none").empty());
  EXPECT_TRUE(qelLeftTemporaries::remove("").empty());
}

// One that cannot be removed (the system refuses, as for an immutable file) is named in one
// box for all, with the system's words, and stays.
TEST(qelLeftTemporaries, WhatCannotBeRemovedIsNamedInOneBox) {
  const std::string data = qelTestMakeTempDir("refused");
  fs::create_directories(data + "/banks");
  const std::string a = data + "/banks/0.bank.tmp-Ab3dE9";
  const std::string b = data + "/live_preset.dat.tmp-q1W2e3";
  qelTestWriteFile(a, "half");
  qelTestWriteFile(b, "half");
  qelTestMessagePresenter boxes;
  {
    qelTestRefusedReplace refused;
    qelLeftTemporaries::removeAtStart(data);
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Temporary files that an earlier run left could not be removed:\n\n" + b +
                                     "\n(Operation not permitted)\n\n" + a +
                                     "\n(Operation not permitted)\n\nThe program does not use them; you may delete them.");
  EXPECT_TRUE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
  EXPECT_EQ(qelLeftTemporaries::boxText({{a, "Read-only file (mode 0444)"}}),
            "A temporary file that an earlier run left could not be removed:\n\n" + a +
                "\n(Read-only file (mode 0444))\n\nThe program does not use it; you may delete it.");
  // The next start, allowed to, removes them without a word.
  qelLeftTemporaries::removeAtStart(data);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(fs::exists(b));
}

}  // namespace
