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
  int32_t expected;
};

class OptionIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(OptionIntTest, ReadsLeadingDigits) { EXPECT_EQ(qelOptionValue::toInt(GetParam().stored, 77), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Values, OptionIntTest,
                         ::testing::Values(IntCase{"Plain", "12", 12}, IntCase{"DigitsThenWord", "8abc", 8},
                                           IntCase{"Minus", "-4", 0}, IntCase{"Letters", "abc", 0},
                                           IntCase{"Missing", "nan", 77}, IntCase{"Overflow", "99999999999", 999999999},
                                           IntCase{"Max", "2147483647", 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
