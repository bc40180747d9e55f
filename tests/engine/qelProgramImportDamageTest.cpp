// A damaged program or bank file never replaces or adds a program: it is refused with a
// box that names the file and the reason, and the bank file stays byte for byte.

#include "engine/preset/qelBankRecords.h"
#include "engine/preset/qelPresetManager.h"
#include "qelExchangeTestKit.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <set>

#include <sys/stat.h>

namespace {

// The chunk starts here in a program file. Offsets inside a chunk need kHead added before they are
// used on the file's bytes.
constexpr size_t kHead = sizeof(qelProgramFileHead);
// 2^30 still fits an int32_t, so a length word in a file's head can state a size that matches a
// file this large.
constexpr int64_t kGiB = int64_t{1} << 30;

template <typename Prec>
using ProgramImportDamage = qelExchangeFixture<Prec>;
TYPED_TEST_SUITE(ProgramImportDamage, qelPrecisions);

// Copies with memcpy because at need not be aligned. All four bytes from at must lie inside the
// vector, and the value is stored in the machine's own byte order.
void setWord(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
int32_t word(const std::vector<uint8_t>& bytes, size_t at) {
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Offset of the first module record in a chunk.
size_t firstRecord(const std::vector<uint8_t>& chunk) {
  // The word at offset 72 counts the 16-byte assignment entries between the chunk header and the
  // records. With two entries the first record starts 32 bytes after the header.
  return sizeof(qelPresetChunkHeader) + 16u * static_cast<size_t>(word(chunk, 72));
}

// Distinct positions from from to the end, each byte changed.
void flipBytes(std::vector<uint8_t>& bytes, size_t from, size_t count) {
  // The fixed seed gives the same damage on every run, so a failing row can be repeated.
  std::mt19937 rng(52);
  std::set<size_t> done;
  // The second condition ends the loop once every position has been used, which matters when fewer
  // than count bytes follow from. With from at the very end nothing is changed; from must not lie
  // beyond it.
  while (done.size() < count && done.size() < bytes.size() - from) {
    const size_t at = from + rng() % (bytes.size() - from);
    if (!done.insert(at).second) continue;
    // The mask is 1 to 255 and never 0, so the byte is sure to differ. Positions already used are
    // skipped above, since a second XOR could restore the old value.
    bytes[at] ^= static_cast<uint8_t>(1 + rng() % 255);
  }
}

// Only start is written; resize_file extends the file with bytes that read as zero. Where the file
// system supports holes, a 1 GiB file takes almost no disk space or time.
void writeSparse(const std::string& path, const std::vector<uint8_t>& start, int64_t size) {
  qelExchangeWriteBytes(path, start);
  std::filesystem::resize_file(path, static_cast<uintmax_t>(size));
}

// A damaged file made from the good one, written at path (a folder row makes a folder).
struct DamagedFile {
  // Also becomes the file's name in the test folder, so it has to be unique within its table.
  const char* name;
  std::function<void(const std::string& path, const std::vector<uint8_t>& good)> make;
  const char* reason;  // in the refusal box
};

// Writes the good file changed by change.
std::function<void(const std::string&, const std::vector<uint8_t>&)> changed(
    std::function<void(std::vector<uint8_t>&)> change) {
  // change is captured by value because the tables keep this function long after the parameter is
  // gone. Each call works on its own copy of good, so the damage of one row never reaches the
  // next.
  return [change](const std::string& path, const std::vector<uint8_t>& good) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    qelExchangeWriteBytes(path, bytes);
  };
}

// Writes a program file around a chunk that builder makes.
std::function<void(const std::string&, const std::vector<uint8_t>&)> built(std::function<void(qelChunkBuilder&)> add,
                                                                           int32_t key = 1) {
  // The good bytes are ignored: the chunk is made from nothing and then wrapped in a program file,
  // so the refusal has to come from the chunk. key goes to the builder, which lets a row ask for
  // one the importer does not know.
  return [add, key](const std::string& path, const std::vector<uint8_t>&) {
    qelChunkBuilder b(10, "TQ2a", key);
    add(b);
    qelExchangeWriteBytes(path, qelExchangeProgramFile(b.bytes));
  };
}

// The rows run from the outside in: the file's size and head, the length word at 516, the chunk,
// its module records, and last the kinds of path that are not usable files. ShortHeader keeps 519
// bytes, which cuts the length word's fourth byte. Module records are counted from 1 in the
// reasons, while programs in a bank are counted from 0.
const DamagedFile kDamagedPrograms[] = {
    {"Empty", changed([](auto& b) { b.clear(); }), "File is corrupt.\nThe file is empty."},
    {"ShortHeader", changed([](auto& b) { b.resize(519); }), "File is corrupt.\nThe file ends inside its header."},
    {"OtherVersion", changed([](auto& b) { setWord(b, 0, 2); }), "Wrong file format version."},
    {"LengthZero", changed([](auto& b) { setWord(b, 516, 0); }), "File is corrupt.\nThe file holds no program data."},
    {"LengthNegative", changed([](auto& b) { setWord(b, 516, -5); }),
     "File is corrupt.\nThe program data's length is damaged (-5 bytes)."},
    {"LengthPastTheEnd", changed([](auto& b) { setWord(b, 516, 100000); }),
     "File is corrupt.\nThe program data is cut short."},
    {"CutChunk", changed([](auto& b) { b.resize(600); }), "File is corrupt.\nThe program data is cut short."},
    {"RandomAfterTheHead",
     changed([](auto& b) {
       std::mt19937 rng(7);
       // The head stays as exported and only the 4000 bytes after it become noise. With the length
       // word set to 4000 the length checks pass, and the chunk itself must be what is refused.
       b.resize(kHead + 4000);
       for (size_t i = kHead; i < b.size(); ++i) b[i] = static_cast<uint8_t>(rng());
       setWord(b, 516, 4000);
     }),
     "File is corrupt.\nThe program data is not a preset."},
    {"HundredFlippedModuleBytes",
     changed([](auto& b) {
       const std::vector<uint8_t> chunk(b.begin() + kHead, b.end());
       // The flips start behind the module head, so its name and lengths stay readable. That is
       // why the refusal can name "test_gain" and complain only of the contents.
       flipBytes(b, kHead + firstRecord(chunk) + sizeof(qelPresetModuleHead), 100);
     }),
     "File is corrupt.\nModule record 1 (\"test_gain\") does not decipher."},
    {"RecordPastItsChunk",
     changed([](auto& b) {
       const std::vector<uint8_t> chunk(b.begin() + kHead, b.end());
       // firstRecord counts from the start of the chunk, so kHead is added to get back to the
       // file. The word at 36 in a module head says how many bytes the record claims.
       const size_t lengthAt = kHead + firstRecord(chunk) + 36;
       setWord(b, lengthAt, 2 * word(b, lengthAt));
     }),
     "File is corrupt.\nModule record 1 (\"test_gain\") runs past the end of the program data."},
    {"RecordHeadCut", built([](qelChunkBuilder& c) {
       // The first record is whole, so the reader gets past it. The nine bytes after it are too
       // few for a module head, and the reason therefore speaks of record 2.
       c.addModule("test_gain", 1.0f, 1);
       c.append("test_gain", 9);
     }),
     "File is corrupt.\nModule record 2 is cut short."},
    {"PlainLengthWrong", built([](qelChunkBuilder& c) {
       c.addModule("test_gain", 1.0f, 1);
       // No entries were added, so the first record follows the chunk header directly. The word at
       // 32 is the length its contents should have, apart from the record length at 36.
       c.setWord(sizeof(qelPresetChunkHeader) + 32, 99);
     }),
     "File is corrupt.\nModule record 1 (\"test_gain\") is not as long as its head says."},
    {"UnknownKey", built([](qelChunkBuilder& c) { c.addModule("test_gain", 1.0f, 1); }, 7),
     "This program is outdated!\nTo load this preset you need to update the program.\n"
     "Please visit www.brennix-electronics.example for updates.\n\n"
     "Error message: Preset is using utility key 7."},
    {"Folder", [](const std::string& path, const auto&) { std::filesystem::create_directory(path); },
     "It is a folder, not a file."},
    {"Pipe", [](const std::string& path, const auto&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     "It is not a regular file (a named pipe, a device or a socket)."},
    {"LargerThanAnyProgram",
     [](const std::string& path, const auto& good) {
       std::vector<uint8_t> head(good.begin(), good.begin() + kHead);
       // The length word agrees with the size of the file, 1 GiB less the head, so no length check
       // can refuse it first and the size limit has to.
       setWord(head, 516, static_cast<int32_t>(kGiB - static_cast<int64_t>(kHead)));
       writeSparse(path, head, kGiB);
     },
     "The file is larger than 64 MB, more than any program this program makes."},
};

TYPED_TEST(ProgramImportDamage, DamagedProgramFilesAreRefusedWithTheirReason) {
  auto& e = *this->engine;
  const std::string good = this->folder + "/good.Keloprogram";
  this->chooser.paths = {good};
  ASSERT_TRUE(e.exportProgram("Keloprogram"));
  const std::vector<uint8_t> goodBytes = qelExchangeFileBytes(good);
  // Taken once, after the export, as the reference for every row: since no import may store
  // anything, it holds for the whole loop.
  const std::vector<uint8_t> bank = qelExchangeFileBytes(this->bankFile(0));
  for (const DamagedFile& c : kDamagedPrograms) {
    const std::string path = this->folder + "/" + c.name + ".Keloprogram";
    // Made once for both answers, because mkfifo fails on a path that exists.
    c.make(path, goodBytes);
    // Replacing the current program or taking a free place: neither stores anything.
    for (const int32_t answer : {kQelAnswerYes, kQelAnswerNo}) {
      SCOPED_TRACE(std::string(c.name) + (answer == kQelAnswerYes ? " / Yes" : " / No"));
      this->boxes.shown.clear();
      this->boxes.answers = {answer};
      this->chooser.paths = {path};
      // For the Pipe row a plain open for reading would wait for a writer that never comes, so the
      // kind of file has to be found out before it is opened.
      EXPECT_EQ(e.importProgram("Keloprogram"), -1);
      EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), bank);
      // The chain in memory is checked apart from the bank file, because a Yes could have loaded
      // the damaged program without storing it.
      EXPECT_EQ(this->chainNames(), (std::vector<std::string>{"test_gain"}));
      ASSERT_EQ(this->boxes.shown.size(), 2u);  // the replace question, then the refusal
      const auto& box = this->boxes.shown[1];
      EXPECT_EQ(box.style, kQelBoxOkError);
      EXPECT_EQ(box.text, "The program could not be imported:\n" + std::string(c.reason) + "\n(" + path +
                              ")\n\nThe programs in the bank stay as they were.");
    }
  }
}

TYPED_TEST(ProgramImportDamage, AModuleTypeThisProgramDoesNotKnowIsKeptAsLoadingKeepsIt) {
  auto& e = *this->engine;
  qelChunkBuilder c;
  c.addModule("test_gain", 3.0f, 1);
  // Placed between two known modules, so loading has to step over this record and still find the
  // one after it.
  c.addModule("amp_from_a_later_version", 2.0f, 2);
  c.addModule("test_gain", 4.0f, 2);
  const std::string path = this->folder + "/later.Keloprogram";
  qelExchangeWriteBytes(path, qelExchangeProgramFile(c.bytes));
  this->boxes.answers = {kQelAnswerNo};
  this->chooser.paths = {path};
  ASSERT_EQ(e.importProgram("Keloprogram"), 1);
  EXPECT_EQ(this->errorBoxes().size(), 0u);
  qelAlignedBuffer<uint8_t> stored;
  ASSERT_TRUE(e.getPresetManager()->getPresetContent(0, 1, stored));
  // The chunk is stored exactly as it came, unknown record included. Only loading leaves that
  // module out, so the chain below has two modules while the stored program has three records.
  EXPECT_EQ(std::vector<uint8_t>(stored.pData, stored.pData + stored.iLength), c.bytes);
  e.loadProgram(1);
  EXPECT_EQ(this->chainNames(), (std::vector<std::string>{"test_gain", "test_gain"}));
}

// Loading passes over an assignment that names no parameter and gives a module stored
// without values its defaults; neither is damage, and the program is stored as it loads:
// without the assignment (once the user has heard it is left out and answered Yes), the
// module as it came.
TYPED_TEST(ProgramImportDamage, WhatLoadingPassesOverIsImportedAsItLoads) {
  auto& e = *this->engine;
  struct Row {
    const char* name;
    void (*add)(qelChunkBuilder&);
    // When set, it also decides how many boxes are expected: two with this question, one with the
    // replace question alone.
    const char* asked;  // the question before storing, after the replace question; null: none
    void (*stored)(qelChunkBuilder&);  // the chunk stored; null: the file's as it came
  };
  const Row rows[] = {
      {"AssignmentNamingNoParameter",
       [](qelChunkBuilder& c) {
         // The only entry of the chunk. The expected chunk is built without it, so its entry count
         // must drop to 0 as well and the record must move up by 16 bytes.
         c.addEntry(0, -3, -1, -1);
         c.addModule("test_gain", 1.0f, 1);
       },
       "1 MIDI assignment of this file was damaged and was left out.\n\nImport the rest of the program?",
       [](qelChunkBuilder& c) { c.addModule("test_gain", 1.0f, 1); }},
      {"ModuleStoredWithoutValues", [](qelChunkBuilder& c) { c.addRawModule("test_gain", 0, {}); }, nullptr,
       nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    qelChunkBuilder c;
    row.add(c);
    const std::string path = this->folder + "/" + row.name + ".Keloprogram";
    qelExchangeWriteBytes(path, qelExchangeProgramFile(c.bytes));
    this->boxes.shown.clear();
    // No asks for a new position, and Yes agrees to store the rest. The second row asks only the
    // first question and leaves the Yes unused.
    this->boxes.answers = {kQelAnswerNo, kQelAnswerYes};
    this->chooser.paths = {path};
    const int32_t id = e.importProgram("Keloprogram");
    // Program 0 was there before, and the programs of earlier rows stay in the bank, so only the
    // lower bound is fixed.
    ASSERT_GE(id, 1);
    EXPECT_TRUE(this->errorBoxes().empty());
    ASSERT_EQ(this->boxes.shown.size(), row.asked ? 2u : 1u);
    if (row.asked) {
      EXPECT_EQ(this->boxes.shown[1].text, row.asked);
    }
    qelAlignedBuffer<uint8_t> stored;
    ASSERT_TRUE(e.getPresetManager()->getPresetContent(0, id, stored));
    // The expected bytes come from the same builder as the file, by way of the row's stored
    // function or, if that is null, the one that made the file.
    qelChunkBuilder kept;
    (row.stored ? row.stored : row.add)(kept);
    EXPECT_EQ(std::vector<uint8_t>(stored.pData, stored.pData + stored.iLength), kept.bytes);
    e.loadProgram(id);
    EXPECT_EQ(this->chainNames(), (std::vector<std::string>{"test_gain"}));
  }
}

TYPED_TEST(ProgramImportDamage, TheReplaceQuestionAnsweredNeitherYesNorNoImportsNothing) {
  auto& e = *this->engine;
  const std::string good = this->folder + "/good.Keloprogram";
  this->chooser.paths = {good};
  ASSERT_TRUE(e.exportProgram("Keloprogram"));
  const std::vector<uint8_t> bank = qelExchangeFileBytes(this->bankFile(0));
  struct Row {
    const char* name;
    int32_t answer;
  };
  // Escape and the close button give Cancel; a box that was not shown gives 0 or Yes|No.
  for (const Row& row : {Row{"Escape or close", kQelAnswerCancel}, Row{"no answer", 0},
                         Row{"box not shown", kQelAnswerYes | kQelAnswerNo}}) {
    SCOPED_TRACE(row.name);
    // The export above left a request behind; without this the check for no selector would fail.
    this->chooser.requests.clear();
    // A usable file is on offer all the same, so an import that went on by mistake would succeed
    // and be noticed.
    this->chooser.paths = {good};
    // Yes|No contains the Yes bit, so a test of that bit alone would take a box nobody saw for
    // consent. The answer has to be compared as a whole.
    this->boxes.answers = {row.answer};
    EXPECT_EQ(e.importProgram("Keloprogram"), -1);
    EXPECT_TRUE(this->chooser.requests.empty());  // no selector
    EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), bank);
  }
}

TYPED_TEST(ProgramImportDamage, AFullBankSaysSoAndStaysAsItWas) {
  auto& e = *this->engine;
  const std::string good = this->folder + "/good.Keloprogram";
  this->chooser.paths = {good};
  ASSERT_TRUE(e.exportProgram("Keloprogram"));
  // Program 0 exists already, so 127 saves fill the bank. Checking each returned number shows that
  // the free places are taken in order and none is left over.
  for (int32_t i = 1; i < QEL_PROGRAMS_PER_BANK; ++i) ASSERT_EQ(e.savePresetToBank("", 0, "p", -1), i);
  const std::vector<uint8_t> bank = qelExchangeFileBytes(this->bankFile(0));
  this->boxes.shown.clear();
  this->boxes.answers = {kQelAnswerNo};
  this->chooser.paths = {good};
  EXPECT_EQ(e.importProgram("Keloprogram"), -1);
  EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), bank);
  // The replace question is also among the boxes shown; errorBoxes leaves it out, so exactly one
  // refusal is expected.
  const auto errors = this->errorBoxes();
  ASSERT_EQ(errors.size(), 1u);
  // The box names the failure it met: a full bank, not a file that could not be written.
  EXPECT_EQ(errors[0].text, "The new program \"Lead/Solo\" was not stored.\nBank 0 \"Bank\" is full: all 128 program "
                            "numbers are taken.\n\nDelete a program you no longer need from this bank, or make a new "
                            "bank with the bank's NEW and store the program there.");
}

// Makes a record that is sound in its head and has only zeros as data. The name stays empty, which
// is why a refusal of such a record says "Program 1" without a quoted name.
std::vector<uint8_t> bankRecordBytes(int32_t index, size_t dataSize) {
  qelProgramRecordHead head{};
  head.programIndex = index;
  head.dataSize = static_cast<int32_t>(dataSize);
  std::vector<uint8_t> out(sizeof head + dataSize, 0);
  std::memcpy(out.data(), &head, sizeof head);
  return out;
}

// A bank file is this header followed by records, each a record head and its data. The program
// number is the record's first word and the data length the word at 516, so program 0 has its
// length at kBankHead + 516.
constexpr size_t kBankHead = sizeof(qelBankHeader);
constexpr size_t kRecordHead = sizeof(qelProgramRecordHead);

// Reading goes record by record, so the reason depends on how far it gets. Zeros after a valid
// bank read as a record numbered 0 with length 0, hence "Program 0 holds no program data". The row
// with 1 GiB of zeros has the same contents but must be refused for its size, which therefore has
// to be checked first.
const DamagedFile kDamagedBanks[] = {
    {"Empty", changed([](auto& b) { b.clear(); }), "File is corrupt.\nThe file is empty."},
    {"ShortHeader", changed([](auto& b) { b.resize(1000); }), "File is corrupt.\nThe file ends inside its header."},
    {"WrongVersion", changed([](auto& b) { setWord(b, 0, 3); }), "Wrong file format version."},
    {"Random",
     changed([](auto& b) {
       std::mt19937 rng(11);
       b.resize(5000);
       for (auto& x : b) x = static_cast<uint8_t>(rng());
       // Set after the noise, so that the random bytes cannot happen to form the accepted version.
       setWord(b, 0, 0x3a7f19c2);
     }),
     "Wrong file format version."},
    {"CutInsideARecordHead", changed([](auto& b) { b.resize(kBankHead + 100); }),
     "File is corrupt.\nThe first program record is cut short."},
    {"CutInsideARecord", changed([](auto& b) { b.erase(b.end() - 10, b.end()); }),
     "File is corrupt.\nProgram 0 \"Lead/Solo\" runs past the end of the file."},
    {"SizePastTheEnd", changed([](auto& b) { setWord(b, kBankHead + 516, 0x7FFFFFFF); }),
     "File is corrupt.\nProgram 0 \"Lead/Solo\" runs past the end of the file."},
    {"SizeNegative", changed([](auto& b) { setWord(b, kBankHead + 516, -5); }),
     "File is corrupt.\nProgram 0 \"Lead/Solo\" has a damaged length."},
    {"ZerosAfterAValidBank", changed([](auto& b) { b.resize(b.size() + 65536, 0); }),
     "File is corrupt.\nProgram 0 holds no program data."},
    {"NumberOutsideTheBank", changed([](auto& b) { setWord(b, kBankHead, 128); }),
     "File is corrupt.\nProgram 128 \"Lead/Solo\": programs are numbered 0 to 127."},
    {"DamagedProgram",
     changed([](auto& b) {
       const std::vector<uint8_t> chunk(b.begin() + kBankHead + kRecordHead, b.end());
       // The program's chunk lies behind both the bank header and the record head. Both stay
       // intact, so the refusal can name the program as well as the module.
       flipBytes(b, kBankHead + kRecordHead + firstRecord(chunk) + sizeof(qelPresetModuleHead), 100);
     }),
     "Program 0 \"Lead/Solo\":\nFile is corrupt.\nModule record 1 (\"test_gain\") does not decipher."},
    {"SecondRecordCut",
     changed([](auto& b) {
       const std::vector<uint8_t> second = bankRecordBytes(1, 300);
       // 700 bytes take in the whole record head but not all of the 300 data bytes, so the record
       // is read and found too long, unlike the row below that ends inside a head.
       b.insert(b.end(), second.begin(), second.begin() + 700);
     }),
     "File is corrupt.\nProgram 1 runs past the end of the file."},
    {"SecondRecordHeadCut", changed([](auto& b) { b.resize(b.size() + 100, 0); }),
     "File is corrupt.\nThe record after program 0 \"Lead/Solo\" is cut short."},
    {"Folder", [](const std::string& path, const auto&) { std::filesystem::create_directory(path); },
     "It is a folder, not a file."},
    {"Pipe", [](const std::string& path, const auto&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     "It is not a regular file (a named pipe, a device or a socket)."},
    {"GiBOfZerosAfterAValidBank", [](const std::string& path, const auto& good) { writeSparse(path, good, kGiB); },
     "The file is larger than 256 MB, more than any bank this program makes."},
};

// A bank keeps 128 programs: an import takes the first 128 records, judges only those and
// names how many records after them are left out, whatever state those are in.
TYPED_TEST(ProgramImportDamage, ABankOfMoreThan128RecordsKeepsTheFirst128AndSaysWhatIsLeftOut) {
  auto& e = *this->engine;
  const std::string good = this->folder + "/good.bank";
  this->chooser.paths = {good};
  ASSERT_TRUE(e.exportBank());
  const std::vector<uint8_t> goodBytes = qelExchangeFileBytes(good);
  // The exported bank holds one program, so everything after the header is a single record.
  const std::vector<uint8_t> record(goodBytes.begin() + kBankHead, goodBytes.end());
  std::vector<uint8_t> kept(goodBytes.begin(), goodBytes.begin() + kBankHead);
  for (int32_t i = 0; i < QEL_PROGRAMS_PER_BANK; ++i) {
    kept.insert(kept.end(), record.begin(), record.end());
    // The copy just appended starts record.size() bytes before the end, and its first word is the
    // program number. Without this all 128 records would be numbered 0.
    setWord(kept, kept.size() - record.size(), i);
  }
  std::vector<uint8_t> garbled = record;
  // The record head is spared, so this record can still be stepped over but its program would be
  // refused if it were judged.
  flipBytes(garbled, kRecordHead, 100);
  struct Row {
    const char* name;
    std::vector<uint8_t> after;  // the bytes after the 128th record
    const char* leftOut;
  };
  // What follows record 128 is only counted. Whole records count one each, and a remainder that
  // forms no whole record, even seven bytes, counts as one more. Damage or a number such as 500,
  // which would refuse the file among the first 128, does no harm here.
  const Row rows[] = {
      {"TwoWholeRecords",
       [&] {
         std::vector<uint8_t> v = record;
         v.insert(v.end(), record.begin(), record.end());
         return v;
       }(),
       "2 further records in the file were left out."},
      {"ADamaged129th", garbled, "1 further record in the file was left out."},
      {"A129thCutShort", [] { std::vector<uint8_t> v = bankRecordBytes(5, 300); v.resize(700); return v; }(),
       "1 further record in the file was left out."},
      {"A129thNumberedOutsideTheBank", [&] { std::vector<uint8_t> v = record; setWord(v, 0, 500); return v; }(),
       "1 further record in the file was left out."},
      {"BytesThatFormNoRecord", std::vector<uint8_t>(7, 0xEE), "1 further record in the file was left out."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> bytes = kept;
    bytes.insert(bytes.end(), row.after.begin(), row.after.end());
    const std::string path = this->folder + "/" + row.name + ".bank";
    qelExchangeWriteBytes(path, bytes);
    this->boxes.shown.clear();
    this->chooser.paths = {path};
    ASSERT_TRUE(e.importBank());
    const int32_t id = e.getCurrentBank();
    // Each row adds a bank, so the id grows from row to row and has to be read back.
    ASSERT_GE(id, 1);
    EXPECT_EQ(e.getPresetManager()->getPresetsInBank(id), QEL_PROGRAMS_PER_BANK);
    std::vector<uint8_t> expected = kept;
    // The id is the header's second word. All other bytes must match the file, which shows that
    // the records are stored unchanged and nothing after the 128th gets in.
    setWord(expected, 4, id);  // the header takes the new id
    EXPECT_EQ(qelExchangeFileBytes(this->bankFile(id)), expected);
    ASSERT_EQ(this->boxes.shown.size(), 1u);
    EXPECT_EQ(this->boxes.shown[0].style, kQelBoxOkInfo);
    EXPECT_EQ(this->boxes.shown[0].text, "The bank was imported with its first 128 programs: a bank holds no more.\n" +
                                             std::string(row.leftOut) + "\n(" + path + ")");
  }
  // Exactly 128 records: nothing is left out, nothing is said.
  const std::string full = this->folder + "/full.bank";
  qelExchangeWriteBytes(full, kept);
  this->boxes.shown.clear();
  this->chooser.paths = {full};
  ASSERT_TRUE(e.importBank());
  EXPECT_TRUE(this->boxes.shown.empty());
}

TYPED_TEST(ProgramImportDamage, DamagedBankFilesAreRefusedWithTheirReason) {
  auto& e = *this->engine;
  const std::string good = this->folder + "/good.bank";
  this->chooser.paths = {good};
  ASSERT_TRUE(e.exportBank());
  const std::vector<uint8_t> goodBytes = qelExchangeFileBytes(good);
  const std::vector<uint8_t> bank = qelExchangeFileBytes(this->bankFile(0));
  for (const DamagedFile& c : kDamagedBanks) {
    SCOPED_TRACE(c.name);
    const std::string path = this->folder + "/" + c.name + ".bank";
    c.make(path, goodBytes);
    this->boxes.shown.clear();
    this->chooser.paths = {path};
    EXPECT_FALSE(e.importBank());
    // No row may add a bank, so 1 stays the next free id throughout and a file left behind by any
    // refusal would show up here.
    EXPECT_FALSE(std::filesystem::exists(this->bankFile(1)));
    EXPECT_EQ(qelExchangeFileBytes(this->bankFile(0)), bank);
    // The import must not have switched banks before it found the damage.
    EXPECT_EQ(e.getCurrentBank(), 0);
    ASSERT_EQ(this->boxes.shown.size(), 1u);
    EXPECT_EQ(this->boxes.shown[0].style, kQelBoxOkError);
    EXPECT_EQ(this->boxes.shown[0].text,
              "The bank could not be imported:\n" + std::string(c.reason) + "\n(" + path + ")\n\nNo bank was added.");
  }
  // The good file still imports.
  this->chooser.paths = {good};
  EXPECT_TRUE(e.importBank());
  // The id is 1 even after all the refusals, so a failed import uses up no bank number.
  EXPECT_EQ(e.getCurrentBank(), 1);
}

}  // namespace
