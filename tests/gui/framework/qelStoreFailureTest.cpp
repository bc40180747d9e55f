// Every key of the chain header that stores into a bank, through the header's logic and
// the real engine, into a bank that cannot be written (a read-only file, a file the system
// refuses to replace, a full disk, a read-only folder) and into a full bank: one box names
// the program, the bank and the reason and says that nothing was stored, the bank file
// stays byte for byte, the lists show what the file holds, and the rack plays on; a rename
// of the bank also says which name the bank keeps. The bank's DELETE likewise, of one bank
// of two (its file removed) and of the last (emptied), and the bank's IMPORT, whose new
// bank file cannot be written.

#include "engine/preset/qelPresetManager.h"
#include "engine/qelExchangeTestKit.h"
#include "engine/qelParamCodes.h"
#include "gui/framework/header/qelChainHeaderLogic.h"
#include "support/qelTestFiles.h"
#include "support/qelTestFullDisk.h"
#include "support/qelTestRefusedReplace.h"
#include "support/qelTestUnwritableFolder.h"
#include "support/qelTestStored.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;

// The lists as the chain header shows them, with the gestures' calls in order.
class ListView : public qelChainHeaderView {
 public:
  qelListSelection bankSelection() override { return bank; }
  qelListSelection programSelection() override { return program; }
  void refillProgramLists() override { log.push_back("refill"); }
  void selectProgramAndEdit(int32_t id) override { log.push_back("edit program " + std::to_string(id)); }
  bool editSelectedBank() override { return false; }
  bool confirm(const std::string&) override {
    log.push_back("ask");
    return true;
  }
  void tellNoBankToDelete() override {}
  void tellNameKept(const std::string&) override { log.push_back("name kept"); }
  void releaseNormalizeButton(bool) override {}
  bool isNormalizePressed(bool) override { return false; }

  qelListSelection bank{true, true, "Mine", 0};
  qelListSelection program{true, true, "Lead", 1};
  std::vector<std::string> log;
};

using Float = qelPrecision<float, 0>;

// Public: the tables' gestures drive it from outside.
class StoreFailure : public qelExchangeFixture<Float> {
 public:
  using qelExchangeFixture<Float>::bankFile;
  using qelExchangeFixture<Float>::boxes;
  using qelExchangeFixture<Float>::chooser;

  void SetUp() override {
    qelExchangeFixture<Float>::SetUp();
    logic.emplace(*engine, view);
    // Bank 0 "Mine": 0 "Clean", 1 "Lead", 2 "Solo"; Lead is shown, its mix turned since.
    ASSERT_EQ(engine->savePresetToBank("Mine", 0, "Clean", 0), 0);
    ASSERT_EQ(engine->savePresetToBank("", 0, "Lead", 1), 1);
    ASSERT_EQ(engine->savePresetToBank("", 0, "Solo", 2), 2);
    program = folder + "/solo.Keloprogram";
    ASSERT_FALSE(engine->getPresetManager()->exportPreset(0, 2, program).failed());
    ASSERT_TRUE(engine->loadProgram(1));
    engine->m_chain[0]->setFloat(qelParamCode::kMix, 55.0f);
    held = qelTestReadFile(bankFile(0));
    boxes.shown.clear();
  }
  float mix() {
    float v = -1;
    engine->m_chain[0]->getFloat(qelParamCode::kMix, &v);
    return v;
  }
  std::string lists() {
    std::string out;
    for (const auto& b : logic->bankItems()) out += std::to_string(b.id) + ":" + b.name + " /";
    for (const auto& p : logic->programItems()) out += " " + std::to_string(p.id) + ":" + p.name;
    return out;
  }
  std::vector<std::string> errorTexts() {
    std::vector<std::string> out;
    for (const auto& b : errorBoxes()) out.push_back(b.text);
    return out;
  }

  ListView view;
  std::optional<qelChainHeaderLogic> logic;  // made with the engine
  std::string program;  // an exported program file, "Solo"
  std::string held;     // the bank file's bytes before the gesture
  std::vector<std::string> bankFiles{"0.bank"};  // the banks folder's files, each holding held
};

// A gesture of the header, and what its box says was not done.
struct Gesture {
  const char* name;
  std::function<void(StoreFailure&)> act;
  std::string notDone;
  const char* nothing;
};

constexpr const char* kNothingStored = "Nothing was stored: the bank file stays as it was.";

std::vector<Gesture> gestures() {
  return {
      {"SAVE", [](StoreFailure& t) { t.logic->onSaveProgram(); }, "Program 1 \"Lead\" was not stored.", kNothingStored},
      {"NEW", [](StoreFailure& t) { t.logic->onNewProgram(); }, "The new program \"New program\" was not stored.",
       kNothingStored},
      {"SAVE with no program shown",
       [](StoreFailure& t) {
         t.view.program = {true, false, "", 0};
         t.logic->onSaveProgram();
       },
       "The new program \"New program\" was not stored.", kNothingStored},
      {"DELETE answered Yes", [](StoreFailure& t) { t.logic->onDeleteProgram(); },
       "Program 1 \"Lead\" was not deleted.",
       "Nothing was deleted: the program stays in the bank, and its file as it was."},
      {"program rename",
       [](StoreFailure& t) {
         t.view.program.text = "Crunch";
         t.logic->onProgramRenamed();
       },
       "Program 1 \"Crunch\" was not stored.", kNothingStored},
      {"bank rename",
       [](StoreFailure& t) {
         t.view.bank.text = "Stage";
         t.logic->onBankRenamed();
       },
       "Bank 0 was not renamed \"Stage\": it keeps its name \"Mine\", and program 1 \"Lead\" was not stored.",
       kNothingStored},
      {"bank row SAVE", [](StoreFailure& t) { t.logic->onSaveBank(); }, "Program 1 \"Lead\" was not stored.",
       kNothingStored},
      {"IMPORT as a new program",
       [](StoreFailure& t) {
         t.chooser.paths.push_back(t.program);
         t.boxes.answers.push_back(kQelAnswerNo);  // not over the current program
         t.logic->onImportProgram();
       },
       "The new program \"Solo\" was not stored.", kNothingStored},
  };
}

// Each way a bank file cannot be written, made while it lives; reason: the system's words.
struct Way {
  const char* name;
  std::function<std::shared_ptr<void>(StoreFailure&, std::string& reason)> make;
};

std::vector<Way> ways() {
  return {
      {"read-only file",
       [](StoreFailure& t, std::string& reason) {
         reason = "Read-only file (mode 0444)";
         const std::string file = t.bankFile(0);
         chmod(file.c_str(), 0444);
         return std::shared_ptr<void>(nullptr, [file](void*) { chmod(file.c_str(), 0644); });
       }},
      {"file the system refuses to replace",
       [](StoreFailure&, std::string& reason) {
         reason = "Operation not permitted";
         return std::shared_ptr<void>(std::make_shared<qelTestRefusedReplace>());
       }},
      {"full disk",
       [](StoreFailure&, std::string& reason) {
         reason = "No space left on device";
         return std::shared_ptr<void>(std::make_shared<qelTestFullDisk>());
       }},
      {"read-only folder",
       [](StoreFailure& t, std::string& reason) {
         // The banks folder is one the system will not write to, holding the same bank.
         auto folder = std::make_shared<qelTestUnwritableFolder>(t.bankFiles, t.held);
         reason = folder->reason();
         const std::string banks = qelTestDataDir() + "/banks";
         fs::rename(banks, banks + ".away");
         fs::create_directory_symlink(folder->dir(), banks);
         return std::shared_ptr<void>(folder.get(), [folder, banks](void*) {
           fs::remove(banks);
           fs::rename(banks + ".away", banks);
         });
       }},
  };
}

// A fresh view and no boxes, then the bank made unwritable as way says, for as long as
// handle lives; false (and logged) where this machine cannot make it that way.
bool makeUnwritable(StoreFailure& t, const Way& way, std::string& reason, std::shared_ptr<void>& handle) {
  t.view = ListView{};
  t.boxes.shown.clear();
  handle = way.make(t, reason);
  if (!reason.empty()) return true;
  GTEST_LOG_(INFO) << "no read-only folder can be made here: " << way.name << " left out";
  return false;
}

TEST_F(StoreFailure, EveryStoreIntoABankThatCannotBeWrittenSaysSoOnceAndChangesNothing) {
  const std::string before = lists();
  ASSERT_EQ(before, "0:Mine / 0:Clean 1:Lead 2:Solo");
  for (const Way& way : ways()) {
    for (const Gesture& g : gestures()) {
      SCOPED_TRACE(std::string(way.name) + ", " + g.name);
      std::string reason;
      {
        std::shared_ptr<void> unwritable;
        if (!makeUnwritable(*this, way, reason, unwritable)) break;
        g.act(*this);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{g.notDone + "\nBank 0 \"Mine\" could not be written:\n" +
                                                         reason + "\n(" + bankFile(0) + ")\n\n" + g.nothing});
        EXPECT_EQ(qelTestReadFile(bankFile(0)), held);
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(qelTestDataDir() + "/banks")) ++files;
        EXPECT_EQ(files, 1u) << "no temporary file is left";
      }
      // The lists show what the file holds; the rack and the program shown stay, and no
      // field opens on a program that was not made.
      EXPECT_EQ(lists(), before);
      EXPECT_EQ(engine->getCurrentProgramId(), 1);
      EXPECT_EQ(mix(), 55.0f);
      EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "edit program 3"), 0);
    }
  }
  // Once the bank can be written the same keys store again.
  boxes.shown.clear();
  logic->onSaveProgram();
  EXPECT_TRUE(errorTexts().empty());
  EXPECT_NE(qelTestReadFile(bankFile(0)), held);
}

// Bank DELETE answered Yes of a bank that cannot be written: of one bank of two (its file
// is removed) and of the last bank (its file is emptied). One box names the bank and the
// reason and says that nothing was deleted; every bank file stays byte for byte, and the
// lists, the bank and the program shown and the rack stay.
TEST_F(StoreFailure, ABankDeleteThatCannotBeDoneSaysSoOnceAndChangesNothing) {
  struct Row {
    const char* name;
    bool lastBank;
    const char* how;  // "removed", "written"
  };
  const Row rows[] = {{"one bank of two", false, "removed"}, {"the last bank", true, "written"}};
  for (const Row& row : rows) {
    if (!row.lastBank) {
      // Bank 1 holds what bank 0 holds: the read-only folder holds both.
      fs::copy_file(bankFile(0), bankFile(1));
      bankFiles = {"0.bank", "1.bank"};
      engine->getPresetManager()->buildCache();
    } else {
      fs::remove(bankFile(1));
      bankFiles = {"0.bank"};
      engine->getPresetManager()->buildCache();
    }
    const std::string before = lists();
    ASSERT_EQ(before, row.lastBank ? "0:Mine / 0:Clean 1:Lead 2:Solo" : "0:Mine /1:Mine / 0:Clean 1:Lead 2:Solo");
    for (const Way& way : ways()) {
      // Removing a file takes no room on the disk: only the last bank's rewrite meets a full one.
      if (!row.lastBank && std::string(way.name) == "full disk") continue;
      SCOPED_TRACE(std::string(row.name) + ", " + way.name);
      std::string reason;
      {
        std::shared_ptr<void> unwritable;
        if (!makeUnwritable(*this, way, reason, unwritable)) continue;
        logic->onDeleteBank();
        EXPECT_EQ(errorTexts(), std::vector<std::string>{"Bank 0 \"Mine\" was not deleted.\nIts file could not be " +
                                                         std::string(row.how) + ":\n" + reason + "\n(" + bankFile(0) +
                                                         ")\n\nNothing was deleted: the bank keeps its programs, and "
                                                         "its file stays as it was."});
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(qelTestDataDir() + "/banks")) {
          ++files;
          EXPECT_EQ(qelTestReadFile(e.path().string()), held) << e.path();
        }
        EXPECT_EQ(files, bankFiles.size()) << "every bank file stays, and no temporary file is left";
      }
      EXPECT_EQ(view.log, (std::vector<std::string>{"ask", "refill"}));
      EXPECT_EQ(lists(), before);
      EXPECT_EQ(engine->getCurrentBank(), 0);
      EXPECT_EQ(engine->getCurrentProgramId(), 1);
      EXPECT_EQ(mix(), 55.0f);
    }
  }
  // Once the bank can be written the last bank's DELETE empties it.
  boxes.shown.clear();
  logic->onDeleteBank();
  EXPECT_TRUE(errorTexts().empty());
  EXPECT_EQ(lists(), "0:Empty bank /");
}

// NEW, and the keys that store a new program, into a bank whose 128 numbers are taken:
// one box says the bank is full and what to do; nothing is written.
TEST_F(StoreFailure, ANewProgramInAFullBankSaysTheBankIsFull) {
  qelPresetManager& store = *engine->getPresetManager();
  const uint8_t one = 1;
  for (int32_t i = 3; i < QEL_PROGRAMS_PER_BANK; ++i)
    ASSERT_EQ(qelTestStored(store.store("", 0, "P" + std::to_string(i), i, &one, 1)), i);
  held = qelTestReadFile(bankFile(0));
  const std::string listed = lists();
  const auto full = [](const std::string& notStored) {
    return notStored + "\nBank 0 \"Mine\" is full: all 128 program numbers are taken.\n\nDelete a program you no "
           "longer need from this bank, or make a new bank with the bank's NEW and store the program there.";
  };
  for (const Gesture& g : gestures()) {
    const std::string name = g.name;
    if (name != "NEW" && name != "SAVE with no program shown" && name != "IMPORT as a new program") continue;
    SCOPED_TRACE(name);
    view = ListView{};
    boxes.shown.clear();
    g.act(*this);
    const std::string program = name == "IMPORT as a new program" ? "Solo" : "New program";
    EXPECT_EQ(errorTexts(), std::vector<std::string>{full("The new program \"" + program + "\" was not stored.")});
    EXPECT_EQ(qelTestReadFile(bankFile(0)), held);
    EXPECT_EQ(lists(), listed);
    EXPECT_EQ(engine->getCurrentProgramId(), 1);
    EXPECT_EQ(std::count_if(view.log.begin(), view.log.end(),
                            [](const std::string& c) { return c.rfind("edit program", 0) == 0; }),
              0);
  }
  // A bank renamed with no program shown would store a new one: it says so, and which name
  // the bank keeps.
  view = ListView{};
  view.bank.text = "Stage";
  view.program = {true, false, "", 0};
  boxes.shown.clear();
  logic->onBankRenamed();
  EXPECT_EQ(errorTexts(), std::vector<std::string>{full("Bank 0 was not renamed \"Stage\": it keeps its name "
                                                        "\"Mine\", and the new program \"New program\" was not "
                                                        "stored.")});
  EXPECT_EQ(qelTestReadFile(bankFile(0)), held);
}

// The bank row's IMPORT of a bank file whose new bank cannot be written (a banks folder
// that cannot be written, a full disk, a file the system refuses to put in place): one box
// names the bank file read as what was imported, and under the reason the new bank file
// that could not be written; no bank is added, and every bank file stays as it was.
TEST_F(StoreFailure, ABankImportThatCannotWriteItsNewBankSaysWhichFileAndChangesNothing) {
  const std::string source = folder + "/stage.bank";
  fs::copy_file(bankFile(0), source);
  const std::string before = lists();
  for (const Way& way : ways()) {
    // A bank imported is a new file: a read-only bank file elsewhere does not stop it.
    if (std::string(way.name) == "read-only file") continue;
    SCOPED_TRACE(way.name);
    std::string reason;
    {
      std::shared_ptr<void> unwritable;
      if (!makeUnwritable(*this, way, reason, unwritable)) continue;
      chooser.paths.push_back(source);
      logic->onImportBank();
      EXPECT_EQ(errorTexts(), std::vector<std::string>{"The bank could not be imported from\n" + source +
                                                       "\nIts new bank file could not be written:\n" + reason +
                                                       "\n(" + bankFile(1) + ")\n\nNo bank was added."});
      std::vector<std::string> files;
      for (const auto& e : fs::directory_iterator(qelTestDataDir() + "/banks")) {
        files.push_back(e.path().filename().string());
        EXPECT_EQ(qelTestReadFile(e.path().string()), held) << e.path();
      }
      EXPECT_EQ(files, bankFiles) << "no bank file is added, and no temporary file is left";
    }
    EXPECT_EQ(lists(), before);
    EXPECT_EQ(engine->getCurrentBank(), 0);
    EXPECT_EQ(engine->getCurrentProgramId(), 1);
    EXPECT_EQ(mix(), 55.0f);
  }
  // Once the banks folder can be written the same file is imported as bank 1.
  boxes.shown.clear();
  chooser.paths.push_back(source);
  logic->onImportBank();
  EXPECT_TRUE(errorTexts().empty());
  EXPECT_EQ(lists(), "0:Mine /1:Mine / 0:Clean 1:Lead 2:Solo");
}

}  // namespace
