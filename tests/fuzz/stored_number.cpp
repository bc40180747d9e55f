// Whole numbers kept as text in settings files: qelStoredNumber against a reference built
// on the standard conversion, for the ranges its readers ask.
#include "framework/qelStoredNumber.h"
#include "support/qelFuzzTarget.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::optional<int64_t> reference(std::string_view text, int64_t minimum, int64_t maximum) {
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

}  // namespace

std::vector<std::string> qelFuzzSeeds() {
  return {"0",    "-1",   "+0",  "abc", "2147483647",         "2147483648",          "-2147483648",
          " 5",   "-5 ",  "8abc", "- 5", "+-5",               "-",                   "",
          "+",    "4294967295",   "1234567890", "99999999999", "000000000000000042",
          "9223372036854775808", "-9223372036854775809"};
}

void qelFuzzSetUp() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kWordMax = std::numeric_limits<uint32_t>::max();
  QEL_FUZZ_CHECK(qelStoredNumber::parse(text, kIntMin, kIntMax) == reference(text, kIntMin, kIntMax));
  QEL_FUZZ_CHECK(qelStoredNumber::parse(text, kIntMin, kWordMax) == reference(text, kIntMin, kWordMax));
  constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
  QEL_FUZZ_CHECK(qelStoredNumber::parse(text, kLongMin, kLongMax) == reference(text, kLongMin, kLongMax));
  return 0;
}
