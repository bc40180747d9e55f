/*
 * Turns stored decimal text into integers, strictly or leniently. parse and readInt want the whole
 * text to be one number in range; the option and list readers take the leading digits and ignore
 * what follows. readInt and readOption fall back to the caller's default through noteDefault,
 * while the list readers wrap around and report nothing.
 */
#include "framework/qelStoredNumber.h"

#include "framework/qelLog.h"

#include <limits>
#include <mutex>
#include <set>
#include <utility>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The run of decimal digits that starts the text.
std::string_view leadingDigits(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && isDigit(text[end])) ++end;
  return text.substr(0, end);
}

// The digits' value; past 2^63 it stops growing just beyond it, where it is out of every
// range a reader asks for whatever the digits are.
constexpr uint64_t kCap = uint64_t{1} << 63;
uint64_t cappedValue(std::string_view digits) {
  uint64_t value = 0;
  // The test comes before the multiplication, so value never passes kCap + 1 and cannot wrap back
  // into range, however many digits follow.
  for (const char c : digits) value = value > kCap / 10 ? kCap + 1 : value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

// Whether this place has already said that it holds this text.
bool firstNote(const std::string& where, std::string_view text) {
  static std::mutex lock;
  // Keyed by place and text together: the same bad value is logged once per process, but a
  // different one at that place is logged again.
  static std::set<std::pair<std::string, std::string>> noted;
  std::lock_guard<std::mutex> guard(lock);
  return noted.emplace(where, std::string(text)).second;
}

void noteDefault(std::string_view text, const std::string& where, const char* what, int32_t defaultValue) {
  if (firstNote(where, text))
    QEL_LOG(QEL_LOG_WARNING, "The value \"%s\" of %s is %s; %d is used instead",
            std::string(text).c_str(), where.c_str(), what, defaultValue);
}

}  // namespace

std::optional<int64_t> qelStoredNumber::parse(std::string_view text, int64_t minimum, int64_t maximum) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::string_view digits = leadingDigits(text);
  // Refuses an empty text, a lone sign, "12a" and "- 5", since blanks are dropped only at the
  // ends.
  if (digits.empty() || digits.size() != text.size()) return std::nullopt;
  const uint64_t magnitude = cappedValue(digits);
  // 2^63 itself fits int64_t only as a negative number.
  if (magnitude > kCap || (!negative && magnitude == kCap)) return std::nullopt;
  // Negated while unsigned, because -2^63 has no positive int64_t counterpart to negate.
  const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

int32_t qelStoredNumber::readInt(std::string_view text, int32_t defaultValue, const std::string& where) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  if (const std::optional<int64_t> value = parse(text, kMin, kMax)) return static_cast<int32_t>(*value);
  noteDefault(text, where, "no number from -2147483648 to 2147483647", defaultValue);
  return defaultValue;
}

// Neither blanks nor a sign are skipped: "12abc" gives 12, while "-5", " 7" and an empty text give
// 0, not a refusal.
std::optional<int32_t> qelStoredNumber::parseOption(std::string_view text) {
  const uint64_t value = cappedValue(leadingDigits(text));
  if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(value);
}

int32_t qelStoredNumber::readOption(std::string_view text, int32_t defaultValue, const std::string& where) {
  if (const std::optional<int32_t> value = parseOption(text)) return *value;
  noteDefault(text, where, "a number too large for an option (2147483647 at most)", defaultValue);
  return defaultValue;
}

uint32_t qelStoredNumber::readListNumber(std::string_view text) {
  uint32_t value = 0;
  // Wraps modulo 2^32: "4294967297" gives 1.
  for (const char c : leadingDigits(text)) value = value * 10u + static_cast<uint32_t>(c - '0');
  return value;
}

int32_t qelStoredNumber::readListChecksum(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const uint32_t magnitude = readListNumber(negative ? text.substr(1) : text);
  // Signed and unsigned spellings of the same 32 bits agree: "-1" and "4294967295" both give -1.
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}
