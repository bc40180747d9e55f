// Every reader of a bank file takes its records through one walk, so that the list, the
// loading, the store's rewrite, the export of its programs and the import agree on what a
// record is. Each row is one bank file; its columns say what each reader does with it.

#include "engine/preset/qelPresetManager.h"
#include "framework/qelAppPaths.h"
#include "qelBankFileBytes.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestStored.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

constexpr int32_t kBank = 0;

std::string withWord(std::string bytes, size_t at, int32_t value) {
  std::memcpy(&bytes[at], &value, 4);
  return bytes;
}

struct WalkRow {
  const char* name;
  std::string bytes;
  std::vector<int32_t> listed;  // the program list, in file order
  std::string program2;         // what loading program 2 gives; "<none>" when nothing
  std::string keptAfterSave;    // number:data of every record after program 2 is saved as "N"
  std::string importRefusal;    // empty: the import takes the file
  std::string exported;         // the files the bank's programs export to, name=data
  std::string passedOver;       // what the save's box lists; empty: the file read whole
};
void PrintTo(const WalkRow& row, std::ostream* os) { *os << row.name; }

constexpr size_t kRecord = sizeof(qelProgramRecordHead);
constexpr size_t kFirst = sizeof(qelBankHeader);

// Bytes that hold nothing of the format, the same ones on every machine.
std::string stray(size_t n) {
  std::mt19937 rng(static_cast<uint32_t>(n));
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

const std::string kOneProgram = qelBankBytes("b", {{3, "c", "C"}});
std::string strayAfterProgram3(size_t n) {
  return "File is corrupt.\nThe " + std::to_string(n) + " bytes after program 3 \"c\" form no program record.";
}
std::string strayNotRead(size_t n) {
  return "The last " + std::to_string(n) + " bytes of the file, which form no program record, were not read.";
}

const WalkRow kRows[] = {
    {"Whole", qelBankBytes("b", {{3, "c", "C"}, {2, "b", "B"}}), {3, 2}, "B", "2:N 3:C", "", "x_02_b.p=B x_03_c.p=C", ""},
    // A record of no bytes holds no program: nothing shows it, the number stays free, and
    // a program stored under it takes its place.
    {"ZeroLength", qelBankBytes("b", {{2, "e", ""}, {3, "c", "C"}}), {3}, "<none>", "2:N 3:C",
     "File is corrupt.\nProgram 2 \"e\" holds no program data.", "x_03_c.p=C", ""},
    {"ZeroLengthBeforeItsProgram", qelBankBytes("b", {{2, "e", ""}, {2, "b", "B"}}), {2}, "B", "2:N",
     "File is corrupt.\nProgram 2 \"e\" holds no program data.", "x_02_b.p=B", ""},
    // The first record of a number is the program; a later one is kept, never shown.
    {"TwoOfOneNumber", qelBankBytes("b", {{2, "a", "A"}, {3, "c", "C"}, {2, "b", "B"}}), {2, 3}, "A", "2:N 2:B 3:C",
     "File is corrupt.\nProgram 2 \"b\" has the number of a program before it.", "x_02_a.p=A x_03_c.p=C", ""},
    {"NumberOutsideTheBank", qelBankBytes("b", {{200, "h", "H"}, {3, "c", "C"}}), {3}, "<none>", "2:N 3:C 200:H",
     "File is corrupt.\nProgram 200 \"h\": programs are numbered 0 to 127.", "x_03_c.p=C", ""},
    // A cut record keeps its name in the list; nothing after it is found, and the store's
    // next rewrite leaves it out, after keeping the file aside.
    {"DataCutShort", qelBankBytes("b", {{3, "c", "C"}, {2, "b", "BBBB"}, {4, "d", "D"}}).substr(0, kFirst + 2 * kRecord + 3),
     {3, 2}, "<none>", "2:N 3:C", "File is corrupt.\nProgram 2 \"b\" runs past the end of the file.", "x_03_c.p=C",
     "Program 2 \"b\" runs past the end of the file. The 522 bytes from its record on were not read."},
    {"NegativeLength", withWord(qelBankBytes("b", {{3, "c", "C"}, {2, "b", "B"}}), kFirst + kRecord + 1 + 516, -5),
     {3, 2}, "<none>", "2:N 3:C", "File is corrupt.\nProgram 2 \"b\" has a damaged length.", "x_03_c.p=C",
     "Program 2 \"b\" has a damaged length. The 521 bytes from its record on were not read."},
    {"HeadCut", qelBankBytes("b", {{3, "c", "C"}}) + std::string(100, '\0'), {3}, "<none>", "2:N 3:C",
     "File is corrupt.\nThe record after program 3 \"c\" is cut short.", "x_03_c.p=C",
     "The last 100 bytes of the file, too few for a program record, were not read."},
    // Stray bytes after the last record are told as bytes, with their count, whether or not
    // they are as long as a record head: never listed as a program of some number.
    {"StrayBytesFewerThanAHead", kOneProgram + stray(kRecord - 1), {3}, "<none>", "2:N 3:C",
     "File is corrupt.\nThe record after program 3 \"c\" is cut short.", "x_03_c.p=C",
     "The last 519 bytes of the file, too few for a program record, were not read."},
    {"StrayBytesOfAHead", kOneProgram + stray(kRecord), {3}, "<none>", "2:N 3:C", strayAfterProgram3(520),
     "x_03_c.p=C", strayNotRead(520)},
    {"StrayBytesOneMoreThanAHead", kOneProgram + stray(kRecord + 1), {3}, "<none>", "2:N 3:C",
     strayAfterProgram3(521), "x_03_c.p=C", strayNotRead(521)},
    {"StrayBytes600", kOneProgram + stray(600), {3}, "<none>", "2:N 3:C", strayAfterProgram3(600), "x_03_c.p=C",
     strayNotRead(600)},
    {"StrayBytesAfterTheHeader", qelBankBytes("b", {}) + stray(600), {}, "<none>", "2:N",
     "File is corrupt.\nThe 600 bytes after the bank's header form no program record.", "", strayNotRead(600)},
    // A name of text cannot make a cut record a program when its number is outside the bank.
    {"CutRecordOutsideTheBank",
     qelBankBytes("b", {{3, "c", "C"}, {200, "h", "HHHH"}}).substr(0, kFirst + 2 * kRecord + 3), {3}, "<none>", "2:N 3:C", strayAfterProgram3(522), "x_03_c.p=C", strayNotRead(522)},
    // A record whose length frames it is the record it says it is, whatever its name holds.
    {"AProgramWhoseNameHoldsNoText",
     withWord(qelBankBytes("b", {{3, "c", "C"}, {2, "", "B"}}), kFirst + kRecord + 1 + 4, -1), {3, 2}, "B", "2:N 3:C", "", "x_02_\xEF\xBF\xBD.p=B x_03_c.p=C", ""},
};

// The box of a rewrite of bank 0 "b" that kept the file aside.
std::string keptBox(const std::string& passedOver, const std::string& keptAs) {
  return "Bank 0 \"b\" did not read whole:\n" + passedOver +
         "\n\nThe bank was written without what did not read.\nThe file as it was is kept as\n" + keptAs;
}

class BankRecordWalk : public ::testing::TestWithParam<WalkRow> {
 protected:
  void SetUp() override {
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    std::filesystem::create_directories(qelTestDataDir() + "/banks");
  }
  void TearDown() override { qelResetAppPaths(); }

  static std::string content(qelPresetManager& m, int32_t index) {
    qelAlignedBuffer<uint8_t> buf;
    if (!m.getPresetContent(kBank, index, buf)) return "<none>";
    return std::string(reinterpret_cast<const char*>(buf.pData), static_cast<size_t>(buf.iLength));
  }
  static std::string records(qelPresetManager& m) {
    qelBankHeader header{};
    std::vector<qelProgramRecord> recs;
    if (!m.readBank(m.getBankFileName(kBank), header, &recs)) return "<unreadable>";
    std::string out;
    for (const qelProgramRecord& r : recs) {
      if (!out.empty()) out += ' ';
      out += std::to_string(r.head.programIndex);
      out += ':';
      out.append(r.data.begin(), r.data.end());
    }
    return out;
  }
  // The program files written, each with the chunk it holds.
  static std::string exported(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      const std::string bytes = qelTestReadFile(e.path().string());
      files.push_back(e.path().filename().string() + "=" + bytes.substr(std::min(bytes.size(), kRecord)));
    }
    std::sort(files.begin(), files.end());
    std::string out;
    for (const std::string& f : files) {
      if (!out.empty()) out += ' ';
      out += f;
    }
    return out;
  }

  qelTestMessagePresenter presenter;
};

TEST_P(BankRecordWalk, EveryReaderTakesTheRecordsAlike) {
  const WalkRow& row = GetParam();
  const std::string source = qelTestDataDir() + "/source.bank";
  qelTestWriteFile(source, row.bytes);
  qelTestWriteFile(qelTestDataDir() + "/banks/0.bank", row.bytes);
  qelPresetManager m(0);

  std::vector<int32_t> listed;
  for (const qelNamedId& p : m.getCachedPresetNames(kBank)) listed.push_back(p.id);
  EXPECT_EQ(listed, row.listed);
  EXPECT_EQ(m.getPresetsInBank(kBank), static_cast<int32_t>(row.listed.size()));
  EXPECT_EQ(content(m, 2), row.program2);

  const std::string folder = qelTestMakeTempDir("qel-walk-export");
  m.exportPresetsInBank(kBank, folder + "/x_", "p");
  EXPECT_EQ(exported(folder), row.exported);

  const qelStoreResult result = m.importBank(source);
  const int32_t id = result.index;
  EXPECT_EQ(result.box, row.importRefusal.empty() ? std::string()
                                                  : "The bank could not be imported:\n" + row.importRefusal + "\n(" +
                                                        source + ")\n\nNo bank was added.");
  EXPECT_EQ(id < 0, !row.importRefusal.empty());
  if (id >= 0) {
    std::vector<int32_t> imported;
    for (const qelNamedId& p : m.getCachedPresetNames(id)) imported.push_back(p.id);
    EXPECT_EQ(imported, row.listed);
  }

  presenter.shown.clear();
  ASSERT_EQ(qelTestStored(m.store("", kBank, "n", 2, reinterpret_cast<const uint8_t*>("N"), 1)), 2);
  EXPECT_EQ(records(m), row.keptAfterSave);
  EXPECT_EQ(content(m, 2), "N");
  const std::string kept = m.getBankFileName(kBank) + ".unreadable";
  if (row.passedOver.empty()) {
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(kept));
  } else {
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].text, keptBox(row.passedOver, kept));
    EXPECT_EQ(qelTestReadFile(kept), row.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BankRecordWalk, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

class BankRecordStore : public BankRecordWalk {};

// Removing a program of a number stored twice shows the later record: nothing is lost.
TEST_F(BankRecordStore, RemovingTheFirstOfTwoRecordsOfANumberShowsTheSecond) {
  qelTestWriteFile(qelTestDataDir() + "/banks/0.bank", qelBankBytes("b", {{2, "a", "A"}, {2, "b", "B"}}));
  qelPresetManager m(0);
  ASSERT_EQ(qelTestStored(m.store("", kBank, "", 2, nullptr, 0)), 2);
  EXPECT_EQ(records(m), "2:B");
  EXPECT_EQ(m.getPresetName(kBank, 2), "b");
  EXPECT_EQ(content(m, 2), "B");
}

// Records after the 128 a bank keeps are never read: a rewrite keeps the file aside first.
TEST_F(BankRecordStore, RecordsAfterTheFirst128AreKeptAside) {
  std::vector<qelBankProgram> programs;
  for (int32_t i = 0; i < 130; ++i) programs.push_back({i, "p", "D"});
  const std::string bytes = qelBankBytes("b", programs);
  qelTestWriteFile(qelTestDataDir() + "/banks/0.bank", bytes);
  qelPresetManager m(0);
  ASSERT_EQ(qelTestStored(m.store("", kBank, "n", 2, reinterpret_cast<const uint8_t*>("N"), 1)), 2);
  const std::string kept = m.getBankFileName(kBank) + ".unreadable";
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].text,
            keptBox("2 records after the first 128 were not read: a bank holds no more.", kept));
  EXPECT_EQ(qelTestReadFile(kept), bytes);
  EXPECT_EQ(m.getPresetsInBank(kBank), 128);
}

// The store never writes a record of no bytes: it would hold no program.
TEST_F(BankRecordStore, DataOfNoBytesIsNotStored) {
  qelTestWriteFile(qelTestDataDir() + "/banks/0.bank", qelBankBytes("b", {{2, "a", "A"}}));
  qelPresetManager m(0);
  const uint8_t none = 0;
  EXPECT_EQ(qelTestStored(m.store("", kBank, "x", 2, &none, 0)), -1);
  EXPECT_EQ(qelTestStored(m.store("", kBank, "x", -1, &none, 0)), -1);
  EXPECT_EQ(records(m), "2:A");
}

}  // namespace
