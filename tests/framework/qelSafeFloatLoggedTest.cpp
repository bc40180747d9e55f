// The logging form of the safe-float rule: the values it gives and the one record per
// replacement, under the number checks' name and line.

#include "framework/qelNumeric.h"
#include "framework/qelSafeFloatLogged.h"
#include "support/qelTestLogRecorder.h"

#include <gtest/gtest.h>

#include <limits>

// The expected values are finite in each row, so EXPECT_EQ can compare them; a NaN left in the
// result would equal nothing and fail.
TEST(SafeFloatLogged, ReplacementsAndTheirRecords) {
  const struct {
    const char* name;
    float in;
    float out;
    const char* message;  // empty: no record
    const char* where;
  } rows[] = {
      {"zero", 0.0f, 0.0f, "", ""},
      {"ordinary", -2.5f, -2.5f, "", ""},
      {"largest", std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), "", ""},
      {"denormal", std::numeric_limits<float>::denorm_min(), 0.0f, "Number was denormal", "qelCrackers (Line 458)"},
      {"infinity", -std::numeric_limits<float>::infinity(), 0.5f, "Number was not finite", "qelCrackers (Line 467)"},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 0.5f, "Number was NAN", "qelCrackers (Line 476)"},
  };
  for (const auto& row : rows) {
    // A new recorder for each row keeps the counts apart: the records of the denormal row can't be
    // taken for those of the infinity row.
    qelTestLogRecorder log;
    EXPECT_EQ(qelSafeFloatLogged(row.in), row.out) << row.name;
    // This second call of the logging form with the same input is why a replaced value leaves two
    // records below.
    EXPECT_EQ(qelSafeFloatLogged(row.in), qelSafeFloat(row.in)) << "the same rule as the plain form: " << row.name;
    const auto rows = log.rows();
    if (row.message[0] == '\0') {
      EXPECT_TRUE(rows.empty()) << row.name;
      continue;
    }
    // ASSERT ends the test when the count is wrong, because rows[0] below would otherwise index a
    // list that may be empty.
    ASSERT_EQ(rows.size(), 2u) << "one record per call: " << row.name;
    EXPECT_EQ(qelTestLogRecorder::messageOf(rows[0].html), row.message) << row.name;
    EXPECT_EQ(rows[0].level, QEL_LOG_BUG) << row.name;
    EXPECT_NE(rows[0].html.find(row.where), std::string::npos) << row.name;
  }
}
