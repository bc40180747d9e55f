#include "framework/qelStoredNumber.h"

#include "framework/qelLog.h"

#include <limits>
#include <mutex>
#include <set>
#include <utility>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Whether this place has already said that it holds this text.
bool firstNote(const std::string& where, std::string_view text) {
  static std::mutex lock;
  static std::set<std::pair<std::string, std::string>> noted;
  std::lock_guard<std::mutex> guard(lock);
  return noted.emplace(where, std::string(text)).second;
}

}  // namespace

std::optional<int64_t> qelStoredNumber::parse(std::string_view text, int64_t minimum, int64_t maximum) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  const bool negative = first < last && text[first] == '-';
  if (first < last && (text[first] == '-' || text[first] == '+')) ++first;
  if (first == last) return std::nullopt;
  // Digits beyond the 64-bit range still have to be digits; their value is out of range
  // whatever they are, so it stops growing just past it.
  constexpr uint64_t kCap = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  for (size_t i = first; i < last; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude > kCap / 10 ? kCap + 1 : magnitude * 10 + static_cast<uint64_t>(c - '0');
  }
  if (magnitude > kCap || (!negative && magnitude == kCap)) return std::nullopt;
  const int64_t value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

int64_t qelStoredNumber::read(std::string_view text, int64_t minimum, int64_t maximum, int64_t defaultValue,
                              const std::string& where) {
  if (const std::optional<int64_t> value = parse(text, minimum, maximum)) return *value;
  if (firstNote(where, text))
    QEL_LOG(QEL_LOG_WARNING, "The value \"%s\" of %s is no number from %lld to %lld; %lld is used instead",
            qelHtmlEscape(std::string(text)).c_str(), qelHtmlEscape(where).c_str(), static_cast<long long>(minimum),
            static_cast<long long>(maximum), static_cast<long long>(defaultValue));
  return defaultValue;
}

int32_t qelStoredNumber::readInt(std::string_view text, int32_t defaultValue, const std::string& where) {
  return static_cast<int32_t>(read(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                   defaultValue, where));
}

uint32_t qelStoredNumber::readWord(std::string_view text, uint32_t defaultValue, const std::string& where) {
  return static_cast<uint32_t>(read(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(),
                                    defaultValue, where));
}
