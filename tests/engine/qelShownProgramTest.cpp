// The bank and program the lists show come back after a restart only while that program
// still holds the chain the start restored; otherwise none is shown. With none shown,
// SAVE, NEW and IMPORT make a bank, and DELETE deletes nothing.

#include "engine/preset/qelLivePreset.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/preset/qelShownProgram.h"
#include "engine/qelOptionsStore.h"
#include "framework/qelTextFile.h"
#include "framework/qelAppPaths.h"
#include "qelExchangeTestKit.h"
#include "support/qelTestReplaceCounter.h"
#include "support/qelTestStored.h"

#include <filesystem>
#include <functional>
#include <set>

namespace {

namespace pc = qelParamCode;

template <typename Prec>
class ShownProgram : public qelExchangeFixture<Prec> {
 protected:
  using Engine = typename Prec::Engine;

  // The first run: a bank of its own with "Crunch" (0) and "Rhythm" (1), Rhythm shown.
  int32_t firstRun() {
    auto& a = *this->engine;
    const int32_t bank = a.newBank();
    EXPECT_GT(bank, 0);
    a.m_chain[0]->setFloat(pc::kMix, 30.0f);
    EXPECT_EQ(a.savePresetToBank("", bank, "Crunch", -1), 0);
    a.m_chain[0]->setFloat(pc::kMix, 31.0f);
    EXPECT_EQ(a.savePresetToBank("", bank, "Rhythm", -1), 1);
    return bank;
  }
  // The exit as the program makes it: the chain into the live file, the lists' choice kept.
  void exitRun(Engine& e) {
    ASSERT_TRUE(qelSaveLivePreset(e, livePath()));
    qelShownProgram::remember(e);
  }
  // The next start: the first bank's first program, then the saved chain and the lists' choice.
  std::unique_ptr<Engine> startRun() {
    auto e = std::make_unique<Engine>(&this->host);
    e->postCtor(-1, -1);
    std::vector<uint8_t> restored;
    EXPECT_EQ(qelApplyLivePreset(*e, livePath(), &restored), qelLivePresetResult::Applied);
    qelShownProgram::restore(*e, restored);
    return e;
  }
  std::string livePath() const { return this->folder + "/live_preset.dat"; }
  // The shown program exported as p.Keloprogram in the test folder; its path.
  std::string exportedProgram() {
    const std::string file = this->folder + "/p.Keloprogram";
    this->chooser.paths = {file};
    EXPECT_TRUE(this->engine->exportProgram("Keloprogram"));
    return file;
  }
  std::set<std::string> bankFiles() const {
    std::set<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(qelTestDataDir() + "/banks"))
      names.insert(f.path().filename().string());
    return names;
  }
};
TYPED_TEST_SUITE(ShownProgram, qelPrecisions);

TYPED_TEST(ShownProgram, ComesBackWhileTheShownProgramStillHoldsTheChain) {
  using Engine = typename TestFixture::Engine;
  qelPresetManager& store = *this->engine->getPresetManager();
  struct Row {
    const char* name;
    std::function<void(Engine&)> beforeExit;
    std::function<void(int32_t bank)> betweenRuns;
    int32_t shownProgram;  // -1: neither bank nor program is shown
  };
  const auto nothing = [](auto&&...) {};
  const Row rows[] = {
      {"saved, then closed", nothing, nothing, 1},
      {"loaded, then closed", [](Engine& e) { e.loadProgram(0); }, nothing, 0},
      {"changed after the last save", [](Engine& e) { e.m_chain[0]->setFloat(pc::kMix, 40.0f); }, nothing, -1},
      {"no program shown at exit", [](Engine& e) { e.showProgram(e.getCurrentBank(), -1); }, nothing, -1},
      {"the program deleted since", nothing,
       [&store](int32_t bank) { qelTestStored(store.store("", bank, "", 1, nullptr, 0)); }, -1},
      {"the program stored over since", nothing,
       [&store](int32_t bank) {
         const uint8_t other[4] = {1, 2, 3, 4};
         qelTestStored(store.store("", bank, "Rhythm", 1, other, 4));
       },
       -1},
      {"the bank deleted since", nothing, [&store](int32_t bank) { store.deleteBank(bank); }, -1},
      // Kept as -1 and -1: never read back as the first bank's first program, which plays.
      {"none shown at exit, the first bank's first program playing",
       [](Engine& e) {
         ASSERT_TRUE(e.setBank(0));
         e.loadProgram(0);
         e.showProgram(-1, -1);
       },
       nothing, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int32_t bank = this->firstRun();
    row.beforeExit(*this->engine);
    this->exitRun(*this->engine);
    row.betweenRuns(bank);
    const auto next = this->startRun();
    EXPECT_EQ(next->getCurrentBank(), row.shownProgram >= 0 ? bank : -1);
    EXPECT_EQ(next->getCurrentProgramId(), row.shownProgram);
    // The chain that played at exit plays again either way.
    float mix = 0.0f;
    next->m_chain[0]->getFloat(pc::kMix, &mix);
    float before = 0.0f;
    this->engine->m_chain[0]->getFloat(pc::kMix, &before);
    EXPECT_EQ(mix, before);
  }
}

// The numbers kept in "options.ini" read back whole: a sign is part of the number, and a
// value that is no number is "none shown", never the first program.
TYPED_TEST(ShownProgram, KeptNumbersReadBackWholeThroughARestart) {
  auto& e = *this->engine;  // shows program 0 of bank 0, which holds the chain that plays
  e.showProgram(-1, -1);
  this->exitRun(e);
  qelTextFile* file = qelOptionsStore::open(false);
  EXPECT_EQ(qelOptionsStore::getString(file, qelShownProgram::kBankKey, ""), "-1");
  EXPECT_EQ(qelOptionsStore::getString(file, qelShownProgram::kProgramKey, ""), "-1");
  qelOptionsStore::close(file);
  struct Row {
    const char* bank;
    const char* program;
    int32_t shown;  // the bank and program shown: 0 and 0, or -1 and -1
  };
  const Row rows[] = {
      {"-1", "-1", -1},     {"0", "0", 0},      {"+0", "+0", 0},          {"00", "000000000000", 0},
      {"0", "-1", -1},      {"-1", "0", -1},    {"-5", "-5", -1},         {"abc", "0", -1},
      {"0", "abc", -1},     {"0", "0abc", -1},  {"0", "4294967296", -1},  {"0", "- 0", -1},
      {"0", "1e0", -1},     {"2147483648", "0", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.bank) + " / " + row.program);
    file = qelOptionsStore::open(true);
    qelOptionsStore::putString(file, qelShownProgram::kBankKey, row.bank);
    qelOptionsStore::putString(file, qelShownProgram::kProgramKey, row.program);
    qelOptionsStore::close(file);
    const auto next = this->startRun();
    EXPECT_EQ(next->getCurrentBank(), row.shown);
    EXPECT_EQ(next->getCurrentProgramId(), row.shown);
  }
}

// Kept with every write of the chain while the user plays: "options.ini" is written once
// when the bank or the program shown changed, and not at all while both stay.
TYPED_TEST(ShownProgram, KeepingWritesTheOptionsOnceAndOnlyWhenTheShownProgramChanged) {
  auto& e = *this->engine;
  const int32_t bank = this->firstRun();  // shows Rhythm (1) of bank
  const std::string options = qelDataFilePath(qelOptionsStore::kFileName);
  struct Row {
    const char* name;
    int32_t bank, program;  // shown before the keeping
    int writes;
  };
  const Row rows[] = {
      {"first kept", bank, 1, 1},      {"kept again", bank, 1, 0},      {"both changed", 0, 0, 1},
      {"kept again", 0, 0, 0},         {"the program changed", 0, -1, 1}, {"the bank changed", bank, -1, 1},
      {"none shown", -1, -1, 1},       {"none again", -1, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e.showProgram(row.bank, row.program);
    ASSERT_EQ(e.getCurrentBank(), row.bank);
    ASSERT_EQ(e.getCurrentProgramId(), row.program);
    qelTestReplaceCounter writes(options);
    qelShownProgram::remember(e);
    EXPECT_EQ(writes.count(), row.writes);
    qelTextFile* file = qelOptionsStore::open(false);
    EXPECT_EQ(qelOptionsStore::getSignedInt(file, qelShownProgram::kBankKey, -5), row.bank);
    EXPECT_EQ(qelOptionsStore::getSignedInt(file, qelShownProgram::kProgramKey, -5), row.program);
    qelOptionsStore::close(file);
  }
}

TYPED_TEST(ShownProgram, AChainNotRestoredWholeShowsNone) {
  this->firstRun();
  this->exitRun(*this->engine);
  typename TestFixture::Engine next(&this->host);
  next.postCtor(-1, -1);
  ASSERT_EQ(next.getCurrentBank(), 0);  // the first bank's first program, before the saved chain
  qelShownProgram::restore(next, {});
  EXPECT_EQ(next.getCurrentBank(), -1);
  EXPECT_EQ(next.getCurrentProgramId(), -1);
}

TYPED_TEST(ShownProgram, SaveAfterTheRestartWritesIntoTheProgramShown) {
  const int32_t bank = this->firstRun();
  this->exitRun(*this->engine);
  const auto next = this->startRun();
  ASSERT_EQ(next->getCurrentProgramId(), 1);
  const std::set<std::string> files = this->bankFiles();
  const std::vector<uint8_t> firstBank = qelExchangeFileBytes(this->bankFile(0));
  next->m_chain[0]->setFloat(pc::kMix, 55.0f);
  // As the header's SAVE stores: the lists' bank and program.
  EXPECT_EQ(next->savePresetToBank("", next->getCurrentBank(), "Rhythm", next->getCurrentProgramId()), 1);
  EXPECT_EQ(this->bankFiles(), files);
  EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), firstBank);
  qelAlignedBuffer<uint8_t> stored;
  ASSERT_TRUE(next->getPresetManager()->getPresetContent(bank, 1, stored));
  std::vector<uint8_t> chain;
  ASSERT_TRUE(next->getPreset(chain));
  EXPECT_EQ(std::vector<uint8_t>(stored.pData, stored.pData + stored.iLength), chain);
  EXPECT_EQ(next->getPresetManager()->getPresetsInBank(bank), 2);
}

TYPED_TEST(ShownProgram, ShowingABankOrProgramThatIsNotStoredShowsNone) {
  auto& e = *this->engine;
  struct Row {
    const char* name;
    int32_t bank, program, shownBank, shownProgram;
  };
  const Row rows[] = {{"stored", 0, 0, 0, 0},          {"no bank", -1, 0, -1, -1},
                      {"bank not there", 9, 0, -1, -1}, {"program not in the bank", 0, 5, 0, -1},
                      {"bank alone", 0, -1, 0, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e.showProgram(row.bank, row.program);
    EXPECT_EQ(e.getCurrentBank(), row.shownBank);
    EXPECT_EQ(e.getCurrentProgramId(), row.shownProgram);
  }
}

TYPED_TEST(ShownProgram, ImportWithNoBankShownMakesABankForIt) {
  auto& e = *this->engine;
  const std::string file = this->folder + "/p.Keloprogram";
  this->chooser.paths = {file};
  ASSERT_TRUE(e.exportProgram("Keloprogram"));
  const std::vector<uint8_t> firstBank = qelExchangeFileBytes(this->bankFile(0));
  e.showProgram(-1, -1);
  this->boxes.shown.clear();
  this->chooser.requests.clear();
  this->chooser.paths = {file};
  EXPECT_EQ(e.importProgram("Keloprogram"), 0);
  EXPECT_TRUE(this->boxes.shown.empty());  // neither a read-only box nor the replace question
  ASSERT_EQ(this->chooser.requests.size(), 1u);
  EXPECT_EQ(this->chooser.requests[0], "open Keloprogram Importing program into a new bank...");
  EXPECT_EQ(e.getCurrentBank(), 1);
  EXPECT_EQ(this->bankFiles(), (std::set<std::string>{"0.bank", "1.bank"}));
  EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), firstBank);
  EXPECT_EQ(e.getProgramName(0), "Lead/Solo");
}

TYPED_TEST(ShownProgram, ADamagedImportWithNoBankShownMakesNoBank) {
  auto& e = *this->engine;
  const std::string file = this->folder + "/empty.Keloprogram";
  qelExchangeWriteBytes(file, std::vector<uint8_t>(600, 0));
  e.showProgram(-1, -1);
  this->chooser.paths = {file};
  EXPECT_EQ(e.importProgram("Keloprogram"), -1);
  EXPECT_EQ(this->bankFiles(), std::set<std::string>{"0.bank"});
  EXPECT_EQ(e.getCurrentBank(), -1);
  const auto errors = this->errorBoxes();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find("\n\nNo bank was added."), std::string::npos) << errors[0].text;
}

TYPED_TEST(ShownProgram, ImportSelectorTitlesSayWhereTheProgramGoes) {
  auto& e = *this->engine;
  const std::string file = this->folder + "/p.Keloprogram";
  this->chooser.paths = {file};
  ASSERT_TRUE(e.exportProgram("Keloprogram"));
  this->chooser.requests.clear();
  this->boxes.answers = {kQelAnswerYes, kQelAnswerNo};
  e.importProgram("Keloprogram");  // each cancelled in the selector
  e.importProgram("Keloprogram");
  // "Replace current preset?" comes before a stored program is replaced: No, which keeps
  // it, is its default key.
  ASSERT_EQ(this->boxes.shown.size(), 2u);
  EXPECT_EQ(this->boxes.shown[0].text.rfind("Replace current preset?", 0), 0u);
  EXPECT_EQ(this->boxes.shown[0].style, qelMessageIconed(kQelBoxYesNoKeeping)) << "with the question icon every question gets";
  EXPECT_EQ(this->chooser.requests, (std::vector<std::string>{
                                        "open Keloprogram Importing program to replace program 0...",
                                        "open Keloprogram Importing program as a new program of bank 0...",
                                    }));
}

TYPED_TEST(ShownProgram, DeleteWithNoBankShownDeletesNothing) {
  auto& e = *this->engine;
  ASSERT_GT(e.newBank(), 0);
  const std::set<std::string> files = this->bankFiles();
  const std::vector<uint8_t> firstBank = qelExchangeFileBytes(this->bankFile(0));
  e.showProgram(-1, -1);
  this->boxes.shown.clear();
  e.deleteBank("");
  EXPECT_TRUE(this->boxes.shown.empty());
  EXPECT_EQ(this->bankFiles(), files);
  EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), firstBank);
  EXPECT_EQ(e.getCurrentBank(), -1);
}

// A bank DELETE brings back the lowest bank left. When that is the bank of the program that
// plays and the program still holds the chain, the lists show it again; otherwise none.
TYPED_TEST(ShownProgram, ABankDeleteThatBringsBackTheProgramThatPlaysShowsIt) {
  using Engine = typename TestFixture::Engine;
  auto& e = *this->engine;
  qelPresetManager& store = *e.getPresetManager();
  struct Row {
    const char* name;
    std::function<void(Engine&, int32_t other)> meanwhile;  // in the other bank, before its DELETE
    int32_t shownProgram;
  };
  const auto nothing = [](auto&&...) {};
  const Row rows[] = {
      {"left as loaded", nothing, 0},
      {"the chain changed since", [](Engine& a, int32_t) { a.m_chain[0]->setFloat(pc::kMix, 40.0f); }, -1},
      {"stored over since",
       [&store](Engine&, int32_t) {
         const uint8_t other[4] = {1, 2, 3, 4};
         qelTestStored(store.store("", 0, "Lead/Solo", 0, other, 4));
       },
       -1},
      {"a program of the other bank stored since", [](Engine& a, int32_t other) { a.savePresetToBank("", other, "Pad", -1); },
       -1},
      {"the program deleted since", [&store](Engine&, int32_t) { qelTestStored(store.store("", 0, "", 0, nullptr, 0)); },
       -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(e.setBank(0));
    ASSERT_EQ(e.savePresetToBank("", 0, "Lead/Solo", 0), 0);
    e.loadProgram(0);
    const int32_t other = e.newBank();
    ASSERT_GT(other, 0);
    ASSERT_EQ(e.getCurrentProgramId(), -1) << "the new bank is shown, without a program";
    row.meanwhile(e, other);
    e.deleteBank("");
    EXPECT_FALSE(std::filesystem::exists(this->bankFile(other)));
    EXPECT_EQ(e.getCurrentBank(), 0);
    EXPECT_EQ(e.getCurrentProgramId(), row.shownProgram);
  }
}

// A bank made to take a program at once (SAVE, NEW or IMPORT while no bank is shown) is
// named after its number; one that bank NEW makes empty is "Empty bank".
TYPED_TEST(ShownProgram, ABankMadeForAProgramIsNamedAfterItsNumber) {
  auto& e = *this->engine;
  qelPresetManager& store = *e.getPresetManager();
  const std::string file = this->exportedProgram();
  const auto nameOf = [&store](int32_t bank) {
    for (const qelNamedId& b : store.getCachedBankNames())
      if (b.id == bank) return b.name;
    return std::string("(no bank)");
  };
  e.showProgram(-1, -1);
  EXPECT_EQ(e.savePresetToBank("", -1, "New program", -1), 0);
  EXPECT_EQ(e.getCurrentBank(), 1);
  EXPECT_EQ(nameOf(1), "Bank 1");
  e.showProgram(-1, -1);
  this->chooser.paths = {file};
  EXPECT_EQ(e.importProgram("Keloprogram"), 0);
  EXPECT_EQ(e.getCurrentBank(), 2);
  EXPECT_EQ(nameOf(2), "Bank 2");
  EXPECT_EQ(e.newBank(), 3);
  EXPECT_EQ(nameOf(3), "Empty bank");
  EXPECT_EQ(qelExchangeFileBytes(this->bankFile(3)).size(), 1032u) << "a header alone";
}

}  // namespace
