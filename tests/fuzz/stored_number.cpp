// Whole numbers kept as text in settings files: each form of qelStoredNumber against a
// reference of its own (the standard conversion for whole numbers, plain digit loops on
// wide integers for the options and the plug-in list), for the ranges its readers ask.
#include "framework/qelStoredNumber.h"
#include "support/qelFuzzTarget.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::optional<int64_t> wholeReference(std::string_view text, int64_t minimum, int64_t maximum) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // The standard conversion takes a minus sign only.
  if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

// The digits at the start: their value while it stays below 2^40 (enough to tell any
// 32-bit overflow), and their value modulo 2^32.
struct Digits {
  uint64_t small = 0;
  bool large = false;
  uint64_t modulo = 0;
};
Digits leading(std::string_view text) {
  Digits d;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    d.small = d.small * 10 + digit;
    if (d.small >= (uint64_t{1} << 40)) {
      d.large = true;
      d.small = uint64_t{1} << 40;
    }
    d.modulo = (d.modulo * 10 + digit) % (uint64_t{1} << 32);
  }
  return d;
}

std::optional<int32_t> optionReference(std::string_view text) {
  const Digits d = leading(text);
  if (d.large || d.small > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(d.small);
}

int32_t checksumReference(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  const int64_t magnitude = static_cast<int64_t>(leading(negative ? text.substr(1) : text).modulo);
  const int64_t value = negative ? -magnitude : magnitude;
  // Two's complement 32 bits of the exact value.
  const uint64_t bits = static_cast<uint64_t>(value) & 0xFFFFFFFFu;
  return bits > 0x7FFFFFFFu ? static_cast<int32_t>(static_cast<int64_t>(bits) - (int64_t{1} << 32))
                            : static_cast<int32_t>(bits);
}

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  return {"0",    "-1",   "+0",  "abc", "2147483647",         "2147483648",          "-2147483648",
          " 5",   "-5 ",  "8abc", "- 5", "+-5",               "-",                   "",
          "+",    "4294967295",   "1234567890", "99999999999", "000000000000000042",
          "9223372036854775808", "-9223372036854775809", "12 rows", "-1234", "4294967297"};
}

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kWordMax = std::numeric_limits<uint32_t>::max();
  QEL_FUZZ_CHECK(qelStoredNumber::parse(text, kIntMin, kIntMax) == wholeReference(text, kIntMin, kIntMax));
  QEL_FUZZ_CHECK(qelStoredNumber::parse(text, kIntMin, kWordMax) == wholeReference(text, kIntMin, kWordMax));
  constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
  QEL_FUZZ_CHECK(qelStoredNumber::parse(text, kLongMin, kLongMax) == wholeReference(text, kLongMin, kLongMax));
  QEL_FUZZ_CHECK(qelStoredNumber::parseOption(text) == optionReference(text));
  QEL_FUZZ_CHECK(qelStoredNumber::readListNumber(text) == static_cast<uint32_t>(leading(text).modulo));
  QEL_FUZZ_CHECK(qelStoredNumber::readListChecksum(text) == checksumReference(text));
  return 0;
}
