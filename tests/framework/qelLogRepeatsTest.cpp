// Which records count as a run of like ones, and the rows a run leaves.

#include "framework/qelLogRepeats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A row as the log formats it, with its message cell.
std::string rowOf(const std::string& message) {
  // The marker closes the title just before the message, as in a real row. Expected summary rows
  // are built with this function too: they must equal the last row of the run with only the
  // message text replaced.
  return std::string("<td><a title=\"x.cpp (Line 1) {0} Thrd: 0x00000001 ") + QEL_LOG_THIS_MARKER + "\">" + message +
         "</a></td>\n</tr></table>\n";
}

TEST(qelLogRepeats, TextsAlikeDifferOnlyInTheirNumbers) {
  // A number is taken as a whole, with its fraction, exponent or hex digits, so 0.09 matches
  // 6.561e-05 and "value 1" matches "value 1.5". The words around the numbers and how many numbers
  // there are must agree: "value 1 of 2" has one more than "value 1.5". Identical texts are alike
  // as well.
  const struct {
    const char* a;
    const char* b;
    bool alike;
  } cases[] = {
      {"No bank numbered \"2\"", "No bank numbered \"255\"", true},
      {"32 bit Denormal test, float: 0.09, uint word: 0x3db851ec.",
       "32 bit Denormal test, float: 6.561e-05, uint word: 0x3889981a.", true},
      {"Image skins/pushbutton_on_208.png: 48 x 18 pixels.", "Image skins/pushbutton_on_3.png: 48 x 18 pixels.", true},
      {"Sending automation. Parameter 9, value 0.5", "Sending automation. Parameter 9, value 0.5", true},
      {"createNewModule: Index = 3, Name = fx_gr8", "createNewModule: Index = 4, Name = convolver", false},
      {"Image skins/knob_on_1.png", "Image skins/pushbutton_on_1.png", false},
      {"value 1", "value 1.5", true},
      {"value 1 of 2", "value 1.5", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qelLogRepeats::shape(c.a) == qelLogRepeats::shape(c.b), c.alike) << c.a << " | " << c.b;
}

// A run ends at a record from another place, level, thread or depth.
TEST(qelLogRepeats, ARunIsOnePlaceOneThreadOneDepth) {
  // The two texts differ in a number only, so the place, level, thread or depth alone decides
  // whether the run goes on.
  const std::string m = "step 1", n = "step 2";
  const qelLogEntry first{"a.cpp", 10, QEL_LOG_STATUS, 0, 1, m};
  const struct {
    const char* what;
    qelLogEntry next;
    bool continues;
  } cases[] = {
      {"the same place", {"a.cpp", 10, QEL_LOG_STATUS, 0, 1, n}, true},
      {"another line", {"a.cpp", 11, QEL_LOG_STATUS, 0, 1, n}, false},
      {"another file", {"b.cpp", 10, QEL_LOG_STATUS, 0, 1, n}, false},
      {"another level", {"a.cpp", 10, QEL_LOG_INFO, 0, 1, n}, false},
      {"another thread", {"a.cpp", 10, QEL_LOG_STATUS, 1, 1, n}, false},
      {"another depth", {"a.cpp", 10, QEL_LOG_STATUS, 0, 2, n}, false},
  };
  for (const auto& c : cases) {
    qelLogRepeats repeats;
    // The first record of a run is written at once; later like ones return an empty string and are
    // held until the run ends.
    EXPECT_EQ(repeats.take(first, rowOf(m)), rowOf(m)) << c.what;
    EXPECT_EQ(repeats.take(c.next, rowOf(n)), c.continues ? std::string() : rowOf(n)) << c.what;
    // With one record held, flush gives that row as it was, without a count. If the run was
    // already broken, the second record has been written and nothing is held.
    EXPECT_EQ(repeats.flush(), c.continues ? rowOf(n) : std::string()) << c.what << ": a run of two keeps its second";
    EXPECT_EQ(repeats.flush(), std::string()) << c.what << ": nothing is left";
  }
}

TEST(qelLogRepeats, TheRunEndsInOneRowThatCountsTheRestAndShowsTheLast) {
  qelLogRepeats repeats;
  std::string written;
  // Row 0 goes out at once and rows 1 to 255 are held, which makes the 255 counted below.
  for (int i = 0; i < 256; ++i) {
    const std::string message = "No bank numbered \"" + std::to_string(i) + "\"";
    written += repeats.take({"qelPresetManager.cpp", 134, QEL_LOG_VERBOSE, 0, 2, message}, rowOf(message));
  }
  const std::string other = "Bank 0 read";
  // The record that breaks the run returns two rows in one string, first the summary of the held
  // ones and then its own, so the order of the log is kept.
  written += repeats.take({"qelPresetManager.cpp", 140, QEL_LOG_VERBOSE, 0, 2, other}, rowOf(other));
  EXPECT_EQ(written, rowOf("No bank numbered \"0\"") +
                         rowOf("255 more like the record above; the last: No bank numbered \"255\"") + rowOf(other));
}

// A scope with nothing between its entry and its exit is its entry row alone; a scope that
// wrote something, or an exit that is not its own entry's, keeps its exit row.
TEST(qelLogRepeats, AScopeLeftAtOnceIsItsEntryRowAlone) {
  const std::string in = "-&gt; Entering scope \"a\"", out = "&lt;- Leaving scope \"a\"", said = "said";
  const std::string inB = "-&gt; Entering scope \"b\"", outB = "&lt;- Leaving scope \"b\"";
  // The last field marks a scope row: 1 for an entry, -1 for an exit. The note below leaves it out
  // and is an ordinary record.
  const qelLogEntry enter{"a.cpp", 10, QEL_LOG_VERBOSE, 0, 1, in, 1};
  const qelLogEntry leave{"a.cpp", 10, QEL_LOG_VERBOSE, 0, 1, out, -1};
  const qelLogEntry note{"a.cpp", 12, QEL_LOG_VERBOSE, 0, 1, said};
  const qelLogEntry enterB{"b.cpp", 20, QEL_LOG_VERBOSE, 0, 2, inB, 1};
  const qelLogEntry leaveB{"b.cpp", 20, QEL_LOG_VERBOSE, 0, 2, outB, -1};
  // An exit is dropped only when the record just before it is the entry of the same scope. In the
  // nested row b loses its exit, but a keeps its own because b's entry came in between. In the
  // last row the dropped exits do not break the run, so three calls become one entry row and one
  // saying "2 more".
  const struct {
    const char* what;
    std::vector<const qelLogEntry*> records;
    std::vector<std::string> rows;
  } cases[] = {
      {"left at once", {&enter, &leave}, {in}},
      {"something said inside", {&enter, &note, &leave}, {in, said, out}},
      {"an empty scope inside another", {&enter, &enterB, &leaveB, &leave}, {in, inB, out}},
      {"an exit after another scope's entry", {&enterB, &leave}, {inB, out}},
      {"called again and again", {&enter, &leave, &enter, &leave, &enter, &leave, &note},
       {in, "2 more like the record above; the last: " + in, said}},
  };
  for (const auto& c : cases) {
    qelLogRepeats repeats;
    std::string written;
    for (const qelLogEntry* r : c.records) written += repeats.take(*r, rowOf(r->message));
    // Rows still held at the end would be missing from the comparison without this.
    written += repeats.flush();
    std::string expected;
    for (const std::string& row : c.rows) expected += rowOf(row);
    EXPECT_EQ(written, expected) << c.what;
  }
}

}  // namespace
