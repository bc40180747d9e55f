#include "framework/qelAtomicFile.h"
#include "framework/qelMessage.h"
#include "framework/qelPBlog.h"
#include "framework/qelRegularFile.h"
#include "framework/qelScopeLogger.h"
#include "support/qelTestDataDir.h"
#include "support/qelTestFiles.h"
#include "support/qelTestMessagePresenter.h"
#include "support/qelTestNoFile.h"
#include "support/qelTestSmallDisk.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exposes the wx record operation.
struct TestPBlog : qelPBlog {
  using qelPBlog::DoLogRecord;
  using qelPBlog::qelPBlog;
};

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class qelPBlogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    threshold = qelLogLevelThreshold();
    path = qelTestDataDir() + "/Session.htm";
  }
  void TearDown() override {
    qelLogSetEnabled(false);
    qelLogSetLevelThreshold(threshold);
  }
  uint64_t threshold = 0;
  std::string path;
};

TEST_F(qelPBlogFile, HeaderRowsAndFooter) {
  qelLogSetEnabled(true);
  {
    TestPBlog log("raZidovez", path);
    EXPECT_TRUE(log.isOk());
    EXPECT_TRUE(qelPBlogIsOpen());
    QEL_LOG(QEL_LOG_INFO, "marker THIS_OF_PBLOG and THIS_OF_PBLOG");
    log.DoLogRecord(wxLOG_Warning, "can't open <x>", wxLogRecordInfo());
  }
  const std::string text = qelTestReadFile(path);
  const std::string head =
      "<html>\n<head>\n<title>raZidovez session log</title>\n<style type=\"text/css\">td { font-family: Verdana, "
      "Arial, Helvetica, sans-serif; font-size: 7pt }\n";
  EXPECT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 200);
  EXPECT_NE(text.find("</style>\n</head>\n<body>\nSizeof wxLongLong = 8<br>"), std::string::npos);
  EXPECT_NE(text.find("Architecture is Little Endian.<br>Os is: "), std::string::npos);
  EXPECT_NE(text.find("Processor: " + qelGetProcessorTargetName() +
                      "<br><br><table border=\"1\" style=\"border-collapse: collapse\" cellpadding=\"0\" "
                      "cellspacing=\"0\" bordercolor=\"#111111\" width=\"1150\"><tr><td><table border=\"0\""),
            std::string::npos);
  EXPECT_EQ(text.find("THIS_OF_PBLOG"), std::string::npos);
  size_t replaced = 0;
  for (size_t at = text.find("PBLog this: 0x"); at != std::string::npos; at = text.find("PBLog this: 0x", at + 1)) {
    const std::string digits = text.substr(at + 14, 9);
    EXPECT_TRUE(std::all_of(digits.begin(), digits.begin() + 8, [](char c) { return std::isxdigit(c) && !std::isupper(c); }));
    EXPECT_FALSE(std::isxdigit(static_cast<unsigned char>(digits[8])));
    ++replaced;
  }
  EXPECT_EQ(replaced, 4u);  // two tooltips, two in the message
  EXPECT_NE(text.find(">wxWarning</td>"), std::string::npos);
  EXPECT_NE(text.find("title=\"Unknown (Line 0)"), std::string::npos);
  EXPECT_NE(text.find(">can&#39;t open &lt;x&gt;</a>"), std::string::npos);
  EXPECT_NE(text.find(">marker PBLog this: 0x"), std::string::npos) << "the marker in a record is the log's own";
  EXPECT_TRUE(endsWith(text,
                       "</td></tr></table><br>The log file was closed properly because this very line was written in "
                       "the destructor.<br><br></body>\n</html>\n"));
}

// The file reads line by line: no line of it is blank, a row's own end or a message's.
TEST_F(qelPBlogFile, NoLineIsBlank) {
  qelLogSetEnabled(true);
  {
    TestPBlog log("raZidovez", path);
    QEL_LOG(QEL_LOG_INFO, "first");
    QEL_LOG(QEL_LOG_TEXTDUMP, "a dump\n\n  \nwith empty lines\n");
    log.DoLogRecord(wxLOG_Warning, "from wx\n\n", wxLogRecordInfo());
    QEL_LOG(QEL_LOG_INFO, "last");
  }
  const std::string text = qelTestReadFile(path);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  size_t blank = 0;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    blank += text.find_first_not_of(" \t\r", at) >= end ? 1 : 0;
  }
  EXPECT_EQ(blank, 0u);
  for (const char* kept : {">first</a>", "a dump\nwith empty lines", ">last</a>", "from wx"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

// A run of like records from one place is its first record and one row that counts the
// rest and shows the last; a record unlike it, from elsewhere, or the end of the log ends
// the run. A run of two keeps both records.
TEST_F(qelPBlogFile, ARunOfLikeRecordsIsWrittenOnceAndCounted) {
  qelLogSetEnabled(true);
  {
    TestPBlog log("raZidovez", path);
    for (int id = 2; id < 256; ++id) QEL_LOG(QEL_LOG_VERBOSE, "No bank numbered \"%d\"", id);
    QEL_LOG(QEL_LOG_STATUS, "between");
    for (int i = 0; i < 2; ++i) QEL_LOG(QEL_LOG_STATUS, "pair %d", i);
    for (int i = 0; i < 3; ++i) QEL_LOG(QEL_LOG_STATUS, "same value 0.5");
    log.DoLogRecord(wxLOG_Warning, "from wx", wxLogRecordInfo());
    for (int i = 0; i < 4; ++i) QEL_LOG(QEL_LOG_STATUS, "at the end %d", i);
  }
  const std::string text = qelTestReadFile(path);
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("No bank numbered"), 2u);
  EXPECT_EQ(count(">No bank numbered &quot;2&quot;</a>"), 1u);
  EXPECT_EQ(count(">253 more like the record above; the last: No bank numbered &quot;255&quot;</a>"), 1u);
  EXPECT_EQ(count(">pair 0</a>") + count(">pair 1</a>"), 2u) << "a run of two: both written";
  EXPECT_EQ(count(">same value 0.5</a>"), 1u);
  EXPECT_EQ(count(">2 more like the record above; the last: same value 0.5</a>"), 1u);
  EXPECT_LT(text.find("the last: same value 0.5"), text.find(">from wx</a>")) << "in the order they came";
  EXPECT_EQ(count(">3 more like the record above; the last: at the end 3</a>"), 1u) << "ended by the footer";
  EXPECT_LT(text.find("at the end 3"), text.find("The log file was closed properly"));
}

// A method traced on every call that says nothing inside (a control's reset, a press) takes
// two rows however often it runs, and every row of it has its text in the file.
TEST_F(qelPBlogFile, ScopesThatSayNothingAreOneRunWithTheirText) {
  qelLogSetEnabled(true);
  {
    TestPBlog log("raZidovez", path);
    for (int i = 0; i < 58; ++i) {
      QEL_SCOPE("qelcThing<float, 0>::reset");
    }
    QEL_LOG(QEL_LOG_STATUS, "between");
    {
      QEL_SCOPE("outer");
      QEL_LOG(QEL_LOG_STATUS, "inside");
    }
  }
  const std::string text = qelTestReadFile(path);
  std::vector<std::string> messages;
  const std::string open = "PBLog this: 0x";
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const size_t from = text.find("\">", at) + 2;
    messages.push_back(text.substr(from, text.find("</a>", from) - from));
  }
  EXPECT_EQ(messages,
            (std::vector<std::string>{
                "-&gt; Entering scope &quot;qelcThing&lt;float, 0&gt;::reset&quot;",
                "57 more like the record above; the last: -&gt; Entering scope &quot;qelcThing&lt;float, 0&gt;::reset&quot;",
                "between", "-&gt; Entering scope &quot;outer&quot;", "inside", "&lt;- Leaving scope &quot;outer&quot;"}));
}

// Outside text (a file, bank or plug-in name) reaches the file as text, escaped exactly
// once, whichever writer logs it: a record of the program's, a traced scope, a box, wx's
// own message, the opener's line for a name that is no file.
TEST_F(qelPBlogFile, OutsideTextIsEscapedOnceWhoeverLogsIt) {
  const std::string dir = qelTestMakeTempDir("escaped");
  const std::string name = dir + "/<Amp & \"Cab\">'s.so";
  const std::string escaped = qelHtmlEscape(dir) + "/&lt;Amp &amp; &quot;Cab&quot;&gt;&#39;s.so";
  ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
  qelTestMessagePresenter boxes;
  qelLogSetEnabled(true);
  struct Case {
    const char* writer;
    std::function<void(TestPBlog&)> log;
    std::string message;
  };
  const Case cases[] = {
      {"a record", [&](TestPBlog&) { QEL_LOG(QEL_LOG_WARNING, "Could not load %s: no", name.c_str()); },
       "Could not load " + escaped + ": no"},
      {"a scope", [&](TestPBlog&) { qelScopeLogger scope(__FILE__, __LINE__, name.c_str()); },
       "-&gt; Entering scope &quot;" + escaped + "&quot;"},
      {"a box", [&](TestPBlog&) { qelMessage(kQelBoxOk, "%s", name.c_str()); },
       "&quot;" + escaped + "&quot;"},
      {"wx", [&](TestPBlog& log) { log.DoLogRecord(wxLOG_Warning, wxString::FromUTF8(name), wxLogRecordInfo()); },
       escaped},
      {"the opener", [&](TestPBlog&) { EXPECT_LT(qelRegularFile::open(name), 0); },
       "&quot;" + escaped + "&quot; is not a regular file (a named pipe, a device or a socket). It is passed over."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    {
      TestPBlog log("raZidovez", path);
      c.log(log);
    }
    const std::string text = qelTestReadFile(path);
    EXPECT_NE(text.find(">" + c.message + "</a>"), std::string::npos) << text.substr(text.find("<tr><td>"));
    for (const char* twice : {"&amp;amp;", "&amp;lt;", "&amp;gt;", "&amp;quot;", "&amp;#39;"})
      EXPECT_EQ(text.find(twice), std::string::npos) << twice;
  }
}

TEST_F(qelPBlogFile, EachRunReplacesTheFileAndLoggingOffLeavesNone) {
  qelLogSetEnabled(true);
  {
    qelPBlog first("raZidovez", path);
    QEL_LOG(QEL_LOG_INFO, "first run");
  }
  {
    qelPBlog second("raZidovez", path);
    QEL_LOG(QEL_LOG_INFO, "second run");
  }
  const std::string text = qelTestReadFile(path);
  EXPECT_EQ(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);

  qelLogSetEnabled(false);
  {
    qelPBlog off("raZidovez", path);
    EXPECT_FALSE(off.isOk());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(qelPBlogFile, EmptyPathIsRefused) {
  qelLogSetEnabled(true);
  const bool existed = std::filesystem::exists("/Session.htm");
  {
    qelPBlog log("raZidovez", "");
    EXPECT_FALSE(log.isOk());
    EXPECT_TRUE(log.path().empty());
    QEL_LOG(QEL_LOG_INFO, "goes nowhere");
  }
  EXPECT_EQ(std::filesystem::exists("/Session.htm"), existed);
}

// Collects what the log tells when it stops, while it lives; a record logged from inside
// the report must not come back into the stopped log.
struct StopReports {
  StopReports() {
    qelPBlog::setStopReporter([this](const std::string& text) {
      texts.push_back(text);
      QEL_LOG(QEL_LOG_ERROR, "logged while the log reports its stop");
    });
  }
  ~StopReports() { qelPBlog::setStopReporter(nullptr); }
  std::vector<std::string> texts;
};

// Rows and wx's own messages (a failed write is one of them) until the log has stopped,
// and as many after it: the file does not grow after the stop. (A full disk still takes
// rows into the last block of the file, so the stop may come some rows late.)
void logPastTheStop(TestPBlog& log, const std::string& path) {
  // Rows unlike the one before (a run of like rows would be counted, not written).
  for (int i = 0; i < 2000 && !log.isStopped(); ++i)
    QEL_LOG(QEL_LOG_INFO, "%s row %d before the stop", i % 2 == 0 ? "even" : "odd", i);
  ASSERT_TRUE(log.isStopped());
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  for (int i = 0; i < 200; ++i) QEL_LOG(QEL_LOG_INFO, "row %d after the stop", i);
  log.DoLogRecord(wxLOG_Error, "can't write to file descriptor 5 (error 28: No space left on device)",
                  wxLogRecordInfo());
  std::thread other([] { QEL_LOG(QEL_LOG_STATUS, "from another thread"); });
  other.join();
  EXPECT_EQ(std::filesystem::file_size(path, ec), size);
}

// A log whose disk is full before the start, or fills during the run: the log stops,
// says so once with the file and the system's reason, and every later record, wx's
// report of a failed write included, is dropped without a word.
TEST_F(qelPBlogFile, FullDiskStopsTheLogAndSaysSoOnce) {
  qelTestSmallDisk disk;
  QEL_SKIP_WITHOUT_SMALL_DISK(disk);
  for (const bool fullAtStart : {true, false}) {
    SCOPED_TRACE(fullAtStart ? "full before the start" : "fills during the run");
    disk.empty();
    const std::string logPath = disk.dir() + "/Session.htm";
    StopReports reports;
    qelLogSetEnabled(true);
    {
      if (fullAtStart) {
        ASSERT_TRUE(disk.fill());
      }
      TestPBlog log("raZidovez", logPath);
      QEL_LOG(QEL_LOG_INFO, "first row");
      if (!fullAtStart) {
        EXPECT_TRUE(log.isOk());
        EXPECT_FALSE(log.isStopped());
        EXPECT_TRUE(reports.texts.empty());
        ASSERT_TRUE(disk.fill());
      }
      logPastTheStop(log, logPath);
      EXPECT_FALSE(log.isOk());
      EXPECT_EQ(log.failure(), "No space left on device");
    }
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], "The session log could not be written:\n" + logPath +
                                    "\n(No space left on device)\n\nLogging has stopped for this run; the "
                                    "program goes on.");
    const std::string text = qelTestReadFile(logPath);
    EXPECT_EQ(text.find("after the stop"), std::string::npos);
    EXPECT_EQ(text.find("The log file was closed properly"), std::string::npos) << "no footer either";
    if (!fullAtStart) {
      EXPECT_NE(text.find("first row"), std::string::npos) << "what was written stays";
    }
  }
}

// A data folder the log cannot be written in: the same single report, the system's
// reason for the path that did not open.
TEST_F(qelPBlogFile, UnwritablePlaceStopsTheLogAndSaysSoOnce) {
  const std::string dir = qelTestMakeTempDir("unwritable");
  qelTestWriteFile(dir + "/plain", "a file where the folder goes");
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir + "/plain/Session.htm", "Not a directory"},
      {dir + "/gone/Session.htm", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    StopReports reports;
    qelLogSetEnabled(true);
    {
      TestPBlog log("raZidovez", c.path);
      logPastTheStop(log, c.path);
      EXPECT_EQ(log.failure(), c.reason);
    }
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], qelPBlog::stopText(c.path, c.reason));
    EXPECT_NE(reports.texts[0].find(c.path), std::string::npos);
  }
}

// What stands in the log's place at the start. The old log and nothing at all give a new
// log there; a link to a file (or to none yet) stays a link, and the log is written in the
// file it names. Something that is no file, also through a link (a link to /dev/null would
// take every row without a word), is left as it is: nothing is written for the run, and
// the reporter is told once, in the opener's words. With logging off it is left too.
TEST_F(qelPBlogFile, WhatStandsInTheLogsPlaceIsWrittenOrLeftAsItIs) {
  namespace fs = std::filesystem;
  using R = qelRegularFile::Refusal;
  const std::string dir = qelTestMakeTempDir("logplace");
  const std::string at = dir + "/Session.htm";
  const std::string named = dir + "/kept/log.htm";  // a link's file, in a folder of its own
  fs::create_directories(dir + "/kept");
  fs::create_directories(dir + "/a folder");
  struct Case {
    const char* name;
    std::function<void()> make;
    R refusal;  // None: the log is written
    std::string written;  // where, for a log that is written
    std::function<bool()> stays;  // for a refused one: whether it is there as it was made
  };
  auto linkTo = [&](const std::string& to) { return [&, to] { ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0); }; };
  auto isLink = [&] { return fs::is_symlink(fs::symlink_status(at)); };
  auto staysALinkTo = [&](const std::string& to) { return [&, to] { return isLink() && fs::read_symlink(at) == to; }; };
  const Case cases[] = {
      {"the old log", [&] { qelTestWriteFile(at, "the old log"); }, R::None, at, nullptr},
      {"nothing", [] {}, R::None, at, nullptr},
      {"a link to a file", [&] {
         qelTestWriteFile(named, "the old log");
         linkTo(named)();
       },
       R::None, named, nullptr},
      {"a link to no file yet", linkTo(named), R::None, named, nullptr},
      {"a named pipe", [&] { ASSERT_TRUE(qelMakeNoFile(at, qelNoFile::Pipe)); }, R::NotAFile, "",
       [&] { return qelNoFileStays(at, qelNoFile::Pipe); }},
      {"a folder", [&] { ASSERT_TRUE(qelMakeNoFile(at, qelNoFile::Folder)); }, R::Folder, "",
       [&] { return qelNoFileStays(at, qelNoFile::Folder) && fs::is_empty(at); }},
      {"a device", [&] { ASSERT_TRUE(qelMakeNoFile(at, qelNoFile::Device)); }, R::NotAFile, "",
       [&] { return qelNoFileStays(at, qelNoFile::Device); }},
      {"a link to /dev/null", linkTo("/dev/null"), R::NotAFile, "", staysALinkTo("/dev/null")},
      {"a link to a folder", linkTo(dir + "/a folder"), R::Folder, "",
       [&] { return staysALinkTo(dir + "/a folder")() && fs::is_empty(dir + "/a folder"); }},
  };
  for (const bool logging : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (logging ? "" : ", logging off"));
      fs::remove_all(at);
      fs::remove(named);
      c.make();
      StopReports reports;
      qelLogSetEnabled(logging);
      {
        TestPBlog log("raZidovez", at);
        QEL_LOG(QEL_LOG_INFO, "a row of this run");
        EXPECT_EQ(log.isOk(), logging && c.refusal == R::None);
        EXPECT_EQ(log.isStopped(), logging && c.refusal != R::None);
        if (log.isStopped()) {
          EXPECT_EQ(log.failure(), qelRegularFile::refusalText(at, c.refusal));
        }
      }
      if (c.refusal == R::None) {
        EXPECT_TRUE(reports.texts.empty());
        EXPECT_EQ(isLink(), c.written != at) << "a link stays a link";
        const std::string text = qelTestReadFile(c.written);
        EXPECT_EQ(text.find("the old log"), std::string::npos);
        EXPECT_EQ(text.find("a row of this run") != std::string::npos, logging);
        EXPECT_EQ(fs::exists(c.written), logging) << "logging off: the old log is gone, no new one";
      } else {
        EXPECT_TRUE(c.stays()) << "left as it is";
        if (logging) {
          ASSERT_EQ(reports.texts.size(), 1u);
          EXPECT_EQ(reports.texts[0], "The session log is not written for this run:\n" +
                                          qelRegularFile::refusalText(at, c.refusal) +
                                          "\n\nIt is left as it is; the program goes on.");
        } else {
          EXPECT_TRUE(reports.texts.empty());
        }
      }
    }
  }
  qelLogSetEnabled(false);
  fs::remove_all(at);
}

// A log its owner made read-only, in the log's place or named by a link there, is kept as it
// is, mode and bytes, as a read-only bank is: the run writes no log and the reporter is told
// once. With logging off it is kept too.
TEST_F(qelPBlogFile, AReadOnlyLogIsKeptAsItIs) {
  namespace fs = std::filesystem;
  const std::string dir = qelTestMakeTempDir("readonlylog");
  const std::string at = dir + "/Session.htm";
  const std::string named = dir + "/kept.htm";
  struct Case {
    const char* name;
    bool throughLink;
    mode_t mode;
  };
  const Case cases[] = {{"read-only", false, 0444}, {"read by its owner only", false, 0400},
                        {"through a link", true, 0444}};
  for (const bool logging : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (logging ? "" : ", logging off"));
      fs::remove(at);
      const std::string file = c.throughLink ? named : at;
      qelTestWriteFile(file, "the old log");
      ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
      if (c.throughLink) {
        ASSERT_EQ(symlink(named.c_str(), at.c_str()), 0);
      }
      StopReports reports;
      qelLogSetEnabled(logging);
      {
        TestPBlog log("raZidovez", at);
        QEL_LOG(QEL_LOG_INFO, "a row of this run");
        EXPECT_FALSE(log.isOk());
        EXPECT_EQ(log.isStopped(), logging);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(c.mode));
        if (logging) {
          EXPECT_EQ(log.failure(), std::string("Read-only file (mode ") + mode + ")");
        }
      }
      EXPECT_EQ(qelTestReadFile(file), "the old log");
      struct stat st {};
      ASSERT_EQ(stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.mode);
      EXPECT_EQ(fs::is_symlink(fs::symlink_status(at)), c.throughLink);
      if (logging) {
        ASSERT_EQ(reports.texts.size(), 1u);
        EXPECT_EQ(reports.texts[0], qelPBlog::keptText(at, qelAtomicFile::readOnlyReason(at)));
        EXPECT_EQ(reports.texts[0].rfind("The session log is not written for this run:\n\"" + at + "\": Read-only file (mode ", 0), 0u);
      } else {
        EXPECT_TRUE(reports.texts.empty());
      }
      chmod(file.c_str(), 0644);
      fs::remove(named);
    }
  }
  qelLogSetEnabled(false);
  fs::remove(at);
}

TEST(qelPBlogProcessor, NamesAKnownClass) {
  const std::string name = qelGetProcessorTargetName();
  const char* known[] = {"pentium_4_sse3", "pentium_m", "pentium_4", "pentium_iii", "pentium_iii_no_xmm_regs",
                         "pentium_ii", "pentium_MMX", "pentium_pro", "pentium", "generic"};
  EXPECT_NE(std::find(std::begin(known), std::end(known), name), std::end(known)) << name;
}

}  // namespace
