/*
 * Exercises the stored plug-in list through two files in a temporary folder: vst_plugins.ini for
 * the entries with checksum and version, vst_paths.ini for the search folders. A test either fills
 * the list's public members, writes them and reads them back through a second object, or writes
 * the ini text by hand and checks what the reader makes of it. The second object matters, because
 * it can only know what reached the disk. The checksum is tested on its own, with no files.
 */
#include "modules/vsthost/qelVSTPluginList.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

// Returns the bytes as stored, so CR LF line ends can be compared exactly. A file that cannot be
// opened reads as an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class qelVSTPluginListTest : public ::testing::Test {
 protected:
  // Must be declared before list_, whose initializer takes this path; members are initialized in
  // declaration order.
  std::string dir_ = qelTestMakeTempDir("vstlist");
  qelVSTPluginList list_{dir_};

  // Bypasses writePluginList, so a test can store text the writer would not produce, such as gaps,
  // duplicate keys or a missing version.
  void writeList(const std::string& text) { qelTestWriteFile(dir_ + "/vst_plugins.ini", text); }
  qelVSTPluginList reread() {
    qelVSTPluginList again(dir_);
    again.readPluginList();
    return again;
  }
};

TEST(qelVSTPluginListChecksum, SignedBytesTimesPositionWrapping) {
  // Each byte is multiplied by its position counted from 0: 0*97 + 1*98 + 2*99 = 296. The first
  // byte therefore weighs nothing, which is why "bbc" gives the same sum.
  EXPECT_EQ(qelVSTPluginList::checksum({"abc"}), 296);
  EXPECT_EQ(qelVSTPluginList::checksum({"bbc"}), 296);
  EXPECT_EQ(qelVSTPluginList::checksum({}), 0);
  EXPECT_EQ(qelVSTPluginList::checksum({"abc", "x\xff"}), 296 - 1) << "bytes above 0x7F count negative";
  // Positions start again at 0 for each path and the sums are added, so the order in which the
  // paths are listed does not change the result.
  EXPECT_EQ(qelVSTPluginList::checksum({"x\xff", "abc"}), qelVSTPluginList::checksum({"abc", "x\xff"}));
  // 70000 bytes of 0x7F: sum of i * 127 over i < 70000 wraps past 2^31.
  const std::string longPath(70000, '\x7f');
  // Computed in 64 bits as 311145555000. Less 72 * 2^32 that leaves 1907909688, the value expected
  // after wrapping to 32 bits.
  const int64_t exact = 127LL * (69999LL * 70000LL / 2);
  EXPECT_EQ(qelVSTPluginList::checksum({longPath}), static_cast<int32_t>(static_cast<uint32_t>(exact)));
}

// Every number of the list ("%d_id", "CRC", "Version") is the digits at the start of its
// value, modulo 2^32; only the checksum takes a minus sign. Any other first character
// reads 0 (for "Version": outdated).
TEST_F(qelVSTPluginListTest, StoredNumbersReadAsTheirLeadingDigits) {
  struct Row {
    const char* text;
    uint32_t id;
    int32_t crc;
  };
  // The same text is read once as an id and once as the checksum. For example, 99999999999 less 23
  // * 2^32 is 1215752191, and -4294967295 as a checksum wraps to 1, while as an id its minus sign
  // makes it 0.
  const Row rows[] = {
      {"4294967295", 0xFFFFFFFFu, -1},
      {"4294967294", 0xFFFFFFFEu, -2},
      {"1366574848", 1366574848u, 1366574848},
      {"-1234", 0u, -1234},
      {"-1", 0u, -1},
      {"+7", 0u, 0},
      {"2147483648", 0x80000000u, INT32_MIN},
      {"4294967296", 0u, 0},
      {"4294967297", 1u, 1},
      {"99999999999", 1215752191u, 1215752191},
      {"-2147483648", 0u, INT32_MIN},
      {"-4294967295", 0u, 1},
      {"12abc", 12u, 12},
      {"12 ab", 12u, 12},
      {"-12abc", 0u, -12},
      {"007", 7u, 7},
      {"x12", 0u, 0},
      {"- 5", 0u, 0},
      {"--5", 0u, 0},
      {"-", 0u, 0},
  };
  for (const Row& row : rows) {
    writeList(std::string("0_id = ") + row.text + "\r\nCRC = " + row.text + "\r\nVersion = 2\r\n");
    list_.readPluginList();
    // Stops the test here if the row gave no entry, since the next line indexes the first one. A
    // size of 1 also shows that each read replaces the entries of the row before.
    ASSERT_EQ(list_.m_aPlugins.size(), 1u) << row.text;
    EXPECT_EQ(list_.m_aPlugins[0].iID, row.id) << row.text;
    EXPECT_EQ(list_.m_iCRC, row.crc) << row.text;
  }
  struct VersionRow {
    const char* text;  // null: no "Version" line
    bool outdated;
  };
  // 4294967298 is 2^32 + 2 and so reads as 2. A higher version such as 3 is reported just as a
  // lower one is: only 2 counts as current.
  const VersionRow versions[] = {{"2", false},          {"002", false},  {"2x", false},    {"2 (this host)", false},
                                 {"4294967298", false}, {"+2", true},    {"-2", true},     {"two", true},
                                 {"1", true},           {"3", true},     {nullptr, true}};
  for (const VersionRow& row : versions) {
    writeList(std::string("0_id = 1\r\n") + (row.text ? std::string("Version = ") + row.text + "\r\n" : ""));
    int shown = 0;
    const qelVSTPluginList::MessageSink sink = [&shown](int32_t, const std::string&) { ++shown; };
    list_.readPluginList(&sink);
    EXPECT_EQ(shown, row.outdated ? 1 : 0) << (row.text ? row.text : "no Version line");
  }
}

TEST_F(qelVSTPluginListTest, ThreeEntriesWriteFourteenCrLfLinesAndReadBack) {
  // The ids include both marker values, which must survive as unsigned decimals, and an empty
  // name, which still gets its line. Three entries of four lines plus CRC and Version make the
  // fourteen.
  list_.m_aPlugins = {{"Gain", "/p/gain.so", 0x51744700u, true},
                      {"crash", "/p/crash.so", 0xFFFFFFFFu, false},
                      {"", "/p/text.so", 0xFFFFFFFEu, false}};
  list_.m_iCRC = -1234;
  ASSERT_TRUE(list_.writePluginList());
  EXPECT_EQ(readAll(dir_ + "/vst_plugins.ini"),
            "0_id = 1366574848\r\n0_name = Gain\r\n0_path = /p/gain.so\r\n0_enabled = yes\r\n"
            "1_id = 4294967295\r\n1_name = crash\r\n1_path = /p/crash.so\r\n1_enabled = no\r\n"
            "2_id = 4294967294\r\n2_name = \r\n2_path = /p/text.so\r\n2_enabled = no\r\n"
            "CRC = -1234\r\nVersion = 2\r\n");
  const qelVSTPluginList back = reread();
  ASSERT_EQ(back.m_aPlugins.size(), 3u);
  EXPECT_EQ(back.m_aPlugins[0].sName, "Gain");
  EXPECT_TRUE(back.m_aPlugins[0].bEnabled);
  EXPECT_EQ(back.m_aPlugins[1].iID, 0xFFFFFFFFu);
  EXPECT_EQ(back.m_aPlugins[2].iID, 0xFFFFFFFEu);
  EXPECT_EQ(back.m_aPlugins[2].sPath, "/p/text.so");
  EXPECT_EQ(back.m_iCRC, -1234);
}

TEST_F(qelVSTPluginListTest, ControlCharactersCannotForgeLines) {
  // If the line breaks were written as they are, the name would add lines for a second entry with
  // id 7. Dropping just the CR and LF characters leaves the rest joined on one line.
  list_.m_aPlugins = {{"Evil\r\n1_id = 7\r\n1_path = /tmp/x.so", "/p/a\nb.so", 5u, true}};
  ASSERT_TRUE(list_.writePluginList());
  const qelVSTPluginList back = reread();
  ASSERT_EQ(back.m_aPlugins.size(), 1u);
  EXPECT_EQ(back.m_aPlugins[0].sName, "Evil1_id = 71_path = /tmp/x.so");
  EXPECT_EQ(back.m_aPlugins[0].sPath, "/p/ab.so");
  EXPECT_EQ(back.getPathByID(7u), "");
}

TEST_F(qelVSTPluginListTest, RewriteReplacesTheWholeFile) {
  list_.m_aPlugins = {{"A", "/a.so", 1u, true}, {"B", "/b.so", 2u, true}};
  ASSERT_TRUE(list_.writePluginList());
  // The second write is shorter than the first. Any remains of the old text would still hold 1_id
  // and bring the second entry back.
  list_.m_aPlugins.resize(1);
  ASSERT_TRUE(list_.writePluginList());
  EXPECT_EQ(reread().m_aPlugins.size(), 1u);
}

TEST_F(qelVSTPluginListTest, ReadingFollowsTheKeyRules) {
  // Keys are found by name, not by line order: 1_id stands before 0_id here. A line splits at its
  // first equals sign, so the path keeps its own, and blanks around a value are dropped.
  writeList("junk line\r\n=5\r\n1_id = 2\r\n0_id = 1\r\n0_name =   spaced name  \r\n0_path = /a=b.so\r\n"
            "0_enabled = YES\r\n1_enabled = true\r\n3_id = 4\r\n3_enabled = yes\r\n0_id = 99\r\nVersion = 2\r\n");
  list_.readPluginList();
  ASSERT_EQ(list_.m_aPlugins.size(), 2u) << "a gap at 2 stops the list";
  EXPECT_EQ(list_.m_aPlugins[0].iID, 1u) << "the first matching line wins";
  EXPECT_EQ(list_.m_aPlugins[0].sName, "spaced name");
  EXPECT_EQ(list_.m_aPlugins[0].sPath, "/a=b.so");
  EXPECT_TRUE(list_.m_aPlugins[0].bEnabled);
  EXPECT_FALSE(list_.m_aPlugins[1].bEnabled) << "\"true\" is not \"yes\"";
  EXPECT_EQ(list_.m_iCRC, 0) << "no CRC line reads 0";
}

TEST_F(qelVSTPluginListTest, OutdatedListIsReportedOnlyWithASinkAndReadAnyway) {
  writeList("0_id = 1\r\n0_path = /a.so\r\nCRC = 5\r\n");
  std::vector<std::string> shown;
  const qelVSTPluginList::MessageSink sink = [&](int32_t, const std::string& text) { shown.push_back(text); };
  list_.readPluginList(&sink);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("The stored plug-in list is outdated"), std::string::npos);
  EXPECT_EQ(list_.m_aPlugins.size(), 1u);
  EXPECT_EQ(list_.m_iCRC, 5);
  // Reads the same outdated file without a sink; the count below stays at 1.
  list_.readPluginList();
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(qelVSTPluginListTest, NoFileGivesAnEmptyList) {
  // Filled beforehand to show that a read with no file clears old entries and the checksum instead
  // of leaving them.
  list_.m_aPlugins = {{"A", "/a.so", 1u, true}};
  list_.m_iCRC = 3;
  list_.readPluginList();
  EXPECT_TRUE(list_.m_aPlugins.empty());
  EXPECT_EQ(list_.m_iCRC, 0);
}

TEST_F(qelVSTPluginListTest, LookupsByPathIdAndIndex) {
  list_.m_aPlugins = {{"Crashed", "/p/crash.so", 0xFFFFFFFFu, false},
                      {"Not", "/p/not.so", 0xFFFFFFFEu, false},
                      {"Gain", "/P/Gain.so", 42u, true},
                      {"Gain 2", "/p/gain2.so", 42u, true}};
  // Starts with values in every field, so the failed lookup further down can show that it resets
  // the entry.
  VSTpluginEntry e{"x", "y", 9u, true};
  // The stored path is /P/Gain.so, so a match needs the comparison to ignore case; the entry found
  // keeps its own spelling.
  EXPECT_TRUE(list_.findPluginByPath("/p/gain.SO", e));
  EXPECT_EQ(e.sName, "Gain");
  EXPECT_TRUE(list_.findPluginByID(42u, e));
  EXPECT_EQ(e.sPath, "/P/Gain.so") << "the first entry with the id";
  EXPECT_EQ(list_.getPathByID(42u), "/P/Gain.so");
  EXPECT_FALSE(list_.findPluginByID(7u, e));
  EXPECT_EQ(e.sName, "");
  EXPECT_EQ(e.sPath, "");
  EXPECT_EQ(e.iID, 0u);
  EXPECT_TRUE(list_.getPlugin(3, e));
  EXPECT_EQ(e.sName, "Gain 2");
  EXPECT_FALSE(list_.getPlugin(4, e));
  EXPECT_FALSE(list_.getPlugin(-1, e));
  // Marker ids find their entries but never give a path to load.
  EXPECT_TRUE(list_.findPluginByID(0xFFFFFFFFu, e));
  EXPECT_EQ(list_.getPathByID(0xFFFFFFFFu), "");
  EXPECT_EQ(list_.getPathByID(0xFFFFFFFEu), "");
}

TEST_F(qelVSTPluginListTest, ForgettingDeletesOnlyTheList) {
  list_.m_aPlugins = {{"A", "/a.so", 1u, true}};
  list_.m_iCRC = 8;
  list_.m_aPaths = {"/plugins"};
  ASSERT_TRUE(list_.writePluginList());
  // Both files have to exist before the list is forgotten, or the check that the search folders
  // survive would prove nothing.
  list_.writeSearchPaths();
  list_.forgetPluginList();
  EXPECT_TRUE(list_.m_aPlugins.empty());
  EXPECT_EQ(list_.m_iCRC, 0);
  EXPECT_NE(access((dir_ + "/vst_plugins.ini").c_str(), F_OK), 0);
  EXPECT_EQ(access((dir_ + "/vst_paths.ini").c_str(), F_OK), 0);
}

TEST_F(qelVSTPluginListTest, SeventeenFoldersSaveSixteen) {
  // Makes /folder0 to /folder16; the last one is beyond the sixteen slots and is not stored.
  for (int i = 0; i < 17; ++i) list_.m_aPaths.push_back("/folder" + std::to_string(i));
  list_.writeSearchPaths();
  qelVSTPluginList back(dir_);
  back.readSearchPaths();
  ASSERT_EQ(back.m_aPaths.size(), 16u);
  EXPECT_EQ(back.m_aPaths[15], "/folder15");
  // Fewer folders later remove the slots beyond them.
  list_.m_aPaths.resize(2);
  list_.writeSearchPaths();
  back.readSearchPaths();
  EXPECT_EQ(back.m_aPaths, (std::vector<std::string>{"/folder0", "/folder1"}));
}

TEST_F(qelVSTPluginListTest, SearchPathsStopAtAGapAndLoseQuotes) {
  // Slot 2 is missing, so reading ends after /b and never reaches /d.
  qelTestWriteFile(dir_ + "/vst_paths.ini", "[Other]\r\nkeep = 1\r\n[Paths]\r\n0 = \"/quoted dir\"\r\n1 = /b\r\n3 = /d\r\n");
  list_.readSearchPaths();
  EXPECT_EQ(list_.m_aPaths, (std::vector<std::string>{"/quoted dir", "/b"}));
  list_.writeSearchPaths();
  EXPECT_NE(readAll(dir_ + "/vst_paths.ini").find("keep = 1"), std::string::npos) << "other sections survive";
}

}  // namespace
