#include "engine/qelOptionValue.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
  const char* name;
  const char* stored;
  bool defaultValue;
  bool expected;
};

class OptionSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(OptionSwitchTest, ReadsStoredText) {
  const SwitchCase& c = GetParam();
  EXPECT_EQ(qelOptionValue::toSwitch(c.stored, c.defaultValue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, OptionSwitchTest,
                         ::testing::Values(SwitchCase{"No", "No", true, false}, SwitchCase{"YES", "YES", false, true},
                                           SwitchCase{"One", "1", true, false}, SwitchCase{"On", "oN", false, true},
                                           SwitchCase{"TrueMixed", "TrUe", false, true},
                                           SwitchCase{"Empty", "", true, false},
                                           SwitchCase{"MissingDefaultTrue", "nan", true, true},
                                           SwitchCase{"MissingDefaultFalse", "nan", false, false},
                                           SwitchCase{"NanUpper", "NaN", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IntCase {
  const char* name;
  const char* stored;
  int32_t option;  // an integer option: its leading digits
  int32_t kept;    // a number the program keeps with its sign: the whole value
};

class OptionIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(OptionIntTest, AnOptionReadsItsLeadingDigitsAKeptNumberReadsWhole) {
  EXPECT_EQ(qelOptionValue::toInt(GetParam().stored, 77, "k"), GetParam().option);
  EXPECT_EQ(qelOptionValue::toSignedInt(GetParam().stored, 77, "k"), GetParam().kept);
}

// 77 is the default: a missing value, digits too many for 32 bits, and (kept) no number.
INSTANTIATE_TEST_SUITE_P(Values, OptionIntTest,
                         ::testing::Values(IntCase{"Plain", "12", 12, 12}, IntCase{"DigitsThenWord", "8abc", 8, 77},
                                           IntCase{"Minus", "-4", 0, -4}, IntCase{"MinusOne", "-1", 0, -1},
                                           IntCase{"PlusZero", "+0", 0, 0}, IntCase{"Letters", "abc", 0, 77},
                                           IntCase{"Missing", "nan", 77, 77},
                                           IntCase{"TenDigits", "1234567890", 1234567890, 1234567890},
                                           IntCase{"Overflow", "99999999999", 77, 77},
                                           IntCase{"JustOver", "2147483648", 77, 77},
                                           IntCase{"Max", "2147483647", INT32_MAX, INT32_MAX},
                                           IntCase{"Min", "-2147483648", 0, INT32_MIN},
                                           IntCase{"SpaceInside", "- 5", 0, 77}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
