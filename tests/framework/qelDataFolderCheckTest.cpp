// Whether the data folder takes the program's files: asked by really writing there, so
// that whatever stops the running user is found, with the system's reason, and a file or
// a missing parent in the folder's place is told as such.

#include "framework/qelDataFolderCheck.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestUnwritableFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Trouble = qelDataFolderCheck::Trouble;

// Gives check() one folder per row and compares the trouble, the reason text and ok() together, so
// a right verdict with the wrong words still fails. The rows share one temporary folder, and its
// plain file must exist before they run.
TEST(DataFolderCheck, EachTroubleIsFoundWithItsReason) {
  const std::string base = qelTestMakeTempDir("datafolder");
  std::ofstream(base + "/plain") << "not a folder";
  // Has to come before the table, which reads both the folder and the reason expected for it from
  // this object.
  const qelTestUnwritableFolder unwritable;
  struct Case {
    const char* what;
    std::string folder;
    Trouble trouble;
    std::string reason;
  };
  // Where the obstacle sits decides the trouble: a file at the path itself is NotAFolder, while a
  // file one level up is CannotMake with the system's own text. For the missing folder two levels,
  // new and data, have to be made.
  const Case cases[] = {
      {"a folder that takes files", base, Trouble::None, ""},
      {"a missing folder is made", base + "/new/data", Trouble::None, ""},
      {"a file in its place", base + "/plain", Trouble::NotAFolder, "a file of that name is in its place"},
      {"something else in its place", "/dev/null", Trouble::NotAFolder,
       "something other than a folder is in its place"},
      {"a file where a parent goes", base + "/plain/data", Trouble::CannotMake, "Not a directory"},
      {"no folder named", "", Trouble::CannotMake, "no folder is named"},
      {"a folder that takes no file", unwritable.dir(), Trouble::CannotWrite, unwritable.reason()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty reason means that the helper has no unwritable folder to offer. The row then counts
    // as a failure instead of being skipped quietly, and the loop goes on.
    if (c.trouble == Trouble::CannotWrite && c.reason.empty()) {
      ADD_FAILURE() << "no unwritable folder could be made for this user";
      continue;
    }
    const qelDataFolderCheck::Result r = qelDataFolderCheck::check(c.folder);
    EXPECT_EQ(r.trouble, c.trouble);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.ok(), c.trouble == Trouble::None);
    if (r.ok()) {
      EXPECT_TRUE(std::filesystem::is_directory(c.folder));
      // rfind from position 0 can match only at the start of a name, so 0 means the name begins
      // with .write-check. Other entries, such as plain in the base folder, are allowed.
      for (const auto& entry : std::filesystem::directory_iterator(c.folder))
        EXPECT_NE(entry.path().filename().string().rfind(".write-check", 0), 0u) << "the trial file is gone again";
    }
  }
}

// The results are filled in by hand, not taken from check(), so the wording is tested apart from
// what the machine's folders allow.
TEST(DataFolderCheck, TheTextsNameTheFolderTheTroubleAndTheReason) {
  const qelDataFolderCheck::Result write{Trouble::CannotWrite, "Operation not permitted"};
  EXPECT_EQ(qelDataFolderCheck::startText("/home/u/.local/share/tessaron-jyx", write),
            "The data folder cannot be written:\n/home/u/.local/share/tessaron-jyx\n(Operation not permitted)\n\n"
            "The program runs, but nothing it keeps for the next start can be saved: the chain, the options, the "
            "audio and MIDI devices, the banks and the session log.\nMake the folder writable, or name another "
            "folder in TESSARON_JYX_DATA_DIR, and start the program again.");
  EXPECT_EQ(qelDataFolderCheck::notKeptNote("/d", write),
            "This choice will not be kept for the next start: the data folder /d cannot be written (Operation not "
            "permitted).");
  // Each cause opens with its own words and ends with the cure that fits it: a file in the
  // folder's place is not cured by write permission.
  struct Case {
    Trouble trouble;
    const char* opening;
    const char* advice;
  };
  for (const Case& c :
       {Case{Trouble::NotAFolder, "The data folder is not a folder:\n/d\n(why)", "\nRemove or rename what is in its place,"},
        Case{Trouble::CannotMake, "The data folder could not be made:\n/d\n(why)", "\nMake the folder yourself,"},
        Case{Trouble::CannotWrite, "The data folder cannot be written:\n/d\n(why)", "\nMake the folder writable,"}}) {
    const std::string text = qelDataFolderCheck::startText("/d", {c.trouble, "why"});
    EXPECT_EQ(text.rfind(c.opening, 0), 0u) << text;
    // The advice ends in a comma because the same closing words must follow it directly for each
    // trouble.
    EXPECT_NE(text.find(std::string(c.advice) + " or name another folder in TESSARON_JYX_DATA_DIR, and start the "
                                                "program again."),
              std::string::npos)
        << text;
    if (c.trouble != Trouble::CannotWrite) {
      EXPECT_EQ(text.find("writable"), std::string::npos) << text;
    }
  }
}

}  // namespace
