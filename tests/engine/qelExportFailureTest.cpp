// An export that cannot write says so, once, with the file and the system's reason, and
// leaves a file that was there whole; Shift + bank export asks only about the program
// files it writes.

#include "framework/qelAtomicFile.h"
#include "framework/qelShiftKey.h"
#include "qelExchangeTestKit.h"

#include <cerrno>
#include <functional>
#include <unistd.h>

namespace {

template <typename Prec>
using ExportFailure = qelExchangeFixture<Prec>;
TYPED_TEST_SUITE(ExportFailure, qelPrecisions);

ssize_t fullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

struct Operation {
  const char* name;
  bool shift;
  const char* written;  // the file written for the chosen name "x"
  std::function<bool(II_miscNativeAccess&)> run;
  const char* what;     // in the box
  const char* program;  // the program not written, as the box names it before the reason
};

struct Place {
  const char* name;
  // Prepares the folder for a write of file (its full path); returns the name to choose.
  std::function<std::string(const std::string& folder, const std::string& file)> prepare;
  const char* reason;
  bool existing;  // a file is there before, and must stay whole
};

TYPED_TEST(ExportFailure, AFailedWriteShowsOneBoxWithTheFileAndTheReason) {
  const Operation operations[] = {
      {"program", false, "x.Keloprogram", [](II_miscNativeAccess& e) { return e.exportProgram("Keloprogram"); },
       "program", ""},
      {"bank", false, "x.bank", [](II_miscNativeAccess& e) { return e.exportBank(); }, "bank", ""},
      {"bank with Shift", true, "x_00_Lead_Solo.Keloprogram", [](II_miscNativeAccess& e) { return e.exportBank(); },
       "bank's programs", "Program 0 \"Lead/Solo\": "},
  };
  const Place places[] = {
      {"a missing folder", [](const std::string& folder, const std::string&) { return folder + "/gone/x"; },
       "No such file or directory", false},
      {"onto a folder",
       [](const std::string& folder, const std::string& file) {
         std::filesystem::create_directory(file);
         return folder + "/x";
       },
       "Is a directory", false},
      {"a full disk over an existing file",
       [](const std::string& folder, const std::string& file) {
         qelExchangeWriteBytes(file, {'o', 'l', 'd'});
         qelAtomicFile::setWriteCall(&fullDisk);
         return folder + "/x";
       },
       "No space left on device", true},
      {"a read-only folder",
       [](const std::string& folder, const std::string&) {
         std::filesystem::create_directory(folder + "/locked");
         std::filesystem::permissions(folder + "/locked", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_exec);
         return folder + "/locked/x";
       },
       "Permission denied", false},
  };
  for (const Operation& op : operations) {
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(op.name) + " into " + place.name);
      // Permissions do not hold back the superuser.
      if (std::string(place.name) == "a read-only folder" && geteuid() == 0) continue;
      const std::string folder = qelTestMakeTempDir("export-failure");
      const std::string chosen = place.prepare(folder, folder + "/" + op.written);
      const std::string file = chosen.substr(0, chosen.rfind('/')) + "/" + op.written;
      this->boxes.shown.clear();
      this->boxes.answers = {kQelAnswerYes};  // the Shift export asks before replacing a file
      this->chooser.paths = {chosen};
      qelSetShiftKeyDown(op.shift);
      EXPECT_FALSE(op.run(*this->engine));
      qelSetShiftKeyDown(false);
      qelAtomicFile::setWriteCall(nullptr);
      const auto errors = this->errorBoxes();
      ASSERT_EQ(errors.size(), 1u);
      std::string expected = "The " + std::string(op.what) + " could not be exported:\n" + op.program +
                             place.reason + "\n(" + file + ")";
      if (place.existing) expected += "\n\nThe file there stays as it was.";
      EXPECT_EQ(errors[0].text, expected);
      if (place.existing) {
        EXPECT_EQ(qelExchangeFileBytes(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
      }
      std::filesystem::permissions(folder, std::filesystem::perms::all, std::filesystem::perm_options::add);
      std::error_code ec;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::all, std::filesystem::perm_options::add,
                                     ec);
    }
  }
}

TYPED_TEST(ExportFailure, ShiftBankExportAsksOnlyAboutTheProgramFilesItWrites) {
  auto& e = *this->engine;
  const std::string mine = this->folder + "/mine_00_Lead_Solo.Keloprogram";
  const std::string other = this->folder + "/other_00_Lead_Solo.Keloprogram";
  qelExchangeWriteBytes(this->folder + "/mine.bank", {'b'});
  struct Row {
    const char* name;
    std::vector<std::string> chosen;  // names below the folder, one per selection
    std::deque<int32_t> answers;      // to the overwrite question
    size_t questions;
    bool mineReplaced;
    bool otherWritten;
  };
  const Row rows[] = {
      // mine.bank is never written, so nothing is asked about it.
      {"no program file there yet", {"mine.bank"}, {}, 0, true, false},
      {"Yes replaces the program file", {"mine"}, {kQelAnswerYes}, 1, true, false},
      {"No chooses another name", {"mine", "other"}, {kQelAnswerNo}, 1, false, true},
      {"Escape chooses another name, then cancelled", {"mine"}, {kQelAnswerCancel}, 1, false, false},
      // The selector lists program files: one of them chosen writes that set again.
      {"a listed program file of the bank is its prefix", {"mine_00_Lead_Solo.Keloprogram"}, {kQelAnswerYes},
       1, true, false},
  };
  bool first = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (!first) qelExchangeWriteBytes(mine, {'o', 'l', 'd'});
    std::filesystem::remove(other);
    this->boxes.shown.clear();
    this->boxes.answers = row.answers;
    this->chooser.requests.clear();
    for (const std::string& c : row.chosen) this->chooser.paths.push_back(this->folder + "/" + c);
    qelSetShiftKeyDown(true);
    EXPECT_TRUE(e.exportBank());
    qelSetShiftKeyDown(false);
    ASSERT_EQ(this->boxes.shown.size(), row.questions);
    if (row.questions > 0) {
      EXPECT_EQ(this->boxes.shown[0].text, "Overwrite file?\n\nmine_00_Lead_Solo.Keloprogram");
      EXPECT_EQ(this->boxes.shown[0].style, qelMessageIconed(kQelBoxYesNoKeeping)) << "No, which keeps the file, is the default key";
    }
    EXPECT_EQ(qelExchangeFileBytes(mine).size() > 3, row.mineReplaced);
    EXPECT_EQ(std::filesystem::exists(other), row.otherWritten);
    EXPECT_EQ(qelExchangeFileBytes(this->folder + "/mine.bank"), (std::vector<uint8_t>{'b'}));
    ASSERT_FALSE(this->chooser.requests.empty());
    EXPECT_EQ(this->chooser.requests[0],
              "prefix Keloprogram Exporting bank ID 0 as one program file per program...");
    EXPECT_FALSE(std::filesystem::exists(this->folder + "/mine_00_Lead_Solo_00_Lead_Solo.Keloprogram"));
    first = false;
  }
}

}  // namespace
