/*
 * Checks the conversion between UTF-8 strings and fixed-size fields of big-endian 32-bit code
 * points. Text is written into a field and read back, and the raw bytes are compared separately so
 * that a matching error in both directions would show.
 */
#include "framework/qelUtf32Field.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FieldCase {
  const char* name;
  std::string text;
  // In bytes, with the last four kept for the terminator: 20 bytes are five units and hold four
  // characters.
  int32_t size;
  std::string readBack;
};

class qelUtf32Field : public ::testing::TestWithParam<FieldCase> {};

TEST_P(qelUtf32Field, StoresAtMostSizeMinusFourBytesAndReadsBack) {
  const FieldCase& c = GetParam();
  // The AA filling reveals both a terminator that was not written and a write beyond the field.
  std::vector<uint8_t> field(static_cast<size_t>(c.size) + 8, 0xAA);  // guard bytes after the field
  qelStringToUtf32Buffer(c.text, field.data(), c.size);
  for (int32_t i = c.size - 4; i < c.size; ++i) EXPECT_EQ(field[i], 0) << "byte " << i;
  for (size_t i = static_cast<size_t>(c.size); i < field.size(); ++i) EXPECT_EQ(field[i], 0xAA);
  std::string out = "stale";
  qelUtf32BufferToString(out, field.data(), c.size);
  EXPECT_EQ(out, c.readBack);
}

// A field of 256 bytes has 64 units, so 63 of the 100 letters fit. A field of 4 bytes has room for
// the terminator alone and reads back empty.
const FieldCase kFields[] = {
    {"Short", "Lead", 20, "Lead"},
    {"FillsExactly", "abcd", 20, "abcd"},
    {"CutAtFour", "abcde", 20, "abcd"},
    {"Field256Holds63", std::string(100, 'q'), 256, std::string(63, 'q')},
    {"Empty", "", 128, ""},
    {"NonAscii", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xB8", 128, "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x8E\xB8"},
    {"IllFormedBecomesReplacement", "a\xFF" "b", 20, "a\xEF\xBF\xBD" "b"},
    {"TinyField", "abc", 4, ""},
};
INSTANTIATE_TEST_SUITE_P(All, qelUtf32Field, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(qelUtf32FieldBytes, BigEndianCodeUnits) {
  uint8_t field[12];
  qelStringToUtf32Buffer("A\xE2\x82\xAC", field, sizeof field);
  const uint8_t expected[12] = {0, 0, 0, 0x41, 0, 0, 0x20, 0xAC, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(field, field + 12), std::vector<uint8_t>(expected, expected + 12));
}

TEST(qelUtf32FieldRead, StopsAtZeroOrFieldEndAndRejectsBadUnits) {
  std::string out = "x";
  qelUtf32BufferToString(out, nullptr, 16);
  EXPECT_EQ(out, "");
  // No zero unit ends this text, so the size alone must stop the reader after "b".
  const uint8_t noTerminator[8] = {0, 0, 0, 0x61, 0, 0, 0, 0x62};
  qelUtf32BufferToString(out, noTerminator, 8);
  EXPECT_EQ(out, "ab");
  // Each bad unit becomes one U+FFFD and reading goes on after it, so two units give two
  // replacements.
  const uint8_t bad[8] = {0x7F, 0, 0, 0, 0, 0, 0xD8, 0};  // beyond U+10FFFF, a surrogate
  qelUtf32BufferToString(out, bad, 8);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
