// A number kept as text in the whole form reads back whole or not at all: the sign belongs
// to it, so do all of its digits, and a value that is no number within the asked range
// gives the default. The options' and the plug-in list's forms are read through their
// files as the program reads them (qelOptionsStoreTest, qelVSTPluginListTest).

#include "framework/qelStoredNumber.h"

#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

namespace {

TEST(StoredNumber, ReadsTheWholeTextAsOneSignedNumber) {
  struct Row {
    const char* text;
    std::optional<int64_t> value;  // within 32 signed bits; nothing: no number
  };
  const Row rows[] = {
      {"0", 0},
      {"12", 12},
      {"-1", -1},
      {"-5", -5},
      {"+0", 0},
      {"-0", 0},
      {"+17", 17},
      {"007", 7},
      {"1234567890", 1234567890},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"9999999999", std::nullopt},
      {"99999999999999999999999999", std::nullopt},
      {"00000000000000000000000042", 42},
      {"  -5  ", -5},
      {"\t3\r\n", 3},
      {"abc", std::nullopt},
      {"8abc", std::nullopt},
      {"12 rows", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {"--5", std::nullopt},
      {"+-5", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"1.0", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const Row& row : rows)
    EXPECT_EQ(qelStoredNumber::parse(row.text, INT32_MIN, INT32_MAX), row.value) << '"' << row.text << '"';
}

TEST(StoredNumber, RangeEndsAreTheReadersAndSixtyFourBitsAtMost) {
  struct Row {
    const char* text;
    int64_t minimum, maximum;
    std::optional<int64_t> value;
  };
  const Row rows[] = {
      {"4294967295", INT32_MIN, UINT32_MAX, 4294967295},
      {"4294967296", INT32_MIN, UINT32_MAX, std::nullopt},
      {"-1", 0, 10, std::nullopt},
      {"10", 0, 10, 10},
      {"11", 0, 10, std::nullopt},
      {"9223372036854775807", INT64_MIN, INT64_MAX, INT64_MAX},
      {"9223372036854775808", INT64_MIN, INT64_MAX, std::nullopt},
      {"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN},
      {"-9223372036854775809", INT64_MIN, INT64_MAX, std::nullopt},
      {"18446744073709551616", INT64_MIN, INT64_MAX, std::nullopt},
  };
  for (const Row& row : rows)
    EXPECT_EQ(qelStoredNumber::parse(row.text, row.minimum, row.maximum), row.value) << '"' << row.text << '"';
}

TEST(StoredNumber, NoNumberGivesTheDefaultAndIsLoggedOncePerPlaceAndText) {
  qelTestLogRecorder log;
  const auto notes = [&log](const char* text) {
    return log.count(QEL_LOG_WARNING, qelHtmlEscape(std::string("The value \"") + text + "\" of"));
  };
  EXPECT_EQ(qelStoredNumber::readInt("-12", 5, "the first place"), -12);
  EXPECT_EQ(qelStoredNumber::readInt("once?", 5, "the first place"), 5);
  EXPECT_EQ(qelStoredNumber::readInt("once?", 5, "the first place"), 5);
  EXPECT_EQ(qelStoredNumber::readInt("once?", -3, "the second place"), -3);
  EXPECT_EQ(qelStoredNumber::readInt("99999999999", 6, "the first place"), 6);
  EXPECT_EQ(notes("-12"), 0);
  EXPECT_EQ(notes("once?"), 2);  // one for each place
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "The value &quot;once?&quot; of the second place is no number from "
                                       "-2147483648 to 2147483647; -3 is used instead"),
            1);
  EXPECT_EQ(notes("99999999999"), 1);
  // The text is the file's: it reaches the log as text.
  EXPECT_EQ(qelStoredNumber::readInt("<b>", 0, "the first place"), 0);
  EXPECT_EQ(notes("<b>"), 1);
  // An option's digits too many for it: the default, said once for each place and text.
  EXPECT_EQ(qelStoredNumber::readOption("99999999999", 4, "an option"), 4);
  EXPECT_EQ(qelStoredNumber::readOption("99999999999", 4, "an option"), 4);
  EXPECT_EQ(qelStoredNumber::readOption("-4", 4, "an option"), 0);
  EXPECT_EQ(qelStoredNumber::readOption("abc", 4, "an option"), 0);
  EXPECT_EQ(log.count(QEL_LOG_WARNING, "The value &quot;99999999999&quot; of an option is a number too large for "
                                       "an option (2147483647 at most); 4 is used instead"),
            1);
  EXPECT_EQ(notes("-4") + notes("abc"), 0);
}

}  // namespace
