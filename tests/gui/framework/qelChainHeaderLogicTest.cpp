// The chain header's logic: normalising and its countdown, the level knobs, the meter
// readings, the program and bank operations, the user guide's language and the
// options button's look.

#include "app/qelRecordingEngine.h"
#include "engine/preset/qelPresetManager.h"
#include "engine/qelParamCodes.h"
#include "framework/qelAppPaths.h"
#include "gui/framework/header/qelChainHeaderLogic.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestStored.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {
namespace pc = qelParamCode;

// The recorded level change: "setFloat 28 3" for the output level at 3 dB.
std::string setFloatCall(int32_t code, float v) {
  return "setFloat " + std::to_string(code) + " " + std::to_string(static_cast<int>(v));
}

class HeaderEngine : public qelRecordingEngine {
 public:
  bool setFloat(int32_t code, float v) override {
    record(setFloatCall(code, v).c_str());
    return true;
  }
  void resetInputPeak() override { record("resetInputPeak"); }
  void resetOutputPeak() override { record("resetOutputPeak"); }
  void setNormalizeInput(bool on) override { record(on ? "normalizeInput on" : "normalizeInput off"); }
  void setNormalizeOutput(bool on) override { record(on ? "normalizeOutput on" : "normalizeOutput off"); }
  float getInputLevelDb() override { return -12.0f; }
  float getOutputLevelDb() override { return -6.0f; }
  float getDacLevelDb() override { return -3.0f; }
  float getLimitLamp() override { return 0.5f; }
  bool takeLevelsChanged() override { return std::exchange(levelsChanged, false); }
  int32_t savePresetToBank(const std::string& bank, int32_t bankId, const std::string& program,
                           int32_t programId) override {
    record(("save " + bank + "/" + std::to_string(bankId) + " " + program + "/" + std::to_string(programId)).c_str());
    return storedId;
  }
  bool loadProgram(int32_t id) override {
    record(("load " + std::to_string(id)).c_str());
    return true;
  }
  bool setBank(int32_t id) override {
    record(("bank " + std::to_string(id)).c_str());
    return true;
  }
  int32_t importProgram(const std::string& tag) override {
    record(("import " + tag).c_str());
    return importedId;
  }
  bool exportProgram(const std::string& tag) override {
    record(("export " + tag).c_str());
    return true;
  }
  std::string getProgramFileTag() override { return "Keloprogram"; }
  bool resetProgram(bool clearOnly) override {
    record(clearOnly ? "clear chain" : "delete program");
    return true;
  }
  int32_t getCurrentBank() override { return currentBank; }
  int32_t getCurrentProgramId() override { return currentProgram; }
  int32_t newBank() override {
    record("newBank");
    return newBankId;
  }
  // The rack's chunk, and the store a rename compares it with (null: none).
  bool getPreset(std::vector<uint8_t>& chunk) override {
    chunk = rack;
    return true;
  }
  qelPresetManager* getPresetManager() override { return manager; }
  std::vector<uint8_t> rack{1, 2, 3};
  qelPresetManager* manager = nullptr;
  int32_t storedId = 7;
  int32_t importedId = 3;
  int32_t currentBank = 2;
  int32_t currentProgram = 4;
  int32_t newBankId = 3;
  bool levelsChanged = false;
};

class ScriptedView : public qelChainHeaderView {
 public:
  explicit ScriptedView(std::vector<std::string>& log) : log(log) {}
  qelListSelection bankSelection() override { return bank; }
  qelListSelection programSelection() override { return program; }
  void refillProgramLists() override { log.push_back("refill"); }
  void selectProgramAndEdit(int32_t id) override { log.push_back("edit program " + std::to_string(id)); }
  bool editSelectedBank() override {
    log.push_back("edit bank");
    return bankNameKept;
  }
  bool confirm(const std::string& question) override {
    log.push_back("ask");
    questions.push_back(question);
    return yes;
  }
  void tellNoBankToDelete() override { log.push_back("no bank to delete"); }
  void tellNameKept(const std::string& text) override { log.push_back("told: " + text); }
  void releaseNormalizeButton(bool input) override {
    pressed[input] = false;
    logic->onNormalize(input, false);
  }
  bool isNormalizePressed(bool input) override { return pressed[input]; }

  std::vector<std::string>& log;
  qelListSelection bank{true, true, "Live", 2};
  qelListSelection program{true, true, "Lead", 4};
  bool yes = false;
  bool bankNameKept = false;
  std::vector<std::string> questions;
  bool pressed[2] = {false, false};
  qelChainHeaderLogic* logic = nullptr;
};

class ChainHeaderLogic : public ::testing::Test {
 protected:
  void SetUp() override { view.logic = &logic; }
  void press(bool input) {
    view.pressed[input] = true;
    logic.onNormalize(input, true);
  }
  HeaderEngine engine;
  ScriptedView view{engine.calls};
  qelChainHeaderLogic logic{engine, view};
};

TEST_F(ChainHeaderLogic, NormaliseReleasesOnThe51stTick) {
  press(true);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"resetInputPeak", "normalizeInput on"})) << "peak reset first";
  for (int tick = 1; tick <= 50; ++tick) {
    logic.meterTick();
    ASSERT_TRUE(view.pressed[true]) << "tick " << tick;
  }
  EXPECT_EQ(logic.countdown(true), 0);
  logic.meterTick();
  EXPECT_FALSE(view.pressed[true]);
  EXPECT_EQ(logic.countdown(true), -1);
  EXPECT_EQ(engine.calls.back(), "normalizeInput off");
  EXPECT_EQ(logic.countdown(false), -1) << "the output side stayed idle";
}

TEST_F(ChainHeaderLogic, TurningTheKnobEndsNormalising) {
  press(false);
  logic.meterTick();
  logic.onLevel(false, 3.0f);
  EXPECT_FALSE(view.pressed[false]);
  EXPECT_EQ(logic.countdown(false), -1);
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"resetOutputPeak", "normalizeOutput on", setFloatCall(pc::kOutputLevel, 3),
                                                    "normalizeOutput off"}));
  logic.onLevel(true, -4.0f);
  EXPECT_EQ(engine.calls.back(), setFloatCall(pc::kInputLevel, -4)) << "no normalising to end: only the level";
}

TEST_F(ChainHeaderLogic, MeterTickReadsTheFourLevels) {
  const auto m = logic.meterTick();
  EXPECT_EQ(m.input, -12.0f);
  EXPECT_EQ(m.output, -6.0f);
  EXPECT_EQ(m.dac, -3.0f);
  EXPECT_EQ(m.lamp, 0.5f);
  EXPECT_FALSE(m.levelsMoved);
  // Levelling moved a level: the tick says so once, so that the knobs show it.
  engine.levelsChanged = true;
  EXPECT_TRUE(logic.meterTick().levelsMoved);
  EXPECT_FALSE(logic.meterTick().levelsMoved);
}

struct OperationCase {
  const char* name;
  void (qelChainHeaderLogic::*op)();
  bool programSelected;
  bool bankList;
  int32_t stored;
  std::vector<std::string> calls;
};

TEST_F(ChainHeaderLogic, ProgramAndBankOperations) {
  const OperationCase cases[] = {
      {"save program", &qelChainHeaderLogic::onSaveProgram, true, true, 7, {"save Live/2 Lead/4", "refill"}},
      {"save program without selection is new program", &qelChainHeaderLogic::onSaveProgram, false, true, 7,
       {"save Live/2 New program/-1", "refill", "edit program 7"}},
      {"save program without bank list", &qelChainHeaderLogic::onSaveProgram, true, false, 7, {}},
      {"new program refused", &qelChainHeaderLogic::onNewProgram, true, true, -1,
       {"save Live/2 New program/-1", "refill"}},
      {"save bank", &qelChainHeaderLogic::onSaveBank, true, true, 7, {"save Live/2 Lead/4", "refill"}},
      {"save bank without program never overwrites program 0", &qelChainHeaderLogic::onSaveBank, false, true, 7,
       {"save Live/2 New program/-1", "refill", "edit program 7"}},
      {"delete bank answered No", &qelChainHeaderLogic::onDeleteBank, true, true, 7, {"ask"}},
      {"import program: loaded before the lists are refilled, so they show it", &qelChainHeaderLogic::onImportProgram,
       true, true, 7, {"import Keloprogram", "load 3", "refill"}},
      {"export program", &qelChainHeaderLogic::onExportProgram, true, true, 7, {"export Keloprogram"}},
      {"delete program answered No", &qelChainHeaderLogic::onDeleteProgram, true, true, 7, {"ask"}},
      {"clear preset", &qelChainHeaderLogic::onClearPreset, true, true, 7, {"clear chain", "refill"}},
      {"select program", &qelChainHeaderLogic::onProgramSelected, true, true, 7, {"load 4", "refill"}},
      {"select bank", &qelChainHeaderLogic::onBankSelected, true, true, 7, {"bank 2"}},
  };
  for (const OperationCase& c : cases) {
    engine.calls.clear();
    engine.storedId = c.stored;
    view.program = c.programSelected ? qelListSelection{true, true, "Lead", 4} : qelListSelection{true, false, "", 0};
    view.bank.exists = c.bankList;
    (logic.*c.op)();
    EXPECT_EQ(engine.calls, c.calls) << c.name;
  }
}

// With no bank shown the keys that store a program store it in the engine's current bank,
// and with none at all ask the engine for a new one (bank -1), never in a bank 0 that
// neither list shows.
TEST_F(ChainHeaderLogic, KeysThatStoreWithNoBankShownStoreWhereTheListsWillShowIt) {
  struct Row {
    const char* name;
    void (qelChainHeaderLogic::*op)();
    int32_t engineBank;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"program SAVE, no bank at all", &qelChainHeaderLogic::onSaveProgram, -1,
       {"save /-1 New program/-1", "refill", "edit program 7"}},
      {"program NEW, no bank at all", &qelChainHeaderLogic::onNewProgram, -1,
       {"save /-1 New program/-1", "refill", "edit program 7"}},
      {"bank SAVE, no bank at all", &qelChainHeaderLogic::onSaveBank, -1,
       {"save /-1 New program/-1", "refill", "edit program 7"}},
      {"program NEW, the engine's bank not shown", &qelChainHeaderLogic::onNewProgram, 5,
       {"save /5 New program/-1", "refill", "edit program 7"}},
  };
  for (const Row& r : rows) {
    engine.calls.clear();
    engine.currentBank = r.engineBank;
    view.bank = qelListSelection{true, false, "", 0};
    view.program = qelListSelection{true, false, "", 0};
    (logic.*r.op)();
    EXPECT_EQ(engine.calls, r.calls) << r.name;
  }
}

TEST_F(ChainHeaderLogic, CancelledImportAndConfirmedBankDeletion) {
  engine.importedId = -1;
  logic.onImportProgram();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"import Keloprogram"})) << "no refill, no load";
  engine.calls.clear();
  view.yes = true;
  logic.onDeleteBank();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"ask", "deleteBank", "refill"}));
}

// With no bank shown there is nothing to delete: the key says so and asks nothing.
TEST_F(ChainHeaderLogic, BankDeleteWithNoBankShownSaysSoAndDeletesNothing) {
  struct Row {
    const char* name;
    bool listed;       // the bank list shows a bank
    int32_t engineBank;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"no bank anywhere", false, -1, {"no bank to delete"}},
      {"the engine's bank not shown", false, 5, {"no bank to delete"}},
      {"a bank shown", true, 2, {"ask", "deleteBank", "refill"}},
  };
  view.yes = true;
  for (const Row& r : rows) {
    engine.calls.clear();
    engine.currentBank = r.engineBank;
    view.bank = r.listed ? qelListSelection{true, true, "Live", 2} : qelListSelection{true, false, "", 0};
    logic.onDeleteBank();
    EXPECT_EQ(engine.calls, r.calls) << r.name;
  }
}

// Bank NEW offers its name in the rename field: confirmed as it stands, the chain is stored
// in the new bank, then named "Bank 3" as a bank that holds a program is, as a typed name stores it (a typed name comes back as a rename, which
// stores it then); with no new bank made no field opens on the bank shown before.
TEST_F(ChainHeaderLogic, BankNewStoresTheChainWhenTheOfferedNameIsConfirmed) {
  struct Row {
    const char* name;
    int32_t made;    // what the engine's newBank answers
    bool nameKept;   // Enter or Done on the offered name
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"offered name confirmed: the bank holding a program is named by its number", 3, true,
       {"newBank", "refill", "edit bank", "save Bank 3/3 New program/-1", "refill", "edit program 7"}},
      {"name typed, or the field abandoned", 3, false, {"newBank", "refill", "edit bank"}},
      {"no bank could be made", -1, true, {"newBank", "refill"}},
  };
  for (const Row& r : rows) {
    engine.calls.clear();
    engine.newBankId = r.made;
    view.bankNameKept = r.nameKept;
    // The new bank holds no program: none is selected.
    view.program = qelListSelection{true, false, "", 0};
    logic.onNewBank();
    EXPECT_EQ(engine.calls, r.calls) << r.name;
  }
}

// Both DELETE keys ask before a stored bank or program goes, naming it as the lists do;
// only Yes deletes. Program DELETE with no program shown only empties the rack, unasked.
TEST_F(ChainHeaderLogic, DeleteAsksNamingWhatGoesAndOnlyYesDeletes) {
  struct Row {
    const char* name;
    void (qelChainHeaderLogic::*op)();
    int32_t program;  // the engine's current program
    bool yes;
    std::vector<std::string> calls;
    const char* question;  // empty: none asked
  };
  const Row rows[] = {
      {"program DELETE, Yes", &qelChainHeaderLogic::onDeleteProgram, 4, true, {"ask", "delete program", "refill"},
       "Delete program 4 \"Lead\" from bank 2?\nThis cannot be undone."},
      {"program DELETE, No", &qelChainHeaderLogic::onDeleteProgram, 4, false, {"ask"},
       "Delete program 4 \"Lead\" from bank 2?\nThis cannot be undone."},
      {"program DELETE, none shown", &qelChainHeaderLogic::onDeleteProgram, -1, false, {"delete program", "refill"},
       ""},
      {"bank DELETE, Yes", &qelChainHeaderLogic::onDeleteBank, 4, true, {"ask", "deleteBank", "refill"},
       "Delete bank 2 \"Live\" from disk?\nThis cannot be undone."},
      {"bank DELETE, No", &qelChainHeaderLogic::onDeleteBank, 4, false, {"ask"},
       "Delete bank 2 \"Live\" from disk?\nThis cannot be undone."},
  };
  for (const Row& r : rows) {
    engine.calls.clear();
    view.questions.clear();
    engine.currentProgram = r.program;
    view.yes = r.yes;
    (logic.*r.op)();
    EXPECT_EQ(engine.calls, r.calls) << r.name;
    const std::vector<std::string> asked = *r.question ? std::vector<std::string>{r.question} : std::vector<std::string>{};
    EXPECT_EQ(view.questions, asked) << r.name;
  }
}

// A rename stores the rack into the shown program as SAVE does. Where the rack differs from
// what the program holds, the question comes first, naming
// the program, its bank and the new name; only Yes stores, No refills the lists with the
// stored names. A rack the program holds is renamed unasked.
TEST_F(ChainHeaderLogic, ARenameAsksBeforeItReplacesAStoredProgramWithADifferentRack) {
  qelResetAppPaths();
  qelSetInstallationDir(qelTestDataDir());
  qelSetDataDir("");
  auto manager = std::make_unique<qelPresetManager>(0);
  const uint8_t held[] = {1, 2, 3};
  ASSERT_EQ(qelTestStored(manager->store("Live", 2, "Lead", 4, held, 3)), 4);
  engine.manager = manager.get();
  const std::string programQuestion =
      "Rename program 4 \"Lead\" of bank 2 to \"Crunch\"?\n\nA rename stores the rack into the program, as SAVE "
      "does. The rack differs from the stored program: its settings would be replaced by the rack's.";
  const std::string bankQuestion =
      "Rename bank 2 \"Live\" to \"Stage\"?\n\nA rename stores the rack into program 4 \"Lead\" of the bank, as "
      "SAVE does. The rack differs from the stored program: its settings would be replaced by the rack's.";
  struct Row {
    const char* name;
    void (qelChainHeaderLogic::*op)();
    std::vector<uint8_t> rack;
    bool yes;
    std::vector<std::string> calls;
    std::string question;  // empty: none asked
  };
  const Row rows[] = {
      {"program, rack as stored", &qelChainHeaderLogic::onProgramRenamed, {1, 2, 3}, false,
       {"save Live/2 Crunch/4", "refill"}, ""},
      {"program, rack changed, Yes", &qelChainHeaderLogic::onProgramRenamed, {1, 2, 4}, true,
       {"ask", "save Live/2 Crunch/4", "refill"}, programQuestion},
      {"program, rack changed, No", &qelChainHeaderLogic::onProgramRenamed, {1, 2, 4}, false, {"ask", "refill"},
       programQuestion},
      {"program, rack longer", &qelChainHeaderLogic::onProgramRenamed, {1, 2, 3, 0}, false, {"ask", "refill"},
       programQuestion},
      {"bank, rack as stored", &qelChainHeaderLogic::onBankRenamed, {1, 2, 3}, false,
       {"save Stage/2 Lead/4", "refill"}, ""},
      {"bank, rack changed, Yes", &qelChainHeaderLogic::onBankRenamed, {9}, true,
       {"ask", "save Stage/2 Lead/4", "refill"}, bankQuestion},
      {"bank, rack changed, No", &qelChainHeaderLogic::onBankRenamed, {9}, false, {"ask", "refill"}, bankQuestion},
  };
  for (const Row& r : rows) {
    engine.calls.clear();
    view.questions.clear();
    engine.rack = r.rack;
    view.yes = r.yes;
    const bool bank = r.op == &qelChainHeaderLogic::onBankRenamed;
    // The list holds the new name when the rename arrives.
    view.bank = {true, true, bank ? "Stage" : "Live", 2};
    view.program = {true, true, bank ? "Lead" : "Crunch", 4};
    (logic.*r.op)();
    EXPECT_EQ(engine.calls, r.calls) << r.name;
    const std::vector<std::string> asked = r.question.empty() ? std::vector<std::string>{} : std::vector{r.question};
    EXPECT_EQ(view.questions, asked) << r.name;
  }
  // A bank renamed with no program shown stores a new program, replacing nothing: unasked.
  engine.calls.clear();
  view.bank = {true, true, "Stage", 2};
  view.program = {true, false, "", 0};
  logic.onBankRenamed();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"save Stage/2 New program/-1", "refill", "edit program 7"}));
  // An empty or blank name is refused in both lists alike, the rack as stored or not and
  // with or without a program shown: nothing is stored or asked, the lists show the stored
  // names again, and the user is told which name stays.
  const struct {
    const char* name;
    void (qelChainHeaderLogic::*op)();
    const char* text;
    bool programShown;
    std::vector<uint8_t> rack;
    std::string told;
  } empties[] = {
      {"program emptied", &qelChainHeaderLogic::onProgramRenamed, "", true, {1, 2, 3},
       "A name cannot be empty: program 4 keeps its name \"Lead\". Nothing was stored."},
      {"program blanks, rack changed", &qelChainHeaderLogic::onProgramRenamed, "  ", true, {9},
       "A name cannot be empty: program 4 keeps its name \"Lead\". Nothing was stored."},
      {"bank emptied", &qelChainHeaderLogic::onBankRenamed, "", true, {9},
       "A name cannot be empty: bank 2 keeps its name \"Live\". Nothing was stored."},
      {"bank blank, no program shown", &qelChainHeaderLogic::onBankRenamed, "\t", false, {1, 2, 3},
       "A name cannot be empty: bank 2 keeps its name \"Live\". Nothing was stored."},
  };
  for (const auto& r : empties) {
    engine.calls.clear();
    view.questions.clear();
    engine.rack = r.rack;
    const bool bank = r.op == &qelChainHeaderLogic::onBankRenamed;
    view.bank = {true, true, bank ? r.text : "Live", 2};
    view.program = r.programShown ? qelListSelection{true, true, bank ? "Lead" : r.text, 4} : qelListSelection{true, false, "", 0};
    (logic.*r.op)();
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"refill", "told: " + r.told})) << r.name;
    EXPECT_TRUE(view.questions.empty()) << r.name;
  }
  engine.manager = nullptr;
  qelResetAppPaths();
}

TEST(ChainHeaderUserGuide, LanguageVariantWhenItExists) {
  const std::set<std::string> files = {"/d/userguide_esp.pdf"};
  auto exists = [&files](const std::string& p) { return files.count(p) != 0; };
  EXPECT_EQ(qelChainHeaderLogic::userGuidePath("/d", "userguide.pdf", "es_ES", exists), "/d/userguide_esp.pdf");
  EXPECT_EQ(qelChainHeaderLogic::userGuidePath("/d", "userguide.pdf", "fr_FR", exists), "/d/userguide.pdf")
      << "no French guide: the plain one";
  EXPECT_EQ(qelChainHeaderLogic::userGuidePath("/d", "userguide.pdf", "de_DE", exists), "/d/userguide.pdf");
}

TEST(ChainHeaderOptionsButton, LookFollowsThePrecision) {
  EXPECT_EQ(qelChainHeaderLogic::optionsLook(true).type, 96);
  EXPECT_EQ(qelChainHeaderLogic::optionsLook(false).type, 88);
  EXPECT_STREQ(qelChainHeaderLogic::optionsLook(false).tip, "Program options.\n\nCurrent processing engine: Real-time");
}

}  // namespace
