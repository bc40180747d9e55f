/*
 * Drives the engine's export and import of programs and banks, and the bank images it swaps with a
 * host, through scripted selectors and message boxes. Each selector that opens takes the next
 * entry of chooser.paths, and running out of entries counts as the user cancelling; boxes.answers
 * scripts the replies to questions. Requests and boxes are recorded, so the tests check the
 * wording as well as the files. Calls within a test build on each other, because an import reads
 * what an earlier export wrote.
 */
#include "engine/preset/qelBankRecords.h"
#include "framework/qelShiftKey.h"
#include "qelExchangeTestKit.h"

#include <filesystem>
#include <fstream>

namespace {

template <typename Prec>
using ProgramExchange = qelExchangeFixture<Prec>;
TYPED_TEST_SUITE(ProgramExchange, qelPrecisions);

TYPED_TEST(ProgramExchange, ExportTakesTheTagAsExtension) {
  auto& e = *this->engine;
  // One path has a foreign extension and one has none; both must end in the tag. Two paths for
  // three exports leave the last one without an answer.
  this->chooser.paths = {this->folder + "/mine.txt", this->folder + "/plain"};
  EXPECT_TRUE(e.exportProgram("Keloprogram"));
  EXPECT_TRUE(e.exportProgram("Keloprogram"));
  EXPECT_TRUE(std::filesystem::exists(this->folder + "/mine.Keloprogram"));
  EXPECT_TRUE(std::filesystem::exists(this->folder + "/plain.Keloprogram"));
  EXPECT_FALSE(std::filesystem::exists(this->folder + "/mine.txt"));
  EXPECT_EQ(this->chooser.requests[0], "save Keloprogram Exporting program ID 0...");
  EXPECT_FALSE(e.exportProgram("Keloprogram"));  // cancelled
}

// With nothing shown there is nothing to export: the box says so in the window's words
// (the lists, the keys), and no selector opens.
TYPED_TEST(ProgramExchange, ExportWithoutProgramAsksNothing) {
  auto& e = *this->engine;
  e.setPreset(nullptr, 0, false);
  EXPECT_FALSE(e.exportProgram("Keloprogram"));
  EXPECT_TRUE(this->chooser.requests.empty());
  ASSERT_EQ(this->boxes.shown.size(), 1u);
  EXPECT_EQ(this->boxes.shown[0].text,
            "EXPORT writes the program shown in the program list,\nand none is shown.\nTo export the chain in the "
            "window, store it with SAVE first.");

  this->boxes.shown.clear();
  e.showProgram(-1, -1);
  ASSERT_LT(e.getCurrentBank(), 0) << "no bank shown";
  EXPECT_FALSE(e.exportBank());
  EXPECT_TRUE(this->chooser.requests.empty());
  ASSERT_EQ(this->boxes.shown.size(), 1u);
  EXPECT_EQ(this->boxes.shown[0].text, "EXPORT writes the bank shown in the bank list,\nand none is shown.");
}

TYPED_TEST(ProgramExchange, ImportRoundTripIntoANewPositionOrOverTheCurrent) {
  auto& e = *this->engine;
  const std::string file = this->folder + "/p.Keloprogram";
  this->chooser.paths = {file, file, file};
  ASSERT_TRUE(e.exportProgram("Keloprogram"));
  // No puts the file at the next free position, 1; Yes writes it over the current program, 0, so
  // the bank ends with two programs and not three.
  this->boxes.answers = {kQelAnswerNo, kQelAnswerYes};
  EXPECT_EQ(e.importProgram("Keloprogram"), 1);
  EXPECT_EQ(this->chooser.requests[1], "open Keloprogram Importing program as a new program of bank 0...");
  EXPECT_EQ(e.getProgramName(1), "Lead/Solo");
  EXPECT_EQ(e.importProgram("Keloprogram"), 0);
  EXPECT_EQ(e.getCurrentBankProgramCount(), 2);
  e.loadProgram(1);
  // Starts at 0 so that a getFloat that writes nothing cannot pass for the expected 21.
  float mix = 0;
  e.m_chain[0]->getFloat(qelParamCode::kMix, &mix);
  EXPECT_EQ(mix, 21.0f);
}

TYPED_TEST(ProgramExchange, BankExportWholeOrProgramByProgram) {
  auto& e = *this->engine;
  this->chooser.paths = {this->folder + "/mine.bank", this->folder + "/mine.bank"};
  EXPECT_TRUE(e.exportBank());
  EXPECT_TRUE(std::filesystem::exists(this->folder + "/mine.bank"));
  // With Shift down a bank export writes one file per program. The state outlives the call, so it
  // is released before the last export.
  qelSetShiftKeyDown(true);
  EXPECT_TRUE(e.exportBank());
  qelSetShiftKeyDown(false);
  // The separator in the program name never leaves the chosen folder.
  size_t programFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(this->folder)) {
    const std::string name = entry.path().filename().string();
    // The iterator does not descend, so a file that the slash in "Lead/Solo" had sent into a
    // subfolder would not be counted.
    if (name.rfind("mine_00_", 0) == 0 && entry.path().extension() == ".Keloprogram") ++programFiles;
  }
  EXPECT_EQ(programFiles, 1u);
  EXPECT_EQ(this->chooser.requests[0], "save bank Exporting bank ID 0...");
  EXPECT_TRUE(e.exportBank());  // cancelled is still true
}

TYPED_TEST(ProgramExchange, BankImportBecomesTheCurrentBank) {
  auto& e = *this->engine;
  this->chooser.paths = {this->folder + "/mine.bank", this->folder + "/mine.bank"};
  ASSERT_TRUE(e.exportBank());
  EXPECT_TRUE(e.importBank());
  EXPECT_EQ(e.getCurrentBank(), 1);
  EXPECT_EQ(e.getCurrentBankProgramCount(), 1);
  EXPECT_EQ(this->chooser.requests[1], "open bank Importing bank");
}

TYPED_TEST(ProgramExchange, HostBankImages) {
  auto& e = *this->engine;
  std::vector<uint8_t> image;
  EXPECT_TRUE(e.getBankData(image));
  EXPECT_EQ(image.size(), std::filesystem::file_size(qelTestDataDir() + "/banks/0.bank"));
  struct Case {
    const char* name;
    size_t size;
    int32_t version;
    bool accepted;
  };
  // 1031 is one byte short at the right version, and version 1 comes at the full size, so each
  // refusal has a single cause.
  const Case cases[] = {{"Short", 1031, 2, false}, {"OldVersion", 1032, 1, false}, {"Current", 1032, 2, true}};
  for (const Case& c : cases) {
    std::vector<uint8_t> data(c.size, 0);
    std::memcpy(data.data(), &c.version, 4);
    EXPECT_EQ(e.setBankData(data.data(), static_cast<int32_t>(data.size())), c.accepted) << c.name;
  }
  e.deleteBank("");  // the last bank is emptied, not removed
  EXPECT_TRUE(e.getBankData(image));
  EXPECT_EQ(image.size(), sizeof(qelBankHeader));
  typename TestFixture::Engine fresh(&this->host);  // no current bank
  // image still holds the header from the call above, so finding it empty shows that the call
  // clears it.
  EXPECT_TRUE(fresh.getBankData(image));
  EXPECT_TRUE(image.empty());
}

}  // namespace
