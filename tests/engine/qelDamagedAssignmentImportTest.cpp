// A program or bank file whose MIDI assignments are damaged in part imports only after the
// user has been told how many of them are left out: No keeps what would be replaced, Yes
// stores the program as it loads, without the damaged assignments, so that the bank
// carries no damage on and its sound settings are the file's.

#include "engine/preset/qelPresetManager.h"
#include "framework/qelMessage.h"
#include "qelBankFileBytes.h"
#include "qelExchangeTestKit.h"

#include <cstring>

namespace {

template <typename Prec>
using DamagedAssignmentImport = qelExchangeFixture<Prec>;
TYPED_TEST_SUITE(DamagedAssignmentImport, qelPrecisions);

constexpr int32_t kAssignedKind = 0xB0;
constexpr int32_t kAssignedNumber = 7;

// One gain module at mix 3, its mix assigned to controller 7, and damaged assignments
// after it: codes outside the table and a module number no chain has.
std::vector<uint8_t> chunkWithDamagedAssignments(int32_t damaged) {
  qelChunkBuilder c;
  c.addEntry(0, qelParamCode::kMix, kAssignedKind, kAssignedNumber);
  const int32_t bad[][2] = {{0, 9999}, {-7, qelParamCode::kMix}, {0, -40}};
  for (int32_t i = 0; i < damaged; ++i) c.addEntry(bad[i % 3][0], bad[i % 3][1], 0x90, i);
  c.addModule("test_gain", 3.0f, 1);
  return c.bytes;
}

std::vector<uint8_t> bankFile(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<qelBankProgram> programs;
  for (size_t i = 0; i < chunks.size(); ++i)
    programs.push_back({static_cast<int32_t>(i), std::string(1, static_cast<char>('a' + i)),
                        std::string(chunks[i].begin(), chunks[i].end())});
  const std::string bytes = qelBankBytes("B", programs);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

struct CountRow {
  int32_t damaged;
  const char* said;
};
const CountRow kCounts[] = {
    {1, "1 MIDI assignment of this file was damaged and was left out."},
    {3, "3 MIDI assignments of this file were damaged and were left out."},
};

template <typename E>
std::vector<uint8_t> storedChunk(E& e, int32_t bank, int32_t program) {
  qelAlignedBuffer<uint8_t> stored;
  if (!e.getPresetManager()->getPresetContent(bank, program, stored)) return {};
  return std::vector<uint8_t>(stored.pData, stored.pData + stored.iLength);
}

template <typename E>
float mixOf(E& e) {
  float mix = 0.0f;
  e.m_chain.at(0)->getFloat(qelParamCode::kMix, &mix);
  return mix;
}

// The map's entries with a MIDI message assigned.
template <typename E>
std::vector<qelParamMapEntry> assigned(E& e) {
  std::vector<qelParamMapEntry> out;
  for (const qelParamMapEntry& m : *e.getMidiMap())
    if (m.iMidiKind != -1) out.push_back(m);
  return out;
}

TYPED_TEST(DamagedAssignmentImport, TheProgramImportSaysWhatIsLeftOutBeforeItReplaces) {
  auto& e = *this->engine;
  const std::vector<uint8_t> bank = qelExchangeFileBytes(this->bankFile(0));
  for (const CountRow& row : kCounts) {
    SCOPED_TRACE(row.said);
    const std::vector<uint8_t> chunk = chunkWithDamagedAssignments(row.damaged);
    const std::string path = this->folder + "/damaged" + std::to_string(row.damaged) + ".Keloprogram";
    qelExchangeWriteBytes(path, qelExchangeProgramFile(chunk));

    // Yes to replacing the current program, then No once the damage is told: nothing changes.
    this->boxes.shown.clear();
    this->boxes.answers = {kQelAnswerYes, kQelAnswerNo};
    this->chooser.paths = {path};
    EXPECT_EQ(e.importProgram("Keloprogram"), -1);
    ASSERT_EQ(this->boxes.shown.size(), 2u);
    // Yes/No with the question icon, No the default key: Return never stores a damaged file.
    EXPECT_EQ(this->boxes.shown[1].style, qelMessageIconed(kQelBoxYesNoKeeping));
    EXPECT_EQ(this->boxes.shown[1].text, std::string(row.said) +
                                             "\n\nReplace current preset with the rest of the program?\n"
                                             "Press No to keep the current preset.");
    EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), bank);
    EXPECT_EQ(mixOf(e), 21.0f);

    // Into a free place the question says what Yes does there.
    this->boxes.shown.clear();
    this->boxes.answers = {kQelAnswerNo, kQelAnswerNo};
    this->chooser.paths = {path};
    EXPECT_EQ(e.importProgram("Keloprogram"), -1);
    ASSERT_EQ(this->boxes.shown.size(), 2u);
    EXPECT_EQ(this->boxes.shown[1].text, std::string(row.said) + "\n\nImport the rest of the program?");
    EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), bank);
  }

  // Yes: the program replaces the current one as it loads. The stored chunk is the file's
  // without the damaged assignments (the same file written whole), so the module, its
  // settings and the sound one keep theirs.
  this->boxes.shown.clear();
  this->boxes.answers = {kQelAnswerYes, kQelAnswerYes};
  this->chooser.paths = {this->folder + "/damaged3.Keloprogram"};
  ASSERT_EQ(e.importProgram("Keloprogram"), 0);
  EXPECT_TRUE(this->errorBoxes().empty());
  const std::vector<uint8_t> stored = storedChunk(e, 0, 0);
  EXPECT_EQ(stored, chunkWithDamagedAssignments(0));
  e.loadProgram(0);
  EXPECT_EQ(this->chainNames(), (std::vector<std::string>{"test_gain"}));
  EXPECT_EQ(mixOf(e), 3.0f);
  EXPECT_EQ(assigned(e), (std::vector<qelParamMapEntry>{{0, qelParamCode::kMix, kAssignedKind, kAssignedNumber}}));

  // What was stored imports again with nothing left out: only the replace question.
  const std::string again = this->folder + "/again.Keloprogram";
  qelExchangeWriteBytes(again, qelExchangeProgramFile(stored));
  this->boxes.shown.clear();
  this->boxes.answers = {kQelAnswerYes};
  this->chooser.paths = {again};
  ASSERT_EQ(e.importProgram("Keloprogram"), 0);
  EXPECT_EQ(this->boxes.shown.size(), 1u);
  EXPECT_EQ(storedChunk(e, 0, 0), stored);
}

TYPED_TEST(DamagedAssignmentImport, AWholeFileAsksNothingMore) {
  auto& e = *this->engine;
  const std::string path = this->folder + "/whole.Keloprogram";
  qelExchangeWriteBytes(path, qelExchangeProgramFile(chunkWithDamagedAssignments(0)));
  this->boxes.answers = {kQelAnswerYes};
  this->chooser.paths = {path};
  ASSERT_EQ(e.importProgram("Keloprogram"), 0);
  EXPECT_EQ(this->boxes.shown.size(), 1u);  // the replace question only
}

TYPED_TEST(DamagedAssignmentImport, TheBankImportSaysWhatIsLeftOutBeforeItAddsTheBank) {
  auto& e = *this->engine;
  // Damage in two programs is told as one count for the file.
  const std::vector<std::vector<uint8_t>> chunks = {chunkWithDamagedAssignments(1), chunkWithDamagedAssignments(0),
                                                    chunkWithDamagedAssignments(2)};
  const std::string path = this->folder + "/damaged.bank";
  qelExchangeWriteBytes(path, bankFile(chunks));
  const std::string said =
      "3 MIDI assignments of this file were damaged and were left out.\n\nImport the bank without them?";

  this->boxes.answers = {kQelAnswerNo};
  this->chooser.paths = {path};
  EXPECT_FALSE(e.importBank());
  ASSERT_EQ(this->boxes.shown.size(), 1u);
  EXPECT_EQ(this->boxes.shown[0].style, qelMessageIconed(kQelBoxYesNoKeeping));
  EXPECT_EQ(this->boxes.shown[0].text, said);
  EXPECT_FALSE(std::filesystem::exists(this->bankFile(1)));
  EXPECT_EQ(e.getCurrentBank(), 0);

  this->boxes.shown.clear();
  this->boxes.answers = {kQelAnswerYes};
  this->chooser.paths = {path};
  EXPECT_TRUE(e.importBank());
  ASSERT_EQ(this->boxes.shown.size(), 1u);
  EXPECT_EQ(this->boxes.shown[0].text, said);
  EXPECT_EQ(e.getCurrentBank(), 1);
  // Each program is stored as it loads: the damaged assignments are not in the bank.
  for (int32_t program = 0; program < 3; ++program)
    EXPECT_EQ(storedChunk(e, 1, program), chunkWithDamagedAssignments(0)) << "program " << program;
  e.loadProgram(2);
  EXPECT_EQ(mixOf(e), 3.0f);
  EXPECT_EQ(assigned(e), (std::vector<qelParamMapEntry>{{0, qelParamCode::kMix, kAssignedKind, kAssignedNumber}}));

  // The stored bank imports again without a question: nothing in it is damaged.
  this->boxes.shown.clear();
  this->chooser.paths = {this->bankFile(1)};
  EXPECT_TRUE(e.importBank());
  EXPECT_TRUE(this->boxes.shown.empty());
  EXPECT_EQ(e.getCurrentBank(), 2);
}

}  // namespace
