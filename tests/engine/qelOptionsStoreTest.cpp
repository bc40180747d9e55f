/*
 * Drives the options store against a real options.ini in the test data directory, both through its
 * own open, get, put and close calls and through engines that read the options while they are
 * built. A test writes raw text first, then builds the engine or opens the store, and finally
 * compares values, file bytes, log lines or counts of file replacements. The parameterised suites
 * run one stored spelling per case. Paths, installed modules, the notifier, the Shift state, the
 * automation permission and logging outlive a single test, so tests that change them put them back
 * before they end.
 */
#include "engine/qelOptionsStore.h"

#include "engine/qelAutomationPermission.h"
#include "engine/qelEngineTable.h"
#include "framework/qelAppPaths.h"
#include "framework/qelMessage.h"
#include "framework/qelTextFile.h"
#include "qelEngineTestKit.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestLogRecorder.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestNoFile.h"
#include "support/qelTestReplaceCounter.h"
#include "support/qelTestFullDisk.h"
#include "framework/qelPBlog.h"
#include "framework/qelShiftKey.h"

#include <wx/log.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Fixture that points the application paths at the test data directory. It deletes no options file
// itself, so tests that start without one rely on that directory holding none.
class OptionsStoreTest : public ::testing::Test {
 protected:
  // The reset comes first so that paths set by an earlier test cannot linger. The path must name
  // the same file the store opens, because tests write it directly and read it back through the
  // store.
  void SetUp() override {
    qelResetAppPaths();
    qelSetInstallationDir(qelTestDataDir());
    qelSetDataDir("");
    path = qelTestDataDir() + "/options.ini";
  }
  void TearDown() override { qelResetAppPaths(); }
  // Replaces the whole file, since opening an ofstream truncates it. Binary mode keeps line ends
  // exactly as given, which the byte comparisons need; callers supply the line end of each option.
  // No byte order mark is written.
  void writeOptions(const std::string& lines) {
    std::ofstream out(path, std::ios::binary);
    out << "[options]\r\n" << lines;
  }
  // Gives an empty string when the file does not exist, because the iterator of a stream that
  // failed to open is already at its end. The "no file yet" row below relies on this.
  std::string fileBytes() {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string path;
};

// Opens and closes around a single read, so each call gives the store a new chance to notice that
// the file changed. A result of "default" means the key was not found or the file was not read.
std::string readOption(const std::string& key) {
  qelTextFile* file = qelOptionsStore::open(false);
  const std::string value = qelOptionsStore::getString(file, key, "default");
  qelOptionsStore::close(file);
  return value;
}

TEST_F(OptionsStoreTest, FileIsReadOnceAndAgainOnlyWhenItChanged) {
  qelTestLogRecorder log;
  // Counts real file reads by the log line that reading produces; a value served without touching
  // the disk adds none.
  auto reads = [&log] { return log.count(QEL_LOG_VERBOSE, "First 4 bytes in file"); };
  writeOptions("a = 1\r\n");
  EXPECT_EQ(readOption("a"), "1");
  EXPECT_EQ(readOption("a"), "1");
  // A missing key must give the default without causing another read, so the count below stays at
  // 1 after three lookups.
  EXPECT_TRUE(qelOptionsStore::readBool("missing", true));
  EXPECT_EQ(reads(), 1);

  // The new text is one byte longer than the old, so the change shows in the file size even if
  // both writes carry the same timestamp.
  writeOptions("a = 22\r\n");  // edited
  EXPECT_EQ(readOption("a"), "22");
  EXPECT_EQ(reads(), 2);
  qelOptionsStore::writeBool("b", true);  // the store's own write (itself a read)
  EXPECT_EQ(readOption("a"), "22");
  EXPECT_EQ(readOption("b"), "true");
  // Two reads so far, one by writeBool and one by the first lookup after it make 4; the second
  // lookup adds none.
  EXPECT_EQ(reads(), 4);

  // An oversized file gives the defaults, with one log line however often it is asked.
  std::filesystem::resize_file(path, 4u << 20);
  // The file is now 4194304 bytes, four times the limit. The earlier value 22 must not be served
  // from memory.
  EXPECT_EQ(readOption("a"), "default");
  EXPECT_EQ(readOption("a"), "default");
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "is larger than 1048576 bytes and is not read"), 1);
  // Writing here would replace content the store never read with little more than this one key.
  qelOptionsStore::writeBool("b", false);  // refused: the file stays as it was
  EXPECT_EQ(std::filesystem::file_size(path), 4u << 20);

  // Removal counts as a change too: values remembered from the old file must not survive it.
  std::filesystem::remove(path);
  EXPECT_EQ(readOption("a"), "default");
}

// One stored text with its expected reading under three keys. The two integer keys have different
// defaults so that a parsed 0 can be told from a fallback: "abc" reads as 0 for both, while
// "2147483648" does not fit and gives 0 and 1, the defaults.
struct StoredCase {
  const char* name;
  const char* line;
  bool autoCabs;       // "auto select cabs", default true
  int32_t unitRows;    // "unit_height", default 0
  int32_t automation;  // "enable automation", default 1
};

class OptionsParsingTest : public OptionsStoreTest, public ::testing::WithParamInterface<StoredCase> {};

// Through the engine's option operations, as the options dialog, module creation and the
// engine itself read them.
TEST_P(OptionsParsingTest, StoredTextReadsAsSwitchAndInteger) {
  const StoredCase& c = GetParam();
  const std::string line = c.line;
  // The same text goes under all three keys, and before the engine is built, since the engine
  // reads options during construction.
  writeOptions("auto select cabs = " + line + "\r\nunit_height = " + line + "\r\nenable automation = " + line + "\r\n");
  qelFakeHost host;
  qelTestEngine<float, 0> engine(&host);
  // With a default of true, a false result shows that the text was taken as a value: "1" and "8"
  // are not switch words and read as false, whereas blanks and "nan" count as no value and leave
  // true.
  EXPECT_EQ(engine.readOptionBool("auto select cabs", true), c.autoCabs);
  qelTextFile* file = engine.openOptionsFile(false);
  EXPECT_EQ(engine.getOptionInt(file, "unit_height", 0), c.unitRows);
  EXPECT_EQ(engine.getOptionInt(file, "enable automation", 1), c.automation);
  engine.closeOptionsFile(file);
}

// An integer option is the digits at the start of its value, with no sign; digits too many
// for 32 bits give the option's default.
INSTANTIATE_TEST_SUITE_P(Values, OptionsParsingTest,
                         ::testing::Values(StoredCase{"No", "No", false, 0, 0}, StoredCase{"YES", "YES", true, 0, 0},
                                           StoredCase{"One", "1", false, 1, 1},
                                           StoredCase{"Eight", "8", false, 8, 8},
                                           StoredCase{"DigitsThenLetters", "12abc", false, 12, 12},
                                           StoredCase{"EightAndAWord", "8 rows", false, 8, 8},
                                           StoredCase{"MinusFour", "-4", false, 0, 0},
                                           StoredCase{"MinusOne", "-1", false, 0, 0},
                                           StoredCase{"PlusFive", "+5", false, 0, 0},
                                           StoredCase{"Letters", "abc", false, 0, 0},
                                           StoredCase{"LeadingZeros", "0016", false, 16, 16},
                                           StoredCase{"Max", "2147483647", false, 2147483647, 2147483647},
                                           StoredCase{"MaxThenAWord", "2147483647 rows", false, 2147483647, 2147483647},
                                           StoredCase{"Decimal", "1.9", false, 1, 1},
                                           StoredCase{"Hexadecimal", "0x10", false, 0, 0},
                                           StoredCase{"ManyZeros", "00000000000000000000000042", false, 42, 42},
                                           StoredCase{"JustTooLong", "2147483648", false, 0, 1},
                                           StoredCase{"TooLong", "4294967295", false, 0, 1},
                                           StoredCase{"FarTooLong", "99999999999999999999999999", false, 0, 1},
                                           StoredCase{"TooLongThenAWord", "99999999999 rows", false, 0, 1},
                                           StoredCase{"BlanksOnly", "   ", true, 0, 1},
                                           StoredCase{"Nan", "nan", true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the program writes reads back as written: the options with "%d", the bank and
// program the lists showed with their sign ("-1": none shown).
TEST_F(OptionsStoreTest, TheProgramsOwnValuesReadBack) {
  struct Row {
    const char* key;
    int32_t value;
  };
  const Row rows[] = {{"unit_height", 0},        {"unit_height", 2},      {"unit_height", 16},
                      {"enable automation", 1},  {"unit_height", INT32_MAX}, {"shown bank", -1},
                      {"shown program", -1},     {"shown program", 255},  {"shown bank", INT32_MIN}};
  // The file is kept from row to row, so later rows also check that a key already present is
  // replaced: unit_height goes from 0 to 2, 16 and then INT32_MAX.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " = " + std::to_string(row.value));
    qelTextFile* file = qelOptionsStore::open(true);
    qelOptionsStore::putInt(file, row.key, row.value);
    qelOptionsStore::close(file);
    file = qelOptionsStore::open(false);
    // A prefix test: rfind with position 0 can match only at the start, so "shown bank" passes and
    // "unit_height" does not.
    const bool kept = std::string(row.key).rfind("shown ", 0) == 0;
    // Keys that may be negative need the signed reader, because getInt takes no sign and reads
    // "-1" as 0. The default 5 occurs in no row, so a lost value cannot pass as a kept one.
    EXPECT_EQ(kept ? qelOptionsStore::getSignedInt(file, row.key, 5) : qelOptionsStore::getInt(file, row.key, 5),
              row.value);
    qelOptionsStore::close(file);
  }
}

// Numbers kept again and again (the lists' bank and program, with every write of the
// chain) go in together: one write when the file's bytes change, none when it holds them.
TEST_F(OptionsStoreTest, NumbersPutTogetherAreSavedOnceAndOnlyWhenTheBytesChange) {
  // One starting file, the two numbers to store, and how many times the file must be replaced for
  // them.
  struct Row {
    const char* name;
    const char* file;  // after "[options]\r\n"; null: no options file
    int32_t bank, program;
    int writes;
    bool readOnly = false;  // the file's owner made it read-only
  };
  // The unchanged rows list the program above the bank because putInts is given the bank first and
  // each key goes to the top: the bank is placed, then the program above it, with unit_height
  // below both.
  const Row rows[] = {
      {"no file yet", nullptr, 2, 1, 1},
      {"both changed", "shown program = 1\r\nshown bank = 2\r\nunit_height = 7\r\n", 3, 4, 1},
      {"the program changed", "shown program = 1\r\nshown bank = 2\r\nunit_height = 7\r\n", 2, -1, 1},
      {"neither changed", "shown program = 1\r\nshown bank = 2\r\nunit_height = 7\r\n", 2, 1, 0},
      // The same numbers in the other order: the newest key goes first, so the bytes change once.
      {"neither changed, in the other order", "shown bank = 2\r\nshown program = 1\r\nunit_height = 7\r\n", 2, 1,
       1},
      // Unix line ends: the new lines take the store's own.
      {"neither changed, other line ends", "shown program = 1\nshown bank = 2\nunit_height = 7\n", 2, 1, 1},
      // Replaced as any write of the store replaces it, or left as it is, mode and all.
      {"read-only, both changed", "shown program = 1\r\nshown bank = 2\r\nunit_height = 7\r\n", 3, 4, 1, true},
      {"read-only, neither changed", "shown program = 1\r\nshown bank = 2\r\nunit_height = 7\r\n", 2, 1, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts each row afresh. A read-only file left by the row before might also refuse the
    // rewrite in writeOptions.
    std::filesystem::remove(path);
    if (row.file) writeOptions(row.file);
    // Must follow writeOptions, which needs write access to fill the file.
    if (row.readOnly) std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const std::string before = fileBytes();
    qelTestReplaceCounter writes(path);
    qelTextFile* file = qelOptionsStore::open(true);
    EXPECT_TRUE(qelOptionsStore::putInts(file, {{"shown bank", row.bank}, {"shown program", row.program}}));
    qelOptionsStore::close(file);
    // Checked after close, so a write made while closing would be counted as well.
    EXPECT_EQ(writes.count(), row.writes);
    // A zero count alone would miss a change made in place, so the bytes are compared too, and for
    // read-only rows the mode.
    if (row.writes == 0) {
      EXPECT_EQ(fileBytes(), before);
      if (row.readOnly) {
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read);
      }
    }
    file = qelOptionsStore::open(false);
    EXPECT_EQ(qelOptionsStore::getSignedInt(file, "shown bank", 5), row.bank);
    EXPECT_EQ(qelOptionsStore::getSignedInt(file, "shown program", 5), row.program);
    // The unrelated option must survive the rewrite; without a starting file there is none to
    // find.
    if (row.file) {
      EXPECT_EQ(qelOptionsStore::getInt(file, "unit_height", 0), 7);
    }
    qelOptionsStore::close(file);
    // Kept again as they are: the file is left alone.
    const std::string written = fileBytes();
    file = qelOptionsStore::open(true);
    EXPECT_TRUE(qelOptionsStore::putInts(file, {{"shown bank", row.bank}, {"shown program", row.program}}));
    qelOptionsStore::close(file);
    // The counter runs on from the first save, so an equal total means the second call wrote
    // nothing. In the reordered and Unix line end rows the first save has already brought the
    // bytes into the store's own form.
    EXPECT_EQ(writes.count(), row.writes);
    EXPECT_EQ(fileBytes(), written);
  }
}

// A save that failed is tried again by the next, and a file too large to read is never
// rewritten, with one log line for the pair.
TEST_F(OptionsStoreTest, NumbersPutTogetherAfterAFailedSaveAndInAFileNotRead) {
  writeOptions("shown program = 1\r\nshown bank = 2\r\n");
  qelTestReplaceCounter writes(path);
  qelTextFile* file = qelOptionsStore::open(true);
  {
    // The recorder and the full disk last only for this block, so the retry after it meets a
    // working disk.
    qelTestLogRecorder log;
    qelTestFullDisk full;
    EXPECT_FALSE(qelOptionsStore::putInts(file, {{"shown bank", 3}, {"shown program", 4}}));
    EXPECT_EQ(log.count(QEL_LOG_ERROR, "to disk."), 1);
  }
  // The failed save must leave the old numbers in the file, not a partly written one.
  EXPECT_EQ(readOption("shown bank"), "2");
  // The same numbers go through the same open file. If the store took the failed attempt for
  // saved, it would see no difference here and skip the write.
  EXPECT_TRUE(qelOptionsStore::putInts(file, {{"shown bank", 3}, {"shown program", 4}}));
  qelOptionsStore::close(file);
  // Only the successful save replaced the file; the failed attempt does not count.
  EXPECT_EQ(writes.count(), 1);
  EXPECT_EQ(readOption("shown bank"), "3");
  EXPECT_EQ(readOption("shown program"), "4");

  std::filesystem::resize_file(path, 4u << 20);
  qelTestLogRecorder log;
  file = qelOptionsStore::open(true);
  // The file does hold 3 and 4 near its start, but it is too large to be read, so the store cannot
  // tell and must report failure rather than "nothing to do".
  EXPECT_FALSE(qelOptionsStore::putInts(file, {{"shown bank", 3}, {"shown program", 4}}));
  qelOptionsStore::close(file);
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "was not read, so it is not rewritten"), 1);
  EXPECT_EQ(std::filesystem::file_size(path), 4u << 20);
  EXPECT_EQ(writes.count(), 1);
}

// Reading must not create the file as a side effect. The final check uses an ifstream, which does
// not create a missing file either.
TEST_F(OptionsStoreTest, MissingFileGivesDefaultsAndIsNotCreated) {
  EXPECT_TRUE(qelOptionsStore::readBool("auto select cabs", true));
  qelTextFile* file = qelOptionsStore::open(false);
  EXPECT_EQ(qelOptionsStore::getInt(file, "unit_height", 0), 0);
  EXPECT_EQ(qelOptionsStore::getString(file, "log", "x"), "x");
  qelOptionsStore::close(file);
  std::ifstream in(path);
  EXPECT_FALSE(in.good());
}

TEST_F(OptionsStoreTest, DigitsTooManyAreLoggedOnceHoweverOftenTheyAreRead) {
  qelTestLogRecorder log;
  writeOptions("unit_height = 99999999999\r\nenable automation = 99999999999\r\nshown bank = 7 rows\r\n");
  // Three passes, each with its own open and close, so a warning repeated per open would show as a
  // count of 3.
  for (int i = 0; i < 3; ++i) {
    qelTextFile* file = qelOptionsStore::open(false);
    EXPECT_EQ(qelOptionsStore::getInt(file, "unit_height", 0), 0);
    EXPECT_EQ(qelOptionsStore::getInt(file, "enable automation", 1), 1);
    // The signed reader is stricter than getInt: trailing words make "7 rows" no number and give
    // the default, while getInt reads "8 rows" as 8.
    EXPECT_EQ(qelOptionsStore::getSignedInt(file, "shown bank", -1), -1);
    qelOptionsStore::close(file);
  }
  // The log holds HTML-escaped text, so the expected message is escaped as well; otherwise its
  // quotes would not match. The text names the default that was used, here 0.
  EXPECT_EQ(log.count(QEL_LOG_WARNING, qelHtmlEscape("The value \"99999999999\" of \"unit_height\" in options.ini is a "
                                                     "number too large for an option (2147483647 at most); 0 is used "
                                                     "instead")),
            1);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, qelHtmlEscape("The value \"99999999999\" of \"enable automation\" in options.ini")),
            1);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, qelHtmlEscape("The value \"7 rows\" of \"shown bank\" in options.ini is no number")),
            1);
}

// The default of 1 is what makes this visible: were the blanks parsed as text without digits, the
// result would be 0.
TEST_F(OptionsStoreTest, BlankValueCountsAsMissing) {
  writeOptions("enable automation =   \r\n");
  qelTextFile* file = qelOptionsStore::open(false);
  EXPECT_EQ(qelOptionsStore::getInt(file, "enable automation", 1), 1);
  qelOptionsStore::close(file);
}

TEST_F(OptionsStoreTest, NewFileIsUtf16LittleEndianAndReadsBack) {
  qelTestLogRecorder log;
  qelOptionsStore::writeBool("log once", false);
  const std::string bytes = fileBytes();
  // Stops the test before the two bytes below are indexed in a string that is too short.
  ASSERT_GE(bytes.size(), 2u);
  // FF FE is the UTF-16 byte order mark for little endian.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFE);
  // "[options]" then "log once = false", two bytes per character.
  std::u16string text;
  // Starts at 2 to skip the mark, and the bound i + 1 ignores an odd last byte. The low byte comes
  // first: 5B 00 becomes 0x005B, '['. The casts to uint8_t keep bytes above 0x7F from being
  // sign-extended.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  EXPECT_EQ(text.find(u"[options]"), 0u);
  EXPECT_NE(text.find(u"log once = false"), std::u16string::npos);
  // The default is the opposite of the stored value, so the result can only come from the file.
  // The later check with true does the same.
  EXPECT_FALSE(qelOptionsStore::readBool("log once", true));
  bool warned = false;
  for (const std::string& m : log.messages()) warned |= m.find("Will try to create") != std::string::npos;
  EXPECT_TRUE(warned);
  // A second write keeps the encoding and the single line of the key.
  qelOptionsStore::writeBool("log once", true);
  EXPECT_TRUE(qelOptionsStore::readBool("log once", false));
  const std::string again = fileBytes();
  EXPECT_EQ(static_cast<uint8_t>(again[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(again[1]), 0xFE);
}

// Three kinds of value go through one handle, so a later put must not drop what an earlier one
// stored.
TEST_F(OptionsStoreTest, IntegersAndTextsThroughOneOpenFile) {
  qelTextFile* file = qelOptionsStore::open(true);
  qelOptionsStore::putInt(file, "unit_height", 7);
  EXPECT_TRUE(qelOptionsStore::putString(file, "skin", "dark"));
  qelOptionsStore::putBool(file, "qualitymode", true);
  qelOptionsStore::close(file);
  file = qelOptionsStore::open(false);
  EXPECT_EQ(qelOptionsStore::getInt(file, "unit_height", 0), 7);
  EXPECT_EQ(qelOptionsStore::getString(file, "skin", ""), "dark");
  EXPECT_TRUE(qelOptionsStore::getBool(file, "qualitymode", false));
  qelOptionsStore::close(file);
}

// One spelling of the switch and whether it must select the double precision engine.
struct QualityCase {
  const char* name;
  const char* line;  // null: no options file
  bool doubleEngine;
};

class QualityModeTest : public OptionsStoreTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityModeTest, PrecisionOfTheCreatedEngine) {
  const QualityCase& c = GetParam();
  if (c.line) writeOptions(std::string("qualitymode = ") + c.line + "\r\n");
  // The modules are installed before the engine is created, so that its core list has
  // kTestCoreCount entries. The registry is shared by the process, hence the clearing at the end.
  qelInstallTestModules();
  qelFakeHost host;
  qelEngineTable table;
  table.createEngine(&host);
  // Fatal on failure, because the lines below dereference the current engine.
  ASSERT_NE(table.current(), nullptr);
  EXPECT_EQ(table.current()->is64BitDSP(), c.doubleEngine);
  EXPECT_EQ(table.floatEngine(0) != nullptr, !c.doubleEngine);
  EXPECT_EQ(table.doubleEngine(0) != nullptr, c.doubleEngine);
  EXPECT_EQ(qelMessageTitle(), "Tessaron Jyx");
  EXPECT_EQ(table.current()->getModuleCount(), 0);
  EXPECT_EQ(table.current()->getModuleCoreList()->size(), static_cast<size_t>(kTestCoreCount));
  // Selecting an index with no engine leaves none current instead of keeping the previous choice.
  table.selectEngine(5, 0);
  EXPECT_EQ(table.current(), nullptr);
  // The second argument picks the precision, 0 for float and 1 for double. The engine is made
  // current again so that the null check after deleteEngines proves something; after the failed
  // selection it would hold anyway.
  table.selectEngine(0, c.doubleEngine ? 1 : 0);
  table.deleteEngines();
  EXPECT_EQ(table.current(), nullptr);
  EXPECT_EQ(table.floatEngine(0), nullptr);
  EXPECT_EQ(table.doubleEngine(0), nullptr);
  qelModuleRegistry::clearInstalled();
}

// Case does not matter for the words, but a digit is no switch word: "1" gives the float engine,
// just as a missing file does.
INSTANTIATE_TEST_SUITE_P(Spellings, QualityModeTest,
                         ::testing::Values(QualityCase{"NoFile", nullptr, false}, QualityCase{"True", "true", true},
                                           QualityCase{"YesMixed", "Yes", true}, QualityCase{"OnUpper", "ON", true},
                                           QualityCase{"One", "1", false}, QualityCase{"Empty", "", false},
                                           QualityCase{"Nan", "nan", false}, QualityCase{"False", "false", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored text and the row count the engine must end up with, after its limits and the screen
// fallback.
struct RowsOptionCase {
  const char* name;
  const char* line;
  int32_t rows;
};

class UnitHeightOptionTest : public OptionsStoreTest, public ::testing::WithParamInterface<RowsOptionCase> {};

TEST_P(UnitHeightOptionTest, OptionOverridesScreen) {
  writeOptions(std::string("unit_height = ") + GetParam().line + "\r\n");
  qelRecordingNotifier notifier;
  // This screen height leads to 12 rows when the option gives none. It must be set and the
  // notifier installed before the engine is built, since the row count is checked right after
  // construction.
  notifier.screen = 1024;
  qelInstallGuiNotifier(&notifier);
  qelFakeHost host;
  qelTestEngine<double, 1> engine(&host);
  EXPECT_EQ(engine.m_iUnitHeight, GetParam().rows);
  // The notifier is a local object, so the global pointer to it is cleared before it goes out of
  // scope.
  qelInstallGuiNotifier(nullptr);
}

// "5" is used as it is, "1" is raised to 2 and "40" lowered to 16. A signed value reads as 0 and
// the overflowing one falls back to the default 0; in both cases the screen decides, giving 12.
INSTANTIATE_TEST_SUITE_P(Rows, UnitHeightOptionTest,
                         ::testing::Values(RowsOptionCase{"One", "1", 2}, RowsOptionCase{"Five", "5", 5},
                                           RowsOptionCase{"Forty", "40", 16}, RowsOptionCase{"MinusFour", "-4", 12},
                                           RowsOptionCase{"MinusOne", "-1", 12}, RowsOptionCase{"PlusFive", "+5", 12},
                                           RowsOptionCase{"EightWord", "8abc", 8},
                                           RowsOptionCase{"EightAndAWord", "8 rows", 8},
                                           RowsOptionCase{"Overflow", "99999999999", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// Automation is on only if the permission is given and the option reads as exactly 1.
struct AutomationCase {
  const char* name;
  const char* line;  // null: key absent
  bool permission;
  bool enabled;
};

class AutomationOptionTest : public OptionsStoreTest, public ::testing::WithParamInterface<AutomationCase> {};

TEST_P(AutomationOptionTest, OnlyOneEnables) {
  const AutomationCase& c = GetParam();
  if (c.line) writeOptions(std::string("enable automation = ") + c.line + "\r\n");
  // Set before the engine is built, which combines it with the option. The permission is
  // process-wide, so the test ends by setting it to true again.
  qelSetAutomationEnabled(c.permission);
  qelFakeHost host;
  qelTestEngine<float, 0> engine(&host);
  EXPECT_EQ(engine.m_bAutomationEnabled, c.enabled);
  qelSetAutomationEnabled(true);
}

// "abc" parses to 0 and turns automation off, but blanks count as missing and take the default 1.
// "10000000001" does not fit in 32 bits, so it also takes the default and leaves automation on;
// cutting it down to 32 bits would give 1410065409 and turn it off.
INSTANTIATE_TEST_SUITE_P(Values, AutomationOptionTest,
                         ::testing::Values(AutomationCase{"Absent", nullptr, true, true},
                                           AutomationCase{"One", "1", true, true},
                                           AutomationCase{"Zero", "0", true, false},
                                           AutomationCase{"Two", "2", true, false},
                                           AutomationCase{"Letters", "abc", true, false},
                                           AutomationCase{"Blanks", "   ", true, true},
                                           AutomationCase{"MinusOne", "-1", true, false},
                                           AutomationCase{"PlusOne", "+1", true, false},
                                           AutomationCase{"OneAndAWord", "1 yes", true, true},
                                           AutomationCase{"ElevenDigits", "10000000001", true, true},
                                           AutomationCase{"PermissionOff", "1", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CabinetCase {
  const char* name;
  const char* line;  // null: key absent
  bool requested;
};

class AutoSelectCabsTest : public OptionsStoreTest, public ::testing::WithParamInterface<CabinetCase> {};

TEST_P(AutoSelectCabsTest, AmplifierRequestFollowsOption) {
  const CabinetCase& c = GetParam();
  if (c.line) writeOptions(std::string("auto select cabs = ") + c.line + "\r\n");
  // Borrows the engine fixture as a plain object inside this test. TestBody is pure virtual in
  // GoogleTest's Test class, so an empty one is needed to create it, and SetUp and TearDown must
  // be called by hand because the framework does not run this object.
  struct Fixture : qelEngineFixture<qelPrecision<float, 0>> {
    void TestBody() override {}
  } f;
  f.SetUp();
  f.engine->insertModuleLast(kTestAmpCore);
  // The option governs only the request for a cabinet; the amplifier itself is inserted in either
  // case, as the module count shows.
  EXPECT_EQ(f.notifier.cabinetRequests.size(), c.requested ? 1u : 0u);
  EXPECT_EQ(f.engine->getModuleCount(), 1);
  f.TearDown();
}

INSTANTIATE_TEST_SUITE_P(Values, AutoSelectCabsTest,
                         ::testing::Values(CabinetCase{"Absent", nullptr, true}, CabinetCase{"True", "TRUE", true},
                                           CabinetCase{"False", "false", false}, CabinetCase{"One", "1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(OptionsStoreTest, PostCtorReadsTheCostTableOfRegisteredTypes) {
  {
    // The inner block closes the stream, so the text is on disk before the engine looks for it.
    std::ofstream out(qelTestDataDir() + "/performance.ini", std::ios::binary);
    out << "test_gain mono = 1.5\r\ntest_amp stereo = 4.0\r\n";
  }
  qelInstallTestModules();
  qelFakeHost host;
  qelTestEngine<double, 1> engine(&host);
  // The cost table is looked up only after this call, with the types already registered by
  // qelInstallTestModules.
  engine.postCtor(-1, -1);
  const qelModuleCost* gain = engine.getModuleCosts().find("test_gain");
  ASSERT_NE(gain, nullptr);
  // Exact comparison is fine because 1.5 and 4.0 have exact binary representations.
  EXPECT_EQ(gain->mono, 1.5);
  const qelModuleCost* amp = engine.getModuleCosts().find("test_amp");
  ASSERT_NE(amp, nullptr);
  EXPECT_EQ(amp->stereo, 4.0);
  qelModuleRegistry::clearInstalled();
}

// The session log is process-wide: once one exists, later engines leave logging as
// it is. The steps therefore run in one test, in this order.
TEST_F(OptionsStoreTest, LoggingSetUpFromOptionsAndShift) {
  // Saved because turning logging on may change the threshold; it is put back at the end.
  const uint64_t threshold = qelLogLevelThreshold();
  const std::string sessionLog = qelTestDataDir() + "/Session.htm";
  qelFakeHost host;
  // Opens the file anew on each call, so it reports the state at that moment, and it never creates
  // the file.
  auto sessionLogExists = [&] { return std::ifstream(sessionLog).good(); };
  ASSERT_FALSE(qelPBlogIsOpen()) << "another test opened the session log first";

  {  // Neither option, Shift up: no question, no log.
    qelTestMessagePresenter boxes;
    qelTestEngine<float, 0> engine(&host);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(qelIsLogging());
    EXPECT_FALSE(sessionLogExists());
  }
  {  // Shift held, the user answers No.
    qelTestMessagePresenter boxes;
    boxes.answers.push_back(kQelAnswerNo);
    // Shift is held only while the engine is built, which is when the question is asked, and
    // released at once so that later steps do not see it.
    qelSetShiftKeyDown(true);
    qelTestEngine<float, 0> engine(&host);
    qelSetShiftKeyDown(false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].style, qelMessageIconed(kQelBoxYesNo));
    EXPECT_EQ(boxes.shown[0].text, "Press YES to turn logging ON.\nThe following log file will be created:\n\n" +
                                       qelDataDir() + "/Session.htm");
    EXPECT_FALSE(sessionLogExists());
  }
  writeOptions("log once = true\r\n");
  {  // "log once": this run logs, the option goes back to false.
    qelTestMessagePresenter boxes;
    qelSetShiftKeyDown(true);  // no question while an option asks for the log
    qelTestEngine<float, 0> engine(&host);
    qelSetShiftKeyDown(false);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(qelIsLogging());
    EXPECT_TRUE(sessionLogExists());
    // The default is true, so false can only be the value the engine wrote back.
    EXPECT_FALSE(qelOptionsStore::readBool("log once", true));
  }
  // Sets the option again: an engine that handled it a second time would turn it back to false,
  // and the default of false below would not hide that.
  writeOptions("log once = true\r\n");
  {  // A later engine reads nothing and changes nothing.
    qelTestEngine<double, 1> engine(&host);
    EXPECT_TRUE(qelOptionsStore::readBool("log once", false));
  }
  // SetActiveTarget hands back the previous target, which the caller then owns and must delete.
  delete wxLog::SetActiveTarget(nullptr);
  qelLogSetEnabled(false);
  qelLogSetLevelThreshold(threshold);
}

// Logging asked for with a named pipe in the session log's place: the pipe stays, the
// start says so once, and logging is off for the run. The session log is process-wide,
// so this runs in a process of its own, as ctest runs every test.
TEST_F(OptionsStoreTest, ALogThatIsNoFileLeavesLoggingOff) {
  if (qelPBlogIsOpen()) GTEST_SKIP() << "a session log of this process is open already; run this test alone";
  const std::string sessionLog = qelTestDataDir() + "/Session.htm";
  // The pipe must be in place before the engine is built, as that is when the log would be opened.
  ASSERT_TRUE(qelMakeNoFile(sessionLog, qelNoFile::Pipe));
  writeOptions("log = on\r\n");
  std::vector<std::string> told;
  // The reporter holds a reference to the local vector, so it has to be removed before the test
  // returns.
  qelPBlog::setStopReporter([&told](const std::string& text) { told.push_back(text); });
  qelFakeHost host;
  {
    qelTestMessagePresenter boxes;
    qelTestEngine<float, 0> engine(&host);
    EXPECT_FALSE(qelIsLogging());
    EXPECT_TRUE(boxes.shown.empty()) << "the program's reporter shows the one box";
  }
  qelPBlog::setStopReporter(nullptr);
  // Comparing the whole vector checks the text and also that it was reported exactly once.
  EXPECT_EQ(told, std::vector<std::string>{qelPBlog::refusedText(sessionLog, qelRegularFile::Refusal::NotAFile)});
  EXPECT_TRUE(qelNoFileStays(sessionLog, qelNoFile::Pipe));
  delete wxLog::SetActiveTarget(nullptr);
  qelLogSetEnabled(false);
}

}  // namespace
