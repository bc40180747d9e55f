/*
 * Checks that a format text is filled with at most one number and one unit, and that any other
 * conversion comes out as written. The tables pair each format with its exact UTF-8 result, and
 * the last test covers numbers that an integer cannot hold.
 */
#include "gui/controls/qelSafeFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Integer conversions take a double and cut it, so 7.9 gives 7. The precision of %s counts
// characters, not bytes: one accented letter of two bytes survives whole.
TEST(SafeFormat, AcceptsOneNumberOneUnitAndPercent) {
  const struct {
    const char* format;
    double value;
    const char* unit;
    const char* expected;
  } rows[] = {
      {"%.02f %s", 1.5, "dB", "1.50 dB"},
      {"%s %.1f", 2.25, "ms", "ms 2.2"},
      {"Gain %d%%", 7.9, "", "Gain 7%"},
      {"%+5.1f", 3.0, "", " +3.0"},
      {"%ld Hz", 440.0, "", "440 Hz"},
      {"%-4s|", 0.0, "ab", "ab  |"},
      {"%.1s", 0.0, "\xc3\xa9t\xc3\xa9", "\xc3\xa9"},
      {"plain text", 1.0, "", "plain text"},
      {"%x", 255.0, "", "ff"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(qelSafeFormat(wxString::FromUTF8(row.format), row.value, wxString::FromUTF8(row.unit)).utf8_string(),
              row.expected)
        << row.format;
}

// A second number or unit has no value left to show. %n and * matter most: in printf they would
// write through, or read, an argument that was not passed.
TEST(SafeFormat, ShowsEverythingElseAsWritten) {
  const struct {
    const char* format;
    const char* expected;
  } rows[] = {
      {"%f %f", "1.000000 %f"},
      {"%s %s", "u %s"},
      {"%n", "%n"},
      {"%p", "%p"},
      {"%c", "%c"},
      {"%*d", "%*d"},
      {"%999f", "%999f"},
      {"%.500f", "%.500f"},
      {"100%", "100%"},
      {"%", "%"},
      {"%5$d", "%5$d"},
  };
  for (const auto& row : rows) EXPECT_EQ(qelSafeFormat(row.format, 1.0, "u").utf8_string(), row.expected) << row.format;
}

// Converting a double outside the integer's range is undefined in C++, so 1e300 is held at a limit
// just below the 64-bit maximum and NaN becomes 0.
TEST(SafeFormat, IntegerConversionsHoldExtremeValues) {
  EXPECT_EQ(qelSafeFormat("%d", 1e300).utf8_string(), "9200000000000000000");
  EXPECT_EQ(qelSafeFormat("%d", std::nan("")).utf8_string(), "0");
  EXPECT_EQ(qelSafeFormat("%d", -2.9).utf8_string(), "-2");
}

}  // namespace
