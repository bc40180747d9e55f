/*
 * Exercises qelPresetManager against real bank files in a test folder: storing, replacing,
 * removing, naming, bank creation and deletion, export, import, and the answers to damaged or
 * unwritable files. The fixture points the process-wide paths at the test folder, tests lay down
 * bank files byte by byte, and a manager built afterwards reads them. Results are checked from two
 * sides, through the manager's queries and through the bytes on disk, so a cache that drifts from
 * its file shows up. Paths must be set before a manager is built or a bank is written.
 */
#include "engine/preset/qelPresetManager.h"
#include "qelBankFileBytes.h"
#include "framework/qelAppPaths.h"
#include "framework/qelUnicode.h"
#include "framework/qelUtf32Field.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestUnwritableFolder.h"
#include "support/qelTestStored.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

class PresetManager : public ::testing::Test {
 protected:
  // The paths are process-wide, so they are cleared before they are set: a value left by an
  // earlier test could otherwise decide where banks are looked for.
  void SetUp() override {
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    banks = qelTestDataDir() + "/banks";
    std::filesystem::create_directories(banks);
  }
  void TearDown() override { qelResetAppPaths(); }
  // Writes past the manager, straight to the path it reads. Tests can thus hold bytes the manager
  // would not write itself, and can change the folder while a manager is alive.
  void writeBank(int32_t id, const std::string& bytes) {
    qelTestWriteFile(banks + "/" + std::to_string(id) + ".bank", bytes);
  }
  // Ids come back in listing order, unsorted, so comparisons also check order: a bank holding
  // records 1 and 0 gives {1, 0}.
  std::vector<int32_t> indices(qelPresetManager& m, int32_t bank) {
    std::vector<int32_t> v;
    for (const auto& p : m.getCachedPresetNames(bank)) v.push_back(p.id);
    return v;
  }
  std::string content(qelPresetManager& m, int32_t bank, int32_t index) {
    qelAlignedBuffer<uint8_t> buf;
    if (!m.getPresetContent(bank, index, buf)) return "<none>";
    return std::string(reinterpret_cast<const char*>(buf.pData), static_cast<size_t>(buf.iLength));
  }

  std::string banks;
  // Collects the boxes shown during a test, so a refusal can be counted and its text compared
  // without a window.
  qelTestMessagePresenter presenter;
};

TEST_F(PresetManager, FreshDataDirectoryFirstSaveCreatesTheBank) {
  // Takes away the folder SetUp made: the store must now create both the folder and the bank file.
  std::filesystem::remove_all(banks);
  qelPresetManager m(0);
  EXPECT_EQ(m.getFirstAvailableBankID(), -1);
  EXPECT_EQ(qelTestStored(m.store("", 0, "Clean", -1, reinterpret_cast<const uint8_t*>("TQ2a"), 4)), 0);
  EXPECT_TRUE(m.checkBankID(0));
  EXPECT_EQ(m.getCachedBankNames().front().name, "Empty bank");
  EXPECT_EQ(m.getPresetName(0, 0), "Clean");
  EXPECT_EQ(content(m, 0, 0), "TQ2a");
  // 1556 bytes in all: the 1032-byte bank header, the 520-byte fixed part of one record, and the
  // four content bytes.
  EXPECT_EQ(qelTestReadFile(banks + "/0.bank").size(), 1032u + 520u + 4u);
}

TEST_F(PresetManager, SaveTakesTheFirstFreeIndexAndKeepsOrder) {
  writeBank(0, qelBankBytes("Mine", {{0, "a", "A"}, {1, "b", "B"}, {3, "d", "D"}}));
  qelPresetManager m(0);
  // Index -1 asks for a free slot. With 0, 1 and 3 taken the answer is 2, and the new record is
  // listed between 1 and 3, not at the end.
  EXPECT_EQ(qelTestStored(m.store("", 0, "c", -1, reinterpret_cast<const uint8_t*>("CC"), 2)), 2);
  EXPECT_EQ(indices(m, 0), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(content(m, 0, 2), "CC");
  EXPECT_EQ(m.getCachedBankNames().front().name, "Mine");
  // Offset 520 lies inside the 1032-byte header, so a store that rebuilt the header from the
  // bank's name alone would lose this byte.
  EXPECT_EQ(qelTestReadFile(banks + "/0.bank")[520], 'R');  // reserved bytes kept
}

TEST_F(PresetManager, FullBankRefusesAndStaysAsItWas) {
  std::vector<qelBankProgram> all;
  // Indices 0 to 127 are all used, which leaves index -1 nothing to find. The file is compared
  // whole afterwards, since a refused store must not have begun to rewrite it.
  for (int i = 0; i < 128; ++i) all.push_back({i, "p", "x"});
  writeBank(0, qelBankBytes("Full", all));
  const std::string before = qelTestReadFile(banks + "/0.bank");
  qelPresetManager m(0);
  EXPECT_EQ(qelTestStored(m.store("", 0, "q", -1, reinterpret_cast<const uint8_t*>("y"), 1)), -1);
  EXPECT_EQ(qelTestReadFile(banks + "/0.bank"), before);
}

// One call, store, does all three jobs: a given index replaces that program, a null buffer of
// length 0 removes it, and the first argument can rename the bank along the way. Each step starts
// from the file the step before left, so the order of the calls matters.
TEST_F(PresetManager, ReplaceRemoveAndRename) {
  writeBank(0, qelBankBytes("Old", {{0, "a", "A"}, {1, "b", "B"}}));
  qelPresetManager m(0);
  EXPECT_EQ(qelTestStored(m.store("New", 0, "bee", 1, reinterpret_cast<const uint8_t*>("BBB"), 3)), 1);
  EXPECT_EQ(m.getPresetName(0, 1), "bee");
  EXPECT_EQ(content(m, 0, 1), "BBB");
  EXPECT_EQ(content(m, 0, 0), "A");
  EXPECT_EQ(m.getCachedBankNames().front().name, "New");
  EXPECT_EQ(qelTestStored(m.store("", 0, "", 0, nullptr, 0)), 0);  // removes program 0
  EXPECT_EQ(indices(m, 0), (std::vector<int32_t>{1}));
  EXPECT_EQ(m.getCachedBankNames().front().name, "New");
  EXPECT_EQ(m.getPresetName(0, 0), "<EMPTY>");
  // An explicit index is taken as it is, even with lower slots free. The name field is 512 bytes
  // of UTF-32, 128 units, and one is kept for the terminator, so 200 letters are cut to 127.
  EXPECT_EQ(qelTestStored(m.store("", 0, std::string(200, 'n'), 5, reinterpret_cast<const uint8_t*>("z"), 1)), 5);
  EXPECT_EQ(m.getPresetName(0, 5), std::string(127, 'n'));
}

TEST_F(PresetManager, NewBankTakesTheFirstFreeId) {
  for (int id : {0, 1, 2, 5}) writeBank(id, qelBankBytes("b", {}));
  qelPresetManager m(0);
  // Ids 0, 1, 2 and 5 exist, so the first gap is 3. In the name list the new bank also sits at
  // position 3, because the banks before it are 0, 1 and 2.
  EXPECT_EQ(m.newBank().index, 3);
  EXPECT_EQ(m.getPresetsInBank(3), 0);
  EXPECT_EQ(m.getCachedBankNames()[3].name, "Empty bank");
  // These files appear after the manager was built, yet newBank must count them: a choice made
  // from an old listing would overwrite a bank.
  for (int id = 0; id < 256; ++id) writeBank(id, qelBankBytes("b", {}));
  const qelStoreResult none = m.newBank();
  EXPECT_EQ(none.index, -1);
  EXPECT_EQ(none.failure, qelStoreResult::Failure::Full);
  EXPECT_EQ(none.box,
            "Every bank number from 0 to 255 is taken.\nDelete a bank you no longer need to make room for a new one.");
}

// The index deleteBank returns is the bank to go on with, not the one deleted: after 2 is removed
// it is 4. At least one bank remains, so deleting the last one empties it and gives back its own
// id.
TEST_F(PresetManager, DeleteBankRules) {
  writeBank(2, qelBankBytes("two", {{0, "a", "A"}}));
  writeBank(4, qelBankBytes("four", {{0, "a", "A"}}));
  qelPresetManager m(0);
  EXPECT_EQ(m.deleteBank(9).index, 2);  // no such file: nothing removed
  EXPECT_EQ(m.getCachedBankNames().size(), 2u);
  EXPECT_EQ(m.deleteBank(2).index, 4);
  EXPECT_FALSE(std::filesystem::exists(banks + "/2.bank"));
  EXPECT_EQ(m.deleteBank(4).index, 4);  // the only bank is emptied, not removed
  EXPECT_TRUE(m.checkBankID(4));
  EXPECT_EQ(m.getPresetsInBank(4), 0);
  EXPECT_EQ(m.getCachedBankNames().front().name, "Empty bank");
}

TEST_F(PresetManager, QueriesAndNeighbours) {
  writeBank(1, qelBankBytes("b", {{0, "zero", "0"}, {4, "four", "4"}, {9, "nine", "9"}}));
  qelPresetManager m(0);
  EXPECT_EQ(m.getPresetsInBank(7), 0);
  EXPECT_FALSE(m.checkBankID(-1));
  EXPECT_FALSE(m.checkBankID(0));
  EXPECT_TRUE(m.checkBankID(1));
  EXPECT_EQ(m.getFirstAvailableBankID(), 1);
  // From 4 the listed neighbours are 9 and 0, with the gaps skipped. At either end there is no
  // neighbour and the starting index comes back, so stepping does not wrap round.
  EXPECT_EQ(m.getPresetIDNextPrev(1, 4, true), 9);
  EXPECT_EQ(m.getPresetIDNextPrev(1, 4, false), 0);
  EXPECT_EQ(m.getPresetIDNextPrev(1, 9, true), 9);
  EXPECT_EQ(m.getPresetIDNextPrev(1, 0, false), 0);
}

// Program indices in a bank file may lie anywhere: the neighbours of an index outside
// 0..127 are the nearest listed slots, found without walking the integer range.
TEST_F(PresetManager, NeighboursOfIndicesOutsideTheBank) {
  // Records are deliberately out of order, so the nearest slot has to be found by value and not by
  // position in the file.
  writeBank(1, qelBankBytes("b", {{INT32_MIN, "low", "L"}, {5, "five", "5"}, {200, "high", "H"}, {2, "two", "2"},
                               {INT32_MAX, "top", "T"}}));
  qelPresetManager m(0);
  struct Case {
    int32_t from;
    bool next;
    int32_t expected;
  };
  // Results come from slots 0 to 127, here 2 and 5, or are the start itself when no such slot lies
  // that way. From INT32_MAX backwards the answer is 5, passing over the listed 200; from 5
  // forwards it stays 5. The two extreme starts also catch a search that adds or subtracts 1 and
  // overflows.
  const Case cases[] = {
      {INT32_MIN, true, 2}, {INT32_MIN, false, INT32_MIN}, {INT32_MAX, false, 5}, {INT32_MAX, true, INT32_MAX},
      {200, false, 5},      {-7, true, 2},                 {3, true, 5},        {3, false, 2},
      {5, true, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.getPresetIDNextPrev(1, c.from, c.next), c.expected) << c.from << (c.next ? " next" : " prev");
}

TEST_F(PresetManager, FactoryBanksAreReadOnly) {
  writeBank(2, qelBankBytes("factory", {{0, "a", "A"}}));
  // The argument is the first writable bank: banks 0 to 4 are read-only to this manager and 5 is
  // the first it may change.
  qelPresetManager m(5);
  EXPECT_EQ(qelTestStored(m.store("", 2, "x", 0, reinterpret_cast<const uint8_t*>("x"), 1)), -1);
  const qelStoreResult deleted = m.deleteBank(2);
  EXPECT_EQ(deleted.index, -1);
  EXPECT_EQ(deleted.failure, qelStoreResult::Failure::FactoryBank);
  deleted.tell();
  // The question acts on nothing: whoever asks it tells the user.
  EXPECT_FALSE(m.isBankWritable(2));
  EXPECT_TRUE(m.isBankWritable(5));
  // Two boxes, one for the refused store and one for the refused delete. The isBankWritable query
  // in between adds none.
  ASSERT_EQ(presenter.shown.size(), 2u);
  for (const auto& box : presenter.shown) EXPECT_EQ(box.text, qelPresetManager::factoryBank().box);
  // Numbers 0, 1, 3 and 4 have no file but lie in the read-only range, so the search for a free id
  // starts at 5.
  EXPECT_EQ(m.newBank().index, 5);
}

// One damaged or borderline file and what may still be read from it. The programs are expected in
// file order.
struct BankFileRow {
  const char* name;
  std::string bytes;
  bool listed;
  std::vector<int32_t> programs;
  std::string program0;  // content of program 0, "<none>" when unreadable
};
// GoogleTest finds this by argument type and prints the row's name in failure messages in place of
// its raw bytes.
void PrintTo(const BankFileRow& row, std::ostream* os) { *os << row.name; }

class MalformedBank : public PresetManager, public ::testing::WithParamInterface<BankFileRow> {};

// Damage is judged at three levels: the header decides whether the bank is listed, the fixed part
// of a record whether its index is listed, and the data size whether its content loads. A row can
// pass one level and fail the next.
TEST_P(MalformedBank, ReadsOnlyWhatIsWhole) {
  const auto& row = GetParam();
  writeBank(0, row.bytes);
  qelPresetManager m(0);
  EXPECT_EQ(m.checkBankID(0), row.listed);
  EXPECT_EQ(indices(m, 0), row.programs);
  EXPECT_EQ(content(m, 0, 0), row.program0);
}

// The size field follows the 4-byte index and the 512-byte name, hence 516 within a record.
// recordOffset counts from the end of the bank header, so 0 means the first record.
std::string withDataSize(std::string bytes, size_t recordOffset, int32_t size) {
  std::memcpy(&bytes[1032 + recordOffset + 516], &size, 4);
  return bytes;
}

std::vector<qelBankProgram> many(int n) {
  std::vector<qelBankProgram> v;
  for (int i = 0; i < n; ++i) v.push_back({i, "p", "d"});
  return v;
}

// In lastRecordCut the kept length is the header, a whole first record of 520 + 1 bytes, and 522
// bytes of the second: its fixed part and two of its four data bytes. Index 0 is therefore listed
// while its content is not loadable. The huge and negative sizes check that a stored length is
// tested against the file before it is used.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedBank,
    ::testing::Values(
        BankFileRow{"version3", qelBankBytes("b", {{0, "a", "A"}}, 3), false, {}, "<none>"},
        BankFileRow{"shortHeader", qelBankBytes("b", {}).substr(0, 1000), false, {}, "<none>"},
        BankFileRow{"headerOnly", qelBankBytes("b", {}), true, {}, "<none>"},
        BankFileRow{"lastRecordCut", qelBankBytes("b", {{1, "a", "A"}, {0, "b", "BBBB"}}).substr(0, 1032 + 521 + 522),
                    true, {1, 0}, "<none>"},
        BankFileRow{"hugeDataSize", withDataSize(qelBankBytes("b", {{0, "a", "A"}}), 0, 0x7fffffff), true, {0},
                    "<none>"},
        BankFileRow{"negativeDataSize", withDataSize(qelBankBytes("b", {{0, "a", "A"}}), 0, -5), true, {0}, "<none>"},
        BankFileRow{"only128Read",
                    [] {
                      // 130 records, the last two repeating indices 0 and 1. Reading stops after
                      // 128, so the repeats are not listed and program 0 keeps its "d".
                      auto p = many(128);
                      p.push_back({0, "dup", "X"});
                      p.push_back({1, "dup", "Y"});
                      return qelBankBytes("b", p);
                    }(),
                    true,
                    [] {
                      std::vector<int32_t> v;
                      for (int i = 0; i < 128; ++i) v.push_back(i);
                      return v;
                    }(),
                    "d"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresetManager, CutRecordIsDroppedAtTheNextSave) {
  writeBank(0, qelBankBytes("b", {{1, "a", "A"}, {2, "b", "BBBB"}}).substr(0, 1032 + 521 + 522));
  qelPresetManager m(0);
  EXPECT_EQ(indices(m, 0), (std::vector<int32_t>{1, 2}));  // listed, though it cannot be loaded
  EXPECT_EQ(content(m, 0, 2), "<none>");
  // A store writes the bank anew from the records that are whole. Program 2, with two of its four
  // bytes left, is not carried over.
  EXPECT_EQ(qelTestStored(m.store("", 0, "c", 3, reinterpret_cast<const uint8_t*>("C"), 1)), 3);
  EXPECT_EQ(indices(m, 0), (std::vector<int32_t>{1, 3}));
}

TEST_F(PresetManager, SharedManagerIsCountedByReference) {
  qelPresetManager* a = createPresetManager(0);
  // While the shared manager lives, a second create returns it and its argument has no effect: the
  // first writable bank stays 0, not 5.
  qelPresetManager* b = createPresetManager(5);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->firstWritableBank(), 0);
  releasePresetManager(a);
  qelPresetManager* c = createPresetManager(0);
  EXPECT_EQ(c, a);  // still alive: one reference left
  releasePresetManager(c);
  // Three creates are matched by three releases, so this test leaves no reference behind for a
  // later one.
  releasePresetManager(b);
}

TEST_F(PresetManager, ExportProgramsOnePerFileWithSafeNames) {
  writeBank(0, qelBankBytes("b", {{3, "Lead", "L"}, {100, "Pad", "P"}, {4, "../../evil", "E"}, {5, "", "N"}}));
  qelPresetManager m(0);
  const std::string out = qelTestMakeTempDir("qel-export");
  // The second argument is a folder and a file name prefix in one string. The index is padded to
  // at least two digits, so 3 gives 03 and 100 stays 100.
  EXPECT_FALSE(m.exportPresetsInBank(0, out + "/x_", "p").failed());
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(out)) names.push_back(e.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  // Slashes and leading dots turn into underscores, so "../../evil" becomes "___.._evil" and stays
  // a plain file name. An empty name becomes a single underscore.
  EXPECT_EQ(names, (std::vector<std::string>{"x_03_Lead.p", "x_04____.._evil.p", "x_05__.p", "x_100_Pad.p"}));
  EXPECT_FALSE(std::filesystem::exists(qelTestDataDir() + "/evil.p"));
}

// Program names longer than a file name can be: every program is written, its file name
// cut on a character's boundary to what the folder's file system takes, and the list the
// export shows before it writes names the files it writes. Two names cut alike stay two
// files: the number in each keeps them apart.
TEST_F(PresetManager, ExportedFileNamesFitTheFolderAndEveryProgramIsWritten) {
  std::string cjk, emoji, accented;
  for (int i = 0; i < 100; ++i) cjk += "\u5B57";           // 100 letters, 300 bytes
  for (int i = 0; i < 75; ++i) emoji += "\U0001F3B8";      // 75 letters, 300 bytes
  for (int i = 0; i < 127; ++i) accented += "\u00E9";      // 127 letters, 254 bytes
  const std::vector<qelBankProgram> programs = {
      {1, cjk, "A"}, {2, emoji, "B"}, {3, "Lead", "C"}, {4, cjk, "D"}, {5, accented, "E"}, {100, "Pad", "F"}};
  writeBank(0, qelBankBytes("b", programs));
  qelPresetManager m(0);
  const std::string out = qelTestMakeTempDir("qel-export-long");
  // The limit is counted in bytes and belongs to the file system that holds the folder. pathconf
  // gives -1 on an error or when there is no limit, and the assertion below stops the test then.
  const long limit = pathconf(out.c_str(), _PC_NAME_MAX);
  ASSERT_GT(limit, 20);
  const std::vector<qelNamedId> listed = m.presetFileNames(0, out + "/x_", "p");
  const qelStoreResult exported = m.exportPresetsInBank(0, out + "/x_", "p");
  EXPECT_FALSE(exported.failed());
  EXPECT_TRUE(exported.box.empty());
  std::vector<std::string> written;
  for (const auto& e : std::filesystem::directory_iterator(out)) written.push_back(e.path().string());
  std::vector<std::string> shown;
  for (const qelNamedId& f : listed) shown.push_back(f.name);
  std::sort(written.begin(), written.end());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(written, shown) << "the files the export names are the files it writes";
  ASSERT_EQ(listed.size(), programs.size());
  // The list keeps the order of the bank's records, which lets entry i be checked against program
  // i.
  for (size_t i = 0; i < programs.size(); ++i) {
    const qelBankProgram& p = programs[i];
    SCOPED_TRACE(p.index);
    const std::string name = std::filesystem::path(listed[i].name).filename().string();
    EXPECT_TRUE(qelIsWellFormedUtf8(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
    EXPECT_LE(name.size(), static_cast<size_t>(limit));
    char number[8];
    std::snprintf(number, sizeof number, "x_%02d_", p.index);
    // With a limit of 255, the prefix "x_01_" and ".p" take 7 bytes and leave 248 for the name: 82
    // of the three-byte letters, 62 of the four-byte ones, or 124 of the two-byte ones. "Lead" and
    // "Pad" fit uncut.
    const std::string whole = number + p.name + ".p";
    if (whole.size() <= static_cast<size_t>(limit)) {
      EXPECT_EQ(name, whole);
    } else {
      // The longest head of the name that fits: one more letter (at most 4 bytes) would not.
      ASSERT_EQ(name.substr(0, std::strlen(number)), number);
      ASSERT_EQ(name.substr(name.size() - 2), ".p");
      const std::string head = name.substr(std::strlen(number), name.size() - std::strlen(number) - 2);
      EXPECT_EQ(p.name.compare(0, head.size(), head), 0);
      EXPECT_GT(name.size() + 4, static_cast<size_t>(limit));
    }
    // Each file holds its program whole, the name field as stored.
    const std::string bytes = qelTestReadFile(listed[i].name);
    ASSERT_EQ(bytes.size(), 520u + p.data.size());
    EXPECT_EQ(bytes.substr(520), p.data);
    std::string stored;
    // The cut concerns the file name alone: the 512-byte name field inside the file still holds
    // all the letters.
    qelUtf32BufferToString(stored, bytes.data() + 4, 512);
    EXPECT_EQ(stored, p.name);
  }
  // Entries 0 and 3 are programs 1 and 4, which share one long name.
  EXPECT_NE(listed[0].name, listed[3].name);
}

TEST_F(PresetManager, ExportedProgramFileLayout) {
  writeBank(0, qelBankBytes("b", {{7, "Big", std::string(5000, 'q')}, {8, "Empty", ""}}));
  qelPresetManager m(0);
  const std::string file = qelTestDataDir() + "/big.Keloprogram";
  EXPECT_FALSE(m.exportPreset(0, 7, file).failed());
  const std::string bytes = qelTestReadFile(file);
  ASSERT_EQ(bytes.size(), 5520u);
  // The length is given because the literal holds zero bytes. The first word is 1 although the
  // program's index is 7: the slot number is not carried into the exported file.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\1\0\0\0", 4));
  EXPECT_EQ(bytes.substr(4, 512), qelTestReadFile(banks + "/0.bank").substr(1032 + 4, 512));
  // Program 8 exists but has no content, and 9 does not exist. Both exports fail, and the one for
  // 8 leaves no file behind.
  EXPECT_TRUE(m.exportPreset(0, 8, qelTestDataDir() + "/empty.p").failed());
  EXPECT_TRUE(m.exportPreset(0, 9, qelTestDataDir() + "/none.p").failed());
  EXPECT_FALSE(std::filesystem::exists(qelTestDataDir() + "/empty.p"));
}

TEST_F(PresetManager, BankExportImportRoundTrip) {
  writeBank(0, qelBankBytes("Live set", {{0, "a", "A"}, {1, "b", "B"}}));
  qelPresetManager m(0);
  const std::string file = qelTestDataDir() + "/set.bank";
  EXPECT_FALSE(m.exportBank(0, file).failed());
  EXPECT_EQ(qelTestReadFile(file), qelTestReadFile(banks + "/0.bank"));
  EXPECT_TRUE(m.exportBank(3, qelTestDataDir() + "/none.bank").failed());
  // Each import takes the next free id, so importing the same file twice gives two banks and
  // replaces none.
  EXPECT_EQ(m.importBank(file).index, 1);
  EXPECT_EQ(m.importBank(file).index, 2);
  EXPECT_EQ(m.getCachedBankNames()[2].name, "Live set");
  EXPECT_EQ(indices(m, 2), (std::vector<int32_t>{0, 1}));
  qelBankHeader h{};
  ASSERT_TRUE(m.readBank(banks + "/2.bank", h, nullptr));
  // The source was exported from bank 0, so the id in the header must have been rewritten on
  // import to match the new file's number.
  EXPECT_EQ(h.bankId, 2);
  EXPECT_EQ(m.importBank(qelTestDataDir() + "/missing.bank").index, -1);
  qelAlignedBuffer<uint8_t> data;
  EXPECT_TRUE(m.getBankFileData(0, data));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.pData), static_cast<size_t>(data.iLength)),
            qelTestReadFile(banks + "/0.bank"));
  EXPECT_FALSE(m.getBankFileData(50, data));
  // The buffer still held bank 0 from the call before. A failed read must empty it, or a caller
  // would take the old bytes for bank 50.
  EXPECT_EQ(data.iLength, 0);
}

// A data folder without a banks folder, where none can be made (a read-only folder): the
// first bank file a store, NEW or IMPORT would write is not made, and each answer gives
// that as the reason, naming the bank file.
TEST_F(PresetManager, ABanksFolderThatCannotBeMadeIsTheStoresReason) {
  const std::string source = qelTestDataDir() + "/set.bank";
  // Written while the paths still point at the ordinary test folder, so the import can read its
  // source and fails at writing alone.
  qelTestWriteFile(source, qelBankBytes("Live set", {{0, "a", "A"}}));
  qelTestUnwritableFolder folder;
  if (folder.reason().empty()) GTEST_SKIP() << "no read-only folder can be made here";
  // The manager must be built after this switch, so that it works in the read-only folder from the
  // start.
  qelResetAppPaths();
  qelSetInstallationDir(folder.dir());
  qelSetDataDir("");
  qelPresetManager m(0);
  const std::string bank0 = folder.dir() + "/banks/0.bank";
  // The same reason has to appear word for word in all three boxes, each with its own text around
  // it.
  const std::string why = "The folder for banks could not be made: " + folder.reason() + "\n(" + bank0 + ")";
  const uint8_t one = 1;
  const qelStoreResult stored = m.store("", 0, "Clean", -1, &one, 1);
  EXPECT_EQ(stored.failure, qelStoreResult::Failure::NotWritten);
  EXPECT_EQ(stored.box, "The new program \"Clean\" was not stored.\nBank 0 \"Empty bank\" could not be written:\n" +
                            why + "\n\nNothing was stored: the bank file stays as it was.");
  const qelStoreResult made = m.newBank();
  EXPECT_EQ(made.failure, qelStoreResult::Failure::NotWritten);
  EXPECT_EQ(made.box, "Its file could not be written:\n" + why);
  const qelStoreResult imported = m.importBank(source);
  EXPECT_EQ(imported.failure, qelStoreResult::Failure::NotWritten);
  EXPECT_EQ(imported.box, "The bank could not be imported from\n" + source +
                              "\nIts new bank file could not be written:\n" + why + "\n\nNo bank was added.");
  EXPECT_FALSE(std::filesystem::exists(folder.dir() + "/banks"));
  // A failed write must not leave a bank in the cache that has no file.
  EXPECT_TRUE(m.getCachedBankNames().empty());
}

TEST_F(PresetManager, NoDataDirectoryMeansNoBankFiles) {
  // Undoes the paths SetUp gave. Without a data folder there is no bank file name to form, so
  // store and newBank must both answer -1.
  qelResetAppPaths();
  qelPresetManager m(0);
  EXPECT_EQ(m.getBankFileName(0), "");
  EXPECT_EQ(qelTestStored(m.store("", 0, "x", 0, reinterpret_cast<const uint8_t*>("x"), 1)), -1);
  EXPECT_EQ(m.newBank().index, -1);
}

}  // namespace
