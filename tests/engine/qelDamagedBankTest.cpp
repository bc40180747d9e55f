// A bank file damaged each way the record walk meets, through the real engine as the
// program runs it: choosing each listed program (a record that cannot be read leaves the
// chain that plays and says why), then SAVE, DELETE and a save whose file cannot be kept
// aside. Nothing the file held is lost: a rewrite of a file that did not read whole keeps
// it beside itself first, byte for byte, and one box names the bank, what was passed over
// and where the file is kept.

#include "engine/preset/qelPresetManager.h"
#include "engine/qelParamCodes.h"
#include "framework/qelUtf32Field.h"
#include "qelExchangeTestKit.h"
#include "support/qelTestFiles.h"
#include "support/qelTestFullDisk.h"
#include "support/qelTestMessagePresenter.h"

#include <filesystem>
#include <functional>

namespace {

constexpr size_t kHeader = sizeof(qelBankHeader);
constexpr size_t kHead = sizeof(qelProgramRecordHead);

// The bank the program itself wrote: bank 0 "Mine", programs 0 "Clean" (one module),
// 1 "Lead" (two) and 2 "Solo" (one of the other type), each with its own mix.
struct StoredProgram {
  const char* name;
  std::vector<int32_t> cores;
  float mix;
};
const StoredProgram kPrograms[] = {{"Clean", {kTestGainCore}, 10.0f},
                                   {"Lead", {kTestGainCore, kTestAmpCore}, 20.0f},
                                   {"Solo", {kTestAmpCore}, 30.0f}};

struct Bank {
  std::string bytes;
  std::vector<size_t> at;  // where each program's record begins
  size_t dataOf(size_t i) const {
    int32_t n = 0;
    std::memcpy(&n, bytes.data() + at[i] + 516, 4);
    return static_cast<size_t>(n);
  }
};

// Where each record of a bank file's bytes begins, up to the first that does not fit.
std::vector<size_t> recordsAt(const std::string& bytes) {
  std::vector<size_t> at;
  for (size_t i = kHeader; i + kHead <= bytes.size();) {
    int32_t n = 0;
    std::memcpy(&n, bytes.data() + i + 516, 4);
    if (n < 0) break;
    at.push_back(i);
    i += kHead + static_cast<size_t>(n);
  }
  return at;
}

std::string withWord(std::string bytes, size_t at, int32_t value) {
  std::memcpy(&bytes[at], &value, 4);
  return bytes;
}

struct DamageRow {
  const char* name;
  std::function<std::string(const Bank&)> damage;
  std::vector<int32_t> listed;
  int32_t unreadable;                                // the listed program that cannot be read; -1: none
  std::string why;                                   // what its box says of it
  std::function<std::string(const Bank&)> line;      // what the SAVE box lists as passed over; empty: no box
  std::string afterSave;                             // number:name of every record after SAVE into 0
};

std::string bytesFrom(const Bank& b, size_t i, size_t size) {
  return "The " + std::to_string(size - b.at[i]) + " bytes from its record on were not read.";
}

const DamageRow kRows[] = {
    {"NegativeLength", [](const Bank& b) { return withWord(b.bytes, b.at[1] + 516, -5); }, {0, 1}, 1,
     "Program 1 \"Lead\" has a damaged length.",
     [](const Bank& b) { return "Program 1 \"Lead\" has a damaged length. " + bytesFrom(b, 1, b.bytes.size()); },
     "0:Saved"},
    {"LengthPastTheEnd",
     [](const Bank& b) { return withWord(b.bytes, b.at[1] + 516, static_cast<int32_t>(b.bytes.size())); }, {0, 1}, 1,
     "Program 1 \"Lead\" runs past the end of the file.",
     [](const Bank& b) {
       return "Program 1 \"Lead\" runs past the end of the file. " + bytesFrom(b, 1, b.bytes.size());
     },
     "0:Saved"},
    {"CutInsideProgram2", [](const Bank& b) { return b.bytes.substr(0, b.at[2] + kHead + b.dataOf(2) / 2); },
     {0, 1, 2}, 2, "Program 2 \"Solo\" runs past the end of the file.",
     [](const Bank& b) {
       return "Program 2 \"Solo\" runs past the end of the file. " + bytesFrom(b, 2, b.at[2] + kHead + b.dataOf(2) / 2);
     },
     "0:Saved 1:Lead"},
    // A first record of no bytes for number 0, before its program: the file reads whole,
    // and the new program takes the first record's place, once.
    {"ZeroLengthFirstRecord",
     [](const Bank& b) {
       qelProgramRecordHead empty{};
       qelStringToUtf32Buffer("Gone", empty.name, sizeof empty.name);
       return b.bytes.substr(0, kHeader) + std::string(reinterpret_cast<const char*>(&empty), sizeof empty) +
              b.bytes.substr(kHeader);
     },
     {0, 1, 2}, -1, "", nullptr, "0:Saved 1:Lead 2:Solo"},
};

template <typename Prec>
class DamagedBankFixture : public qelPresetEngineFixture<Prec> {
 protected:
  qelPresetManager& store() { return *this->engine->getPresetManager(); }
  std::string bankFile() { return store().getBankFileName(0); }

  void playChain(const std::vector<int32_t>& cores, float mix) {
    this->engine->resetProgram(true);
    for (int32_t c : cores) this->engine->insertModuleLast(c);
    for (auto* m : this->engine->m_chain) m->setFloat(qelParamCode::kMix, mix);
  }
  // What plays: the module types and the first module's mix.
  std::string rack() {
    std::string out;
    for (auto* m : this->engine->m_chain) out += std::string(m->getTypeName()) + " ";
    float mix = -1;
    if (!this->engine->m_chain.empty()) this->engine->m_chain[0]->getFloat(qelParamCode::kMix, &mix);
    return out + std::to_string(static_cast<int>(mix));
  }
  std::string rackOf(size_t program) {
    std::string out;
    for (int32_t c : kPrograms[program].cores) out += c == kTestGainCore ? "test_gain " : "test_amp ";
    return out + std::to_string(static_cast<int>(kPrograms[program].mix));
  }

  Bank storeBank() {
    for (const StoredProgram& p : kPrograms) {
      playChain(p.cores, p.mix);
      EXPECT_GE(this->engine->savePresetToBank("Mine", 0, p.name, -1), 0);
    }
    EXPECT_TRUE(this->engine->setBank(0));
    Bank b;
    b.bytes = qelTestReadFile(bankFile());
    b.at = recordsAt(b.bytes);
    EXPECT_EQ(b.at.size(), 3u);
    return b;
  }
  // The bank file as a user's hand left it, read again as a start reads it.
  void damage(const std::string& bytes) {
    qelTestWriteFile(bankFile(), bytes);
    store().buildCache();
  }
  std::string records() {
    qelBankHeader header{};
    std::vector<qelProgramRecord> recs;
    std::vector<std::string> passed;
    if (!store().readBank(bankFile(), header, &recs, &passed) || !passed.empty()) return "<damaged>";
    std::string out;
    for (const qelProgramRecord& r : recs) {
      std::string name;
      qelUtf32BufferToString(name, r.head.name, sizeof r.head.name);
      out += (out.empty() ? "" : " ") + std::to_string(r.head.programIndex) + ":" + name;
    }
    return out;
  }
  std::string keptBox(const std::string& line, const std::string& keptAs, const char* note = "") {
    return "Bank 0 \"Mine\" did not read whole:\n" + line +
           "\n\nThe bank was written without what did not read.\nThe file as it was is kept as\n" + keptAs + note;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& box : boxes.shown) out.push_back(box.text);
    boxes.shown.clear();
    return out;
  }

  qelTestMessagePresenter boxes;
};

template <typename Prec>
class DamagedBank : public DamagedBankFixture<Prec> {};
TYPED_TEST_SUITE(DamagedBank, qelPrecisions);

// Every row: the list, each listed program chosen in turn, then SAVE into program 0.
TYPED_TEST(DamagedBank, EveryDamageThroughLoadingAndSave) {
  auto& e = *this->engine;
  for (const DamageRow& row : kRows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(qelTestDataDir() + "/banks");
    const Bank bank = this->storeBank();
    const std::string damaged = row.damage(bank);
    this->damage(damaged);
    std::vector<int32_t> listed;
    for (const qelNamedId& p : this->store().getCachedPresetNames(0)) listed.push_back(p.id);
    EXPECT_EQ(listed, row.listed);
    this->texts();

    // What plays before: a chain no program holds, then each listed program chosen.
    this->playChain({kTestAmpCore, kTestGainCore}, 77.0f);
    std::string playing = this->rack();
    int32_t current = e.getCurrentProgramId();
    for (int32_t p : row.listed) {
      SCOPED_TRACE(p);
      EXPECT_TRUE(e.loadProgram(p));
      if (p == row.unreadable) {
        const std::vector<std::string> refused{"The program cannot be read from its bank.\n" + row.why + "\n(" +
                                               this->bankFile() + ")\n\nThe chain that plays stays as it was."};
        EXPECT_EQ(this->rack(), playing);
        EXPECT_EQ(e.getCurrentProgramId(), current);
        EXPECT_EQ(this->texts(), refused);
        // A MIDI program change to it is refused alike; its export says the same of it.
        EXPECT_TRUE(e.receiveMidi(0xC0, p, 0));
        EXPECT_EQ(this->rack(), playing);
        EXPECT_EQ(this->texts(), refused);
        const std::string file = qelTestDataDir() + "/x.Keloprogram";
        const qelStoreResult exported = this->store().exportPreset(0, p, file);
        EXPECT_EQ(exported.failure, qelStoreResult::Failure::NotWritten);
        EXPECT_EQ(exported.box, "The program could not be exported:\nThe program cannot be read from its bank.\n" +
                                    row.why + "\n(" + file + ")");
      } else {
        EXPECT_EQ(this->rack(), this->rackOf(static_cast<size_t>(p)));
        EXPECT_EQ(e.getCurrentProgramId(), p);
        EXPECT_TRUE(this->texts().empty());
        playing = this->rack();
        current = p;
      }
    }
    // A refused load leaves the file as it was: only a rewrite keeps it aside.
    EXPECT_EQ(qelTestReadFile(this->bankFile()), damaged);
    EXPECT_FALSE(std::filesystem::exists(this->bankFile() + ".unreadable"));

    EXPECT_EQ(e.savePresetToBank("", 0, "Saved", 0), 0);
    if (row.line) {
      EXPECT_EQ(this->texts(), std::vector<std::string>{this->keptBox(row.line(bank), this->bankFile() + ".unreadable")});
      EXPECT_EQ(qelTestReadFile(this->bankFile() + ".unreadable"), damaged);
    } else {
      EXPECT_TRUE(this->texts().empty());
      EXPECT_FALSE(std::filesystem::exists(this->bankFile() + ".unreadable"));
    }
    EXPECT_EQ(this->records(), row.afterSave);
    // The saved program is the one the first record of its number holds.
    const std::string before = this->rack();
    this->playChain({kTestGainCore}, 1.0f);
    EXPECT_TRUE(e.loadProgram(0));
    EXPECT_EQ(this->rack(), before);
  }
}

// DELETE in a bank that does not read whole keeps the file too, under the next free name:
// a file kept there before stays as it was.
TYPED_TEST(DamagedBank, DeleteKeepsTheFileBesideAnEarlierKeptOne) {
  auto& e = *this->engine;
  const Bank bank = this->storeBank();
  const std::string first = withWord(bank.bytes, bank.at[2] + 516, -5);
  this->damage(first);
  ASSERT_EQ(e.savePresetToBank("", 0, "Saved", 0), 0);
  this->texts();
  ASSERT_EQ(this->records(), "0:Saved 1:Lead");
  // Program 1's length damaged now; program 0 is shown and deleted.
  const std::string rewritten = qelTestReadFile(this->bankFile());
  const size_t lead = recordsAt(rewritten).at(1);
  const std::string second = withWord(rewritten, lead + 516, -5);
  this->damage(second);
  ASSERT_TRUE(e.loadProgram(0));
  this->texts();
  EXPECT_TRUE(e.resetProgram(false));
  const std::string line = "Program 1 \"Lead\" has a damaged length. The " + std::to_string(second.size() - lead) +
                           " bytes from its record on were not read.";
  EXPECT_EQ(this->texts(), std::vector<std::string>{this->keptBox(line, this->bankFile() + ".unreadable.2",
                                                                  "\n(a bank file kept there before stays as it was)")});
  EXPECT_EQ(qelTestReadFile(this->bankFile() + ".unreadable"), first);
  EXPECT_EQ(qelTestReadFile(this->bankFile() + ".unreadable.2"), second);
  EXPECT_EQ(this->records(), "");
}

// A bank that did not read whole, kept aside, and then not written (a full disk): one box
// names what was passed over, that nothing was stored and why, and where the file is kept.
TYPED_TEST(DamagedBank, AKeptFileThatCannotBeRewrittenSaysBothInOneBox) {
  auto& e = *this->engine;
  const Bank bank = this->storeBank();
  const std::string damaged = withWord(bank.bytes, bank.at[1] + 516, -5);
  this->damage(damaged);
  this->texts();
  {
    qelTestFullDisk full;
    EXPECT_EQ(e.savePresetToBank("", 0, "Saved", 0), -1);
  }
  const std::string file = this->bankFile();
  EXPECT_EQ(this->texts(), std::vector<std::string>{
                               "Bank 0 \"Mine\" did not read whole:\nProgram 1 \"Lead\" has a damaged length. The " +
                               std::to_string(damaged.size() - bank.at[1]) +
                               " bytes from its record on were not read.\n\nProgram 0 \"Saved\" was not stored.\nBank 0 "
                               "\"Mine\" could not be written:\nNo space left on device\n(" +
                               file + ")\n\nNothing was stored: the bank file stays as it was.\nThe file as it was is "
                               "also kept as\n" + file + ".unreadable"});
  EXPECT_EQ(qelTestReadFile(file), damaged);
  EXPECT_EQ(qelTestReadFile(file + ".unreadable"), damaged);
}

// Where the file cannot be kept aside, the bank is not written: the box says why, the
// file and the program shown stay as they were, and a program import into it adds no box
// of its own.
TYPED_TEST(DamagedBank, AFileThatCannotBeKeptIsNotRewritten) {
  auto& e = *this->engine;
  const Bank bank = this->storeBank();
  const std::string damaged = withWord(bank.bytes, bank.at[1] + 516, -5);
  this->damage(damaged);
  // Every name a kept file may take is taken.
  for (int n = 1; n <= 99; ++n) {
    std::string name = this->bankFile() + ".unreadable";
    if (n > 1) name.append(".").append(std::to_string(n));
    qelTestWriteFile(name, "x");
  }
  ASSERT_TRUE(e.loadProgram(0));
  const std::string program = qelTestDataDir() + "/clean.Keloprogram";
  ASSERT_FALSE(this->store().exportPreset(0, 0, program).failed());
  this->texts();
  const std::string unkept = "Bank 0 \"Mine\" did not read whole:\nProgram 1 \"Lead\" has a damaged length. The " +
                             std::to_string(damaged.size() - bank.at[1]) +
                             " bytes from its record on were not read.\n\nThe file could not be kept aside, so the "
                             "bank is not written:\nnothing was changed in it, and its file stays as it was.\n(" +
                             this->bankFile() + ")";
  qelScriptedFileChooser chooser;
  for (const std::string what : {"SAVE", "DELETE", "IMPORT"}) {
    SCOPED_TRACE(what);
    std::vector<std::string> expected{unkept};
    if (what == "SAVE") {
      EXPECT_EQ(e.savePresetToBank("", 0, "Saved", 0), -1);
    } else if (what == "DELETE") {
      EXPECT_FALSE(e.resetProgram(false));
    } else {
      // The program import into a new place: after its question, the store's box alone.
      chooser.paths.push_back(program);
      this->boxes.answers.push_back(kQelAnswerNo);
      EXPECT_EQ(e.importProgram("Keloprogram"), -1);
      ASSERT_FALSE(this->boxes.shown.empty());
      expected.insert(expected.begin(), this->boxes.shown.front().text);
    }
    EXPECT_EQ(this->texts(), expected);
    EXPECT_EQ(qelTestReadFile(this->bankFile()), damaged);
    EXPECT_EQ(e.getCurrentProgramId(), 0);
    EXPECT_EQ(this->rack(), this->rackOf(0));
  }
  // The store's answer carries the box's words; it shows nothing itself.
  const uint8_t one = 1;
  const qelStoreResult result = this->store().store("", 0, "x", -1, &one, 1);
  EXPECT_EQ(result.index, -1);
  EXPECT_EQ(result.failure, qelStoreResult::Failure::Refused);
  EXPECT_EQ(result.box, unkept);
  EXPECT_TRUE(this->texts().empty());
}

}  // namespace
