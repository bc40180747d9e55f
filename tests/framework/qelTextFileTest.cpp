/*
 * Drives qelTextFile through its whole cycle: bytes on disk are opened, decoded into typed lines,
 * searched or edited, saved, and compared with the bytes then on disk. Most checks are tables of
 * cases run by one parameterized body per table, so a new case is usually one more row. Cases that
 * need a file write it into the test data folder first, while those about splitting and finding
 * entries add lines in memory and never open anything. Settings that steer decoding or saving,
 * such as m_bForceUtf8 and m_iEncoding, are set before Open.
 */
#include "framework/qelTextFile.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds a string from byte values so that zero bytes survive; a plain literal turned into a
// std::string would end at its first zero. For example b({0xFF, 0xFE, 'a', 0}) has four bytes, the
// last of them zero.
std::string b(std::initializer_list<int> bytes) {
  std::string s;
  for (int v : bytes) s += static_cast<char>(v);
  return s;
}

// A decoded line with the kind of line end it had, comparable as a pair so that a whole file can
// be checked with one EXPECT_EQ.
struct Line {
  std::string text;
  wxTextFileType type;
  bool operator==(const Line& o) const { return text == o.text && type == o.type; }
};

// GoogleTest prints a failed comparison through this operator, with the line end shown as its enum
// number.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{" << l.text << ", " << static_cast<int>(l.type) << "}";
}

// Copies the lines out as UTF-8, so the expected texts can be written as bytes whatever the width
// of a wxString character is.
std::vector<Line> linesOf(const qelTextFile& f) {
  std::vector<Line> out;
  for (size_t i = 0; i < f.GetLineCount(); ++i) out.push_back({std::string(f.GetLine(i).utf8_str()), f.GetLineType(i)});
  return out;
}

// None marks a line that no line end follows, which is the last one of a file such as "a\nb"; the
// "b" is None there.
constexpr wxTextFileType N = wxTextFileType_None;
constexpr wxTextFileType U = wxTextFileType_Unix;
constexpr wxTextFileType D = wxTextFileType_Dos;
constexpr wxTextFileType M = wxTextFileType_Mac;

struct ReadCase {
  const char* name;
  std::string bytes;
  bool forceUtf8;
  // In the table 0 stands for no mark found, 1 for UTF-8, 2 and 3 for UTF-16 big and little
  // endian, 4 and 5 for UTF-32 big and little endian.
  int32_t encoding;
  std::vector<Line> lines;
  // Differs from the input where saving adds a mark, turns Latin-1 into UTF-8, replaces malformed
  // units or drops a lone final CR.
  std::string writtenBack;  // bytes after saving without changes
};

class qelTextFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(qelTextFileRead, DetectsEncodingSplitsLinesAndWritesTheSameBack) {
  const ReadCase& c = GetParam();
  const std::string path = qelTestDataDir() + "/t.ini";
  qelTestWriteFile(path, c.bytes);
  qelTextFile f;
  // Must be set before Open, which decides the encoding. The bytes C3 A9 without a mark are
  // encoding 1 with this flag, while unmarked UTF-8 without it is encoding 0.
  f.m_bForceUtf8 = c.forceUtf8;
  ASSERT_TRUE(f.Open(wxString::FromUTF8(path)));
  EXPECT_EQ(f.m_iEncoding, c.encoding);
  EXPECT_EQ(linesOf(f), c.lines);
  // Saves with no edit in between, so a difference from the input comes from decoding or encoding
  // alone.
  ASSERT_TRUE(f.Write());
  EXPECT_EQ(qelTestReadFile(path), c.writtenBack);
}

// Counted from zero, C3 is byte 1023 and A9 is byte 1024 of this text. It has to be defined before
// kReads, which copies it while the file's globals are initialized in order.
const std::string kLong = std::string(1023, 'a') + "\xC3\xA9";  // the character straddles two blocks

// FF FE 00 00 starts with the UTF-16 mark FF FE, so the longer UTF-32 mark has to win. In
// Utf16LeSurrogates, D83C and DFB8 join to U+1F3B8. In OneStrayByteMakesItLatin1 the final FC is
// not valid UTF-8, so the whole text is Latin-1 and the earlier C3 BC becomes two characters,
// saved as C3 83 C2 BC. Literals are split before a letter such as "a" because a hex escape would
// take it as another digit.
const ReadCase kReads[] = {
    {"Utf8Mark", "\xEF\xBB\xBFk=\xC3\xA9\r\nx", false, 1, {{"k=\xC3\xA9", D}, {"x", N}},
     "\xEF\xBB\xBFk=\xC3\xA9\r\nx"},
    {"Utf16LeMark", b({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0}), false, 3, {{"a", D}, {"b", N}},
     b({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0})},
    {"Utf16BeMark", b({0xFE, 0xFF, 0, 'a', 0, '\n'}), false, 2, {{"a", U}}, b({0xFE, 0xFF, 0, 'a', 0, '\n'})},
    {"Utf16BeNoMark", b({0, 'a', 0, 'b'}), false, 2, {{"ab", N}}, b({0xFE, 0xFF, 0, 'a', 0, 'b'})},
    {"Utf16LeNoMark", b({'a', 0, 'b', 0}), false, 3, {{"ab", N}}, b({0xFF, 0xFE, 'a', 0, 'b', 0})},
    {"Utf16LeSurrogates", b({0xFF, 0xFE, 0x3C, 0xD8, 0xB8, 0xDF}), false, 3, {{"\xF0\x9F\x8E\xB8", N}},
     b({0xFF, 0xFE, 0x3C, 0xD8, 0xB8, 0xDF})},
    {"Utf32BeMark", b({0, 0, 0xFE, 0xFF, 0, 0, 0, 'x'}), false, 4, {{"x", N}}, b({0, 0, 0xFE, 0xFF, 0, 0, 0, 'x'})},
    {"Utf32LeMark", b({0xFF, 0xFE, 0, 0, 'x', 0, 0, 0}), false, 5, {{"x", N}}, b({0xFF, 0xFE, 0, 0, 'x', 0, 0, 0})},
    {"AsciiIsAnsiAndUnchanged", "k = v\r\n", false, 0, {{"k = v", D}}, "k = v\r\n"},
    {"AnsiIsLatin1WrittenAsUtf8", "\xE9t\xE9", false, 0, {{"\xC3\xA9t\xC3\xA9", N}}, "\xC3\xA9t\xC3\xA9"},
    {"Utf8WithoutMarkIsUtf8", "name = Gr\xC3\xBCn\r\n", false, 0, {{"name = Gr\xC3\xBCn", D}},
     "name = Gr\xC3\xBCn\r\n"},
    {"OneStrayByteMakesItLatin1", "Gr\xC3\xBCn \xFC", false, 0, {{"Gr\xC3\x83\xC2\xBCn \xC3\xBC", N}},
     "Gr\xC3\x83\xC2\xBCn \xC3\xBC"},
    {"ForcedUtf8", "\xC3\xA9", true, 1, {{"\xC3\xA9", N}}, "\xEF\xBB\xBF\xC3\xA9"},
    {"Empty", "", false, 0, {}, ""},
    {"Utf8AcrossBlocks", "\xEF\xBB\xBF" + kLong, false, 1, {{kLong, N}}, "\xEF\xBB\xBF" + kLong},
    {"LineEnds", "a\rb\r\nc\nd", false, 0, {{"a", M}, {"b", D}, {"c", U}, {"d", N}}, "a\rb\r\nc\nd"},
    {"EmptyMacLine", "a\r\rb", false, 0, {{"a", M}, {"", M}, {"b", N}}, "a\r\rb"},
    {"LoneCrAtEnd", "a\r", false, 0, {{"a", N}}, "a"},
    // Malformed text: every bad unit becomes U+FFFD, nothing is lost before it.
    {"Utf16OddLength", b({0xFF, 0xFE, 'a', 0, 'b'}), false, 3, {{"a\xEF\xBF\xBD", N}},
     b({0xFF, 0xFE, 'a', 0, 0xFD, 0xFF})},
    {"Utf16LoneHighSurrogate", b({0xFF, 0xFE, 0x3C, 0xD8, 'a', 0}), false, 3, {{"\xEF\xBF\xBD" "a", N}},
     b({0xFF, 0xFE, 0xFD, 0xFF, 'a', 0})},
    {"Utf8Truncated", "\xEF\xBB\xBF" "a\xE2\x82", false, 1, {{"a\xEF\xBF\xBD", N}}, "\xEF\xBB\xBF" "a\xEF\xBF\xBD"},
    {"Utf32BeOutOfRange", b({0, 0, 0xFE, 0xFF, 0, 0x11, 0, 0}), false, 4, {{"\xEF\xBF\xBD", N}},
     b({0, 0, 0xFE, 0xFF, 0, 0, 0xFF, 0xFD})},
    {"Utf32LeTruncated", b({0xFF, 0xFE, 0, 0, 'x', 0}), false, 5, {{"\xEF\xBF\xBD", N}},
     b({0xFF, 0xFE, 0, 0, 0xFD, 0xFF, 0, 0})},
};
// The row's name becomes part of the test's name, so it must be unique in its table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(All, qelTextFileRead, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever is read is written back so that it reads the same, cycle after cycle.
TEST(qelTextFileRoundTrip, NonAsciiTextSurvivesEveryWrite) {
  const std::string path = qelTestDataDir() + "/options.ini";
  for (const std::string& stored : {std::string("[options]\r\nname = Gr\xC3\xBCn\r\n"),  // UTF-8, no mark
                                    std::string("[options]\r\nname = Gr\xFCn\r\n")}) {    // ISO-8859-1
    qelTestWriteFile(path, stored);
    // The first write turns the Latin-1 byte FC into C3 BC. Later cycles must recognize that as
    // UTF-8; read as Latin-1 it would grow with every save.
    for (int cycle = 0; cycle < 3; ++cycle) {
      qelTextFile f;
      ASSERT_TRUE(f.Open(wxString::FromUTF8(path)));
      EXPECT_EQ(f.findValue("name", ""), "Gr\xC3\xBCn") << cycle;
      EXPECT_TRUE(f.writeEntry("options", "cycle", std::to_string(cycle), false));
    }
    // Both stored forms end in the same bytes, and a single cycle line is left because each write
    // takes the previous one out.
    EXPECT_EQ(qelTestReadFile(path), "[options]\r\ncycle = 2\r\nname = Gr\xC3\xBCn\r\n");
  }
}

struct SizeCase {
  const char* name;
  int64_t bytes;  // a sparse file of zeros, then "k = v" at its start
  bool read;
};

class qelTextFileSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(qelTextFileSize, OversizedFilesAreNeitherReadNorRewritten) {
  const SizeCase& c = GetParam();
  qelTestLogRecorder log;
  const std::string path = qelTestDataDir() + "/options.ini";
  qelTestWriteFile(path, "k = v\r\n");
  // Growing the file fills it with zero bytes after the seven of "k = v\r\n", so even the gigabyte
  // case needs hardly any disk space where sparse files are supported.
  std::filesystem::resize_file(path, static_cast<uintmax_t>(c.bytes));
  qelTextFile f;
  EXPECT_EQ(f.Open(wxString::FromUTF8(path)), c.read);
  EXPECT_EQ(f.findValue("k", "default"), c.read ? "v" : "default");
  // Counted before writeEntry runs, so the one message comes from Open. The text spells out the
  // limit in digits while the table uses the constant; a new limit has to change both.
  EXPECT_EQ(log.count(QEL_LOG_ERROR, "is larger than 1048576 bytes and is not read"), c.read ? 0 : 1);
  // A refused file must also refuse the write: saving from the empty line list would replace the
  // large file with a single entry.
  EXPECT_EQ(f.writeEntry("", "k", "w", false), c.read);
  if (!c.read) {
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(c.bytes));  // left as it was
  }
}

// The limit itself is still read; the first refused size is one byte above it.
const SizeCase kSizes[] = {
    {"AtTheLimit", QEL_MAX_SETTINGS_FILE_BYTES, true},
    {"OneByteMore", QEL_MAX_SETTINGS_FILE_BYTES + 1, false},
    {"SparseGigabyte", int64_t{1} << 30, false},
};
INSTANTIATE_TEST_SUITE_P(All, qelTextFileSize, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing file is no error for lookups: Open returns false and findValue falls back to the
// caller's default.
TEST(qelTextFileOpen, MissingFileIsAbsent) {
  qelTextFile f;
  EXPECT_FALSE(f.Open(wxString::FromUTF8(qelTestDataDir() + "/none.ini")));
  EXPECT_FALSE(f.IsOpened());
  EXPECT_EQ(f.findValue("k", "dflt"), "dflt");
}

struct SplitCase {
  const char* name;
  const char* line;
  bool entry;
  const char* key;
  const char* value;
};

class qelTextFileSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(qelTextFileSplit, EntryLinesNeedKeyAndValue) {
  const SplitCase& c = GetParam();
  qelTextFile f;
  // The line is added in memory, as splitEntry takes a line index and needs no opened file.
  f.AddLine(wxString::FromUTF8(c.line));
  std::string key;
  std::string value;
  ASSERT_EQ(f.splitEntry(0, &key, &value), c.entry);
  if (c.entry) {
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(value, c.value);
  }
}

// The first "=" divides the line and blanks around both parts are dropped, so " k = v = w" gives
// "k" and "v = w". A line whose key or value is blank is no entry, which is why "key =  " fails.
const SplitCase kSplits[] = {
    {"Tight", "key=value", true, "key", "value"},
    {"Blanks", "key = value ", true, "key", "value"},
    {"SecondEqualsInValue", " k = v = w", true, "k", "v = w"},
    {"LeadingEquals", "=value", false, "", ""},
    {"BlankValue", "key =  ", false, "", ""},
    {"BlankKey", "  = v", false, "", ""},
    {"NoEquals", "key", false, "", ""},
};
INSTANTIATE_TEST_SUITE_P(All, qelTextFileSplit, ::testing::ValuesIn(kSplits),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  // A std::string and not a pointer, because one row holds a zero byte. That row gives its length:
  // 9 for "[options]", 1 for the zero, 2 for the line end, 10 for "log = true" and 2 more make 24.
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  bool remove;
  const char* after;
};

class qelTextFileWriteEntry : public ::testing::TestWithParam<WriteCase> {};

TEST_P(qelTextFileWriteEntry, PlacesTheNewestValueFirstInItsSection) {
  const WriteCase& c = GetParam();
  const std::string path = qelTestDataDir() + "/options.ini";
  qelTestWriteFile(path, c.before);
  qelTextFile f;
  f.Open(wxString::FromUTF8(path));
  // Removing a key that its section lacks succeeds as well, as the row RemoveLeavesOtherSections
  // expects.
  EXPECT_TRUE(f.writeEntry(c.section, c.key, c.value, c.remove));
  EXPECT_EQ(qelTestReadFile(path), c.after);
  // What was written reads back in its section.
  qelTextFile back;
  // A second object reads the file from disk, so the check can't be met by lines still held in the
  // first one.
  back.Open(wxString::FromUTF8(path));
  std::string value;
  EXPECT_EQ(back.readEntry(c.section, c.key, &value, false), !c.remove);
  if (!c.remove) {
    EXPECT_EQ(value, c.value);
  }
}

// A new value goes directly below its section's header and the first older line with that key is
// removed. With k = 1 and k = 2 in [S], writing 3 leaves k = 3 and k = 2; reading still gives 3
// because the first match wins. The new line ends in CRLF even among lines that end otherwise, and
// those keep their own ends.
const WriteCase kWrites[] = {
    {"WholeFile", "b = 2\r\na = 0\r\n", "", "a", "1", false, "a = 1\r\nb = 2\r\n"},
    {"NewSectionAppended", "x = 1\r\n", "S", "k", "v", false, "x = 1\r\n[S]\r\nk = v\r\n"},
    {"OnlyOwnSection", "[A]\r\nk = 1\r\n[S]\r\nk = 2\r\n", "S", "k", "3", false, "[A]\r\nk = 1\r\n[S]\r\nk = 3\r\n"},
    {"OtherSectionUntouched", "[A]\r\nk = 1\r\n", "S", "k", "2", false, "[A]\r\nk = 1\r\n[S]\r\nk = 2\r\n"},
    {"HeaderIgnoresCase", "[Options]\r\nlog = true\r\n", "options", "log", "false", false,
     "[Options]\r\nlog = false\r\n"},
    {"OneOlderDuplicatePerCall", "[S]\r\nk = 1\r\nk = 2\r\n", "S", "k", "3", false, "[S]\r\nk = 3\r\nk = 2\r\n"},
    {"Remove", "[S]\r\nk = 1\r\nj = 2\r\n", "S", "k", "", true, "[S]\r\nj = 2\r\n"},
    {"RemoveLeavesOtherSections", "[A]\r\nk = 1\r\n[S]\r\nj = 2\r\n", "S", "k", "", true,
     "[A]\r\nk = 1\r\n[S]\r\nj = 2\r\n"},
    {"EmptyFileEmptySection", "", "", "a", "1", false, "a = 1\r\n[]\r\n"},
    {"KeepsOtherLineEnds", "[S]\nx = 1", "S", "k", "v", false, "[S]\nk = v\r\nx = 1"},
    // A header is judged the same way as readEntry judges it: blanks around it and
    // anything after a NUL do not make it another section.
    {"HeaderWithTrailingBlanks", "[options] \t\r\nlog = true\r\n", "options", "log", "false", false,
     "[options] \t\r\nlog = false\r\n"},
    {"HeaderWithNulAfterBracket", std::string("[options]\0\r\nlog = true\r\n", 24), "options", "log", "false", false,
     "[options]\r\nlog = false\r\n"},
    {"NextHeaderWithBlanksEndsTheSection", "[S]\r\n [T]\r\nk = 1\r\n", "S", "k", "2", false,
     "[S]\r\nk = 2\r\n [T]\r\nk = 1\r\n"},
};
INSTANTIATE_TEST_SUITE_P(All, qelTextFileWriteEntry, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(qelTextFileSave, FailureIsReportedAndTheOldFileKept) {
  qelTestLogRecorder log;
  const std::string dir = qelTestDataDir();
  const std::string target = dir + "/blocked.ini";
  // Open can't read a folder as text, yet writeEntry still goes as far as the save, which is the
  // step meant to fail.
  std::filesystem::create_directory(target);  // a directory cannot be replaced by a file
  qelTextFile f;
  f.Open(wxString::FromUTF8(target));
  EXPECT_FALSE(f.writeEntry("options", "k", "v", false));
  EXPECT_TRUE(std::filesystem::is_directory(target));
  size_t files = 0;
  // The folder held nothing but the blocked directory, so a regular file found here could only be
  // a leftover of the failed save.
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 0u);  // no temporary file left behind
  // The recorder holds messages as HTML, so the expected text is escaped in the same way for its
  // quotes to match.
  EXPECT_TRUE(log.hasMessage(qelHtmlEscape("can't write buffer '" + target + "' to disk."), QEL_LOG_ERROR));

  qelTextFile g;
  // The parent folders don't exist either, and the write reports failure for that too.
  g.Open(wxString::FromUTF8(dir + "/missing/dir/x.ini"));
  EXPECT_FALSE(g.writeEntry("", "k", "v", false));
}

TEST(qelTextFileCreate, NewOptionsFileIsUtf16LittleEndian) {
  const std::string path = qelTestDataDir() + "/options.ini";
  qelTextFile f;
  // Open fails on the missing file and leaves this value alone, so the first save uses it: mark FF
  // FE, then a zero byte after each ASCII character.
  f.m_iEncoding = 3;
  EXPECT_FALSE(f.Open(wxString::FromUTF8(path)));
  EXPECT_TRUE(f.Create(wxString::FromUTF8(path)));
  EXPECT_TRUE(f.writeEntry("options", "log once", "false", false));
  EXPECT_EQ(qelTestReadFile(path), b({0xFF, 0xFE, '[', 0, 'o', 0, 'p', 0, 't', 0, 'i', 0, 'o', 0, 'n', 0, 's', 0, ']', 0,
                                '\r', 0, '\n', 0, 'l', 0, 'o', 0, 'g', 0, ' ', 0, 'o', 0, 'n', 0, 'c', 0, 'e', 0,
                                ' ', 0, '=', 0, ' ', 0, 'f', 0, 'a', 0, 'l', 0, 's', 0, 'e', 0, '\r', 0, '\n', 0}));
  qelTextFile again;
  ASSERT_TRUE(again.Open(wxString::FromUTF8(path)));
  EXPECT_EQ(again.m_iEncoding, 3);
  // The default "nan" differs from the stored text, so "false" can only come from the file.
  EXPECT_EQ(again.findValue("log once", "nan"), "false");
}

struct ReadEntryCase {
  const char* name;
  const char* section;
  const char* key;
  bool unquote;
  bool found;
  const char* value;
};

class qelTextFileReadEntry : public ::testing::TestWithParam<ReadEntryCase> {};

TEST_P(qelTextFileReadEntry, FindsTheKeyInItsSection) {
  const ReadEntryCase& c = GetParam();
  qelTextFile f;
  for (const char* l : {"top = 0", "[A]", "k = \"quoted\"", " [B] ", "k = b", "only = x"})
    f.AddLine(l, wxTextFileType_Dos);
  // A value left from earlier shows that a miss empties the output and does not just leave it.
  std::string value = "stale";
  EXPECT_EQ(f.readEntry(c.section, c.key, &value, c.unquote), c.found);
  EXPECT_EQ(value, c.value);
}

// An empty section name searches all lines, so the first k, the one in [A], is found. Section
// names ignore case ("a" finds [A]), and blanks around " [B] " don't hide the header. A key above
// the first header belongs to no named section, hence the miss for "top" in A.
const ReadEntryCase kReadEntries[] = {
    {"AnySection", "", "k", false, true, "\"quoted\""},
    {"Unquoted", "a", "k", true, true, "quoted"},
    {"SecondSection", "B", "k", false, true, "b"},
    {"NotInSection", "A", "only", false, false, ""},
    {"BeforeAnySection", "A", "top", false, false, ""},
    {"UnknownSection", "C", "k", false, false, ""},
};
INSTANTIATE_TEST_SUITE_P(All, qelTextFileReadEntry, ::testing::ValuesIn(kReadEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(qelTextFileEntries, FindReplaceAppendRemoveAndText) {
  qelTestLogRecorder log;
  qelTextFile f;
  f.AddLine("[S]", wxTextFileType_Unix);
  f.AddLine("n = 42", wxTextFileType_Unix);
  f.AddLine("bad = 4x", wxTextFileType_Unix);
  EXPECT_EQ(f.findEntry("n"), 1);
  EXPECT_EQ(f.findEntry("N"), -1);  // keys compare exactly
  int32_t n = 0;
  EXPECT_TRUE(f.readInt("n", &n));
  EXPECT_EQ(n, 42);
  // The whole value has to be a number; the leading 4 of "4x" is not taken.
  EXPECT_FALSE(f.readInt("bad", &n));
  EXPECT_FALSE(f.readInt("none", &n));
  EXPECT_TRUE(f.replaceEntry("n", "7"));
  EXPECT_EQ(f.GetLineType(1), wxTextFileType_Dos);
  EXPECT_FALSE(f.replaceEntry("none", "7"));
  EXPECT_TRUE(f.appendEntry("z", "1"));
  // Entries divide at the first "=", so a key "a=b" would read back as key "a"; it is refused and
  // logged instead.
  EXPECT_FALSE(f.appendEntry("a=b", "1"));
  EXPECT_TRUE(log.hasMessage("First string may not include a &#39;=&#39; character.", QEL_LOG_BUG));
  EXPECT_TRUE(f.removeEntry("bad"));
  EXPECT_FALSE(f.removeEntry("bad"));
  // The text has CRLF after every line, also after the header, which was added with a Unix end.
  EXPECT_EQ(std::string(f.getText().utf8_str()), "[S]\r\nn = 7\r\nz = 1\r\n");
}

}  // namespace
