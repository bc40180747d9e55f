/*
 * Checks the log from the finished HTML row down to the thread table behind it. A recorder
 * collects the rows that reach a writer, and small helpers cut single cells out of them for
 * comparison. Row shade, shift key, enabled state, level threshold and depth outlive a single
 * call, so tests put the shade into a known state first or measure depth from its starting value.
 * Thread slots cannot be given back, so the test that uses them all runs in a child process.
 */
#include "framework/qelLog.h"
#include "framework/qelLogQuiet.h"
#include "framework/qelScopeLogger.h"
#include "framework/qelShiftKey.h"
#include "platform/qelPlatformThread.h"
#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// The text between the first prefix and the next suffix.
std::string between(const std::string& row, const std::string& prefix, const std::string& suffix) {
  const size_t from = row.find(prefix);
  if (from == std::string::npos) return "<none>";
  const size_t start = from + prefix.size();
  const size_t to = row.find(suffix, start);
  return to == std::string::npos ? "<none>" : row.substr(start, to - start);
}

// The time cell holds the C library's 24-character local time; it is replaced by TIME.
std::string withoutTime(std::string row) {
  // If the cell is missing, or its content is not 24 characters long, the row comes back unchanged
  // and the comparison with TIME fails.
  const size_t cell = row.find("<td width=\"160\"");
  const size_t start = row.find('>', cell) + 1;
  const size_t end = row.find("</td>", start);
  if (cell == std::string::npos || end - start != 24) return row;
  return row.replace(start, end - start, "TIME");
}

std::string shadeOf(const std::string& row) { return between(row, "<td bgcolor=\"#", "\"><a title"); }
// atoi stops at the closing brace. A row without the braces gives 0.
int depthOf(const std::string& row) { return std::atoi(between(row, "{", "} Thrd").c_str()); }
int indentOf(const std::string& row) {
  // The indent cell is the first width cell after the level cell. Searching from one character
  // past the start of the level cell skips that cell's own width of 70.
  const size_t cell = row.find("<td width=\"70\"");
  return std::atoi(between(row.substr(cell + 1), "<td width=\"", "\" bgcolor").c_str());
}

TEST(qelLogRow, MatchesTheRowLayoutExactly) {
  qelTestLogRecorder rec;
  const int32_t slot = qelLogThreadSlot();
  const int32_t depth = qelLogDepth(slot);
  // A text dump row takes the light shade whatever came before, so the shade of the row under test
  // does not depend on earlier tests.
  qelLog("x", 1, QEL_LOG_TEXTDUMP, "reset the shade");  // the next row takes the darker shade
  qelLog("C:\\src\\dir/qelThing.cpp", 42, QEL_LOG_BUG, "value %d of %s", 7, "seven");
  const auto rows = rec.rows();
  ASSERT_EQ(rows.size(), 2u);
  char expected[2048];
  // The row is compared whole, apart from the time. The indent cell is depth * 20 + 1 wide, so
  // depth 2 gives 41. The width in %6x is a minimum, so a colour with eight hex digits is printed
  // in full.
  std::snprintf(expected, sizeof expected,
                "<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" width = \"100%%\" bordercolor=\"#ffffff\" "
                "bgcolor = \"#aa1111\"><tr>\n<td width=\"160\"  class=\"small_white\">TIME</td><td width=\"70\"  "
                "class=\"small_white\">BUG</td><td width=\"%d\" bgcolor=\"#%6x\">%d</td><td bgcolor=\"#eeeeee\"><a "
                "title=\"qelThing.cpp (Line 42) {%d} Thrd: 0x%08x THIS_OF_PBLOG\">value 7 of seven</a></td>\n"
                "</tr></table>\n\n",
                depth * 20 + 1, qelLogThreadColour(slot), slot, depth, qelPlatformThreadId());
  EXPECT_EQ(withoutTime(rows[1].html), expected);
  EXPECT_EQ(rows[1].level, QEL_LOG_BUG);
}

// One level with the label and background it must get; white says whether the label cell carries
// the small_white class used on dark backgrounds.
struct LevelCase {
  const char* name;
  uint32_t level;
  const char* label;
  const char* colour;
  bool white;
};

class qelLogLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(qelLogLevels, LabelColourAndTextStyle) {
  const LevelCase& c = GetParam();
  qelTestLogRecorder rec;
  qelLog("f.cpp", 1, c.level, "text");
  const auto rows = rec.rows();
  ASSERT_EQ(rows.size(), 1u);
  const std::string& row = rows[0].html;
  EXPECT_EQ(between(row, "bgcolor = \"#", "\""), c.colour);
  // The attributes between the width and the closing bracket are compared, so a level with dark
  // text must have nothing there at all.
  EXPECT_EQ(between(row, "<td width=\"70\" ", ">"), c.white ? " class=\"small_white\"" : "");
  EXPECT_NE(row.find(std::string(">") + c.label + "</td>"), std::string::npos) << row;
}

// The numbers 1 to 7 are the wxWidgets levels, which share the log with the program's own. A
// number that fits neither group still gets a row, labelled "Eh?" on white.
const LevelCase kLevels[] = {
    {"Verbose", QEL_LOG_VERBOSE, "verbose", "ffffff", false},
    {"Info", QEL_LOG_INFO, "Info", "fafffa", false},
    {"Status", QEL_LOG_STATUS, "Status", "eeeeff", false},
    {"Warning", QEL_LOG_WARNING, "Warning", "ffeeee", false},
    {"Error", QEL_LOG_ERROR, "Error", "ffaaaa", false},
    {"Bug", QEL_LOG_BUG, "BUG", "aa1111", true},
    {"TextDump", QEL_LOG_TEXTDUMP, "Text dump", "0055aa", true},
    {"Implement", QEL_LOG_IMPLEMENT, "IMPLEMENT!", "aa1111", true},
    {"WxError", 1, "wxError", "aa7777", true},
    {"WxWarning", 2, "wxWarning", "aa7777", true},
    {"WxMessage", 3, "wxMessage", "aa7777", true},
    {"WxStatus", 4, "wxStatus", "aa7777", true},
    {"WxInfo", 5, "wxInfo", "aa7777", true},
    {"WxDebug", 6, "wxDebug", "555555", true},
    {"WxTrace", 7, "wxTrace", "aa7777", true},
    {"Unknown", 0x10000080u, "Eh?", "ffffff", false},
};
INSTANTIATE_TEST_SUITE_P(All, qelLogLevels, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShadeCase {
  const char* name;
  bool shift;
  std::vector<uint32_t> levels;
  std::vector<std::string> shades;  // one per row written
};

class qelLogShades : public ::testing::TestWithParam<ShadeCase> {
 protected:
  // The shift state is global; left down, it would turn the rows of later tests yellow.
  void TearDown() override { qelSetShiftKeyDown(false); }
};

TEST_P(qelLogShades, RowsAlternateAndShiftMarksThem) {
  // The shift state is set before the first row because it is the rows written while the key is
  // down that change colour.
  const ShadeCase& c = GetParam();
  qelTestLogRecorder rec;
  qelSetShiftKeyDown(c.shift);
  for (uint32_t level : c.levels) qelLog("f", 1, level, "row");
  std::vector<std::string> shades;
  for (const auto& r : rec.rows()) shades.push_back(shadeOf(r.html));
  EXPECT_EQ(shades, c.shades);
}

// Each list begins with a text dump to fix the starting shade. In NosoundFlipsWithoutRow the dump
// is ffffff and the next row would be eeeeee, but the NOSOUND record uses up that turn without
// writing, so the info row is ffffff again. Shift changes the last colour byte to 88 and the
// alternation goes on.
const ShadeCase kShades[] = {
    {"Alternate", false, {QEL_LOG_TEXTDUMP, QEL_LOG_INFO, QEL_LOG_INFO, QEL_LOG_INFO},
     {"ffffff", "eeeeee", "ffffff", "eeeeee"}},
    {"NosoundFlipsWithoutRow", false, {QEL_LOG_TEXTDUMP, QEL_LOG_NOSOUND, QEL_LOG_INFO}, {"ffffff", "ffffff"}},
    {"TextDumpIsAlwaysLight", false, {QEL_LOG_TEXTDUMP, QEL_LOG_TEXTDUMP, QEL_LOG_INFO}, {"ffffff", "ffffff", "eeeeee"}},
    {"ShiftHeldIsYellow", true, {QEL_LOG_TEXTDUMP, QEL_LOG_INFO}, {"ffff88", "eeee88"}},
};
INSTANTIATE_TEST_SUITE_P(All, qelLogShades, ::testing::ValuesIn(kShades),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(qelLogScope, NestedScopesIndentAndExitAtTheirEntryDepth) {
  qelTestLogRecorder rec;
  // The thread may already be inside a scope, so depths are checked relative to this value.
  const int d0 = qelLogDepth(qelLogThreadSlot());
  {
    qelScopeLogger outer("a/outer.cpp", 10, "qelcThing<float, 0>::prepare");
    // A null name gives the entry and exit texts without a quoted part. The inner scope is
    // destroyed first, so its exit row comes before the outer one.
    qelScopeLogger inner("a/inner.cpp", 20, nullptr);
  }
  const auto rows = rec.rows();
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    const char* message;
    int depth;
    const char* line;
  } expected[] = {
      {"-&gt; Entering scope &quot;qelcThing&lt;float, 0&gt;::prepare&quot;", d0 + 1, "outer.cpp (Line 10)"},
      {"-&gt; Entering scope", d0 + 2, "inner.cpp (Line 20)"},
      {"&lt;- Leaving scope", d0 + 2, "inner.cpp (Line 20)"},
      {"&lt;- Leaving scope &quot;qelcThing&lt;float, 0&gt;::prepare&quot;", d0 + 1, "outer.cpp (Line 10)"},
  };
  // The arrows and the template arguments are the row's text, not markup: a browser and a
  // reader of the file both see them.
  for (size_t i = 0; i < 4; ++i) {
    // The template name's angle brackets and quotes must arrive escaped, as must the arrows.
    EXPECT_EQ(qelTestLogRecorder::messageOf(rows[i].html), expected[i].message);
    EXPECT_EQ(depthOf(rows[i].html), expected[i].depth);
    EXPECT_EQ(indentOf(rows[i].html), expected[i].depth * 20 + 1);
    EXPECT_NE(rows[i].html.find(expected[i].line), std::string::npos);
    EXPECT_EQ(rows[i].level, QEL_LOG_VERBOSE);
  }
  EXPECT_EQ(qelLogDepth(qelLogThreadSlot()), d0);
}

TEST(qelLogScope, DepthIsKeptWhileLoggingIsOff) {
  qelTestLogRecorder rec;
  qelLogSetEnabled(false);
  const int32_t slot = qelLogThreadSlot();
  const int d0 = qelLogDepth(slot);
  {
    QEL_SCOPE("quiet");
    // The depth counts on while logging is off. Otherwise, switching the log on or off inside a
    // scope would leave entry and exit counts unequal.
    EXPECT_EQ(qelLogDepth(slot), d0 + 1);
    QEL_LOG(QEL_LOG_ERROR, "dropped");
  }
  EXPECT_EQ(qelLogDepth(slot), d0);
  EXPECT_TRUE(rec.rows().empty());
}

// Routine work nobody asked for logs only what went wrong, and only on its own thread.
TEST(qelLogRecord, AQuietScopeKeepsOnlyItsThreadsWarningsErrorsAndBugs) {
  qelTestLogRecorder log;
  std::vector<uint32_t> levels;
  {
    const qelLogQuiet quiet;
    {
      // The end of a nested quiet scope must not end the outer one; the records below are still
      // filtered.
      const qelLogQuiet nested;
    }
    // Declared after the quiet object, so it is destroyed before it and both its entry and exit
    // rows fall in the quiet period.
    QEL_SCOPE("quietScope");
    for (uint32_t level : {QEL_LOG_VERBOSE, QEL_LOG_INFO, QEL_LOG_STATUS, QEL_LOG_TEXTDUMP, QEL_LOG_WARNING,
                           QEL_LOG_ERROR, QEL_LOG_BUG})
      QEL_LOG(level, "quiet record");
    // Joined at once, so this row is certain to be recorded before the loud one and the order of
    // levels is fixed.
    std::thread([] { QEL_LOG(QEL_LOG_VERBOSE, "another thread's record"); }).join();
  }
  QEL_LOG(QEL_LOG_VERBOSE, "loud record");
  for (const auto& row : log.rows()) levels.push_back(row.level);
  // The first three come from the quiet thread, the two verbose ones from the other thread and
  // from the record after the scope.
  EXPECT_EQ(levels, (std::vector<uint32_t>{QEL_LOG_WARNING, QEL_LOG_ERROR, QEL_LOG_BUG, QEL_LOG_VERBOSE, QEL_LOG_VERBOSE}));
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "another thread"), 1);
  EXPECT_EQ(log.count(QEL_LOG_VERBOSE, "loud record"), 1);
}

TEST(qelLogRecord, LongMessageIsCutAt4095Characters) {
  qelTestLogRecorder rec;
  const std::string big(5000, 'x');
  // 5000 characters go in and the first 4095 come out; the rest is dropped without a mark, and the
  // row is still complete.
  qelLog("f", 1, QEL_LOG_INFO, "%s", big.c_str());
  ASSERT_EQ(rec.rows().size(), 1u);
  EXPECT_EQ(qelTestLogRecorder::messageOf(rec.rows()[0].html), std::string(4095, 'x'));
}

TEST(qelLogRecord, LevelsAboveTheThresholdReachNoWriter) {
  qelTestLogRecorder rec;
  // The program's own error level lies above 10000 and is held back, while wx level 2 lies below
  // it and passes.
  qelLogSetLevelThreshold(10000);
  qelLog("f", 1, QEL_LOG_ERROR, "held back");
  qelLog("f", 1, 2, "wx warning");
  ASSERT_EQ(rec.rows().size(), 1u);
  EXPECT_EQ(rec.rows()[0].level, 2u);
}

struct StripCase {
  const char* name;
  const char* path;
  const char* expected;
};

class qelLogStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(qelLogStrip, KeepsTheLastComponent) {
  EXPECT_STREQ(qelLogStripPath(GetParam().path), GetParam().expected);
}

// Both kinds of separator count, and the last one wins. One at the very start does not count, so
// /root.cpp stays whole, while a path ending in a separator gives an empty string.
const StripCase kStrips[] = {
    {"Backslashes", "C:\\src\\framework\\qelLog.cpp", "qelLog.cpp"},
    {"Slashes", "src/framework/qelLog.cpp", "qelLog.cpp"},
    {"Mixed", "C:\\src/x\\y.cpp", "y.cpp"},
    {"NoSeparator", "plain.cpp", "plain.cpp"},
    {"LeadingSeparatorStays", "/root.cpp", "/root.cpp"},
    {"TrailingSeparator", "dir/", ""},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(All, qelLogStrip, ::testing::ValuesIn(kStrips),
                         [](const auto& info) { return std::string(info.param.name); });

// A null path is passed through, so a caller must be ready for null in the result.
TEST(qelLogStripNull, NullGivesNull) { EXPECT_EQ(qelLogStripPath(nullptr), nullptr); }

TEST(qelLogEscape, OutsideTextCannotBreakTheRow) {
  // The ampersands of the produced entities must not be escaped again: < becomes &lt; and not
  // &amp;lt;.
  EXPECT_EQ(qelHtmlEscape("<b>Bank & \"Lead\" 'A'</b>"),
            "&lt;b&gt;Bank &amp; &quot;Lead&quot; &#39;A&#39;&lt;/b&gt;");
  EXPECT_EQ(qelHtmlEscape("plain"), "plain");
}

// Every claimed slot stays claimed for the life of the process, so the table is filled in
// a child process of its own.
int fillThreadTable() {
  // The expected colours by slot number, in the form %x prints them.
  const char* kColours[] = {"ffffffff", "bfd9b8", "c3a6f8", "c6f6f4", "c9c3d1", "ccf3cd", "d0dfa9", "d3aca5"};
  int failures = 0;
  // The calling thread claims a slot too, so seven more threads fill the table of eight and the
  // next one gets -1.
  std::vector<int32_t> slots{qelLogThreadSlot()};
  std::mutex lock;
  std::condition_variable cv;
  bool release = false;
  std::vector<std::thread> threads;
  int32_t overflowSlot = 0;
  int32_t overflowDepth = -5;
  std::string overflowRow;
  // Threads start one at a time until one gets no slot. The limit of 16 ends the loop if that does
  // not happen, and the check of overflowSlot below then fails.
  for (int i = 0; i < 16 && overflowSlot != -1; ++i) {
    // The thread writes these through references, so this pass of the loop must not end before
    // done is set; afterwards the thread touches only the variables declared outside the loop.
    int32_t got = -2;
    bool done = false;
    threads.emplace_back([&] {
      const int32_t s = qelLogThreadSlot();
      std::unique_lock<std::mutex> g(lock);
      got = s;
      if (s == -1) {
        // Without a slot there is no depth to keep: adding 1 must still give 0. The start value of
        // -5 shows whether this call ran.
        overflowDepth = qelLogAddDepth(s, +1);
        overflowRow = qelLogFormatRow("f", 1, QEL_LOG_INFO, "ninth");
      }
      done = true;
      cv.notify_all();
      cv.wait(g, [&] { return release; });  // stay alive: thread ids are reused after exit
    });
    std::unique_lock<std::mutex> g(lock);
    // Waiting on done and not on the wake-up alone covers both a thread that finishes first and a
    // spurious wake-up.
    cv.wait(g, [&] { return done; });
    if (got == -1)
      overflowSlot = -1;
    else
      slots.push_back(got);
  }
  {
    std::lock_guard<std::mutex> g(lock);
    // Set under the lock, so no thread can check the flag and then miss the notification that
    // follows.
    release = true;
  }
  cv.notify_all();
  for (auto& t : threads) t.join();

  std::vector<int32_t> sorted = slots;
  std::sort(sorted.begin(), sorted.end());
  // After sorting, this one comparison finds a missing slot, a repeated one and a number outside 0
  // to 7.
  if (sorted != std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}) {
    std::fprintf(stderr, "slots were not 0..7 once each\n");
    ++failures;
  }
  for (int32_t s = 0; s < QEL_LOG_THREAD_SLOTS; ++s) {
    char c[16];
    std::snprintf(c, sizeof c, "%x", qelLogThreadColour(s));
    if (std::string(c) != kColours[s]) {
      std::fprintf(stderr, "slot %d colour %s, expected %s\n", s, c, kColours[s]);
      ++failures;
    }
  }
  // A thread without a slot shows -1 in its cell, in a colour of its own, with the narrowest
  // indent: 0 * 20 + 1 = 1.
  if (overflowSlot != -1 || overflowDepth != 0 ||
      overflowRow.find("<td width=\"1\" bgcolor=\"#deffde\">-1</td>") == std::string::npos) {
    std::fprintf(stderr, "ninth thread: slot %d depth %d row %s\n", overflowSlot, overflowDepth, overflowRow.c_str());
    ++failures;
  }
  return failures;
}

TEST(qelLogThreads, EightSlotsWithTheirColoursThenNoSlot) {
  // In this style the child starts the test program afresh and runs only this test, so it begins
  // with an unclaimed table. A plain fork would inherit the slots claimed by earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports its failure count only as exit code 0 or 1; the details are on its standard
  // error output.
  EXPECT_EXIT(std::exit(fillThreadTable() == 0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
