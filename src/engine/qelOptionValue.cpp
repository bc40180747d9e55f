#include "engine/qelOptionValue.h"

#include <cstdint>
#include <strings.h>

bool qelOptionValue::toSwitch(const std::string& value, bool defaultValue) {
  if (value == kMissing) return defaultValue;
  const char* v = value.c_str();
  return strcasecmp(v, "true") == 0 || strcasecmp(v, "yes") == 0 || strcasecmp(v, "on") == 0;
}

int32_t qelOptionValue::toInt(const std::string& value, int32_t defaultValue) {
  if (value == kMissing) return defaultValue;
  // Accumulate in 64 bits and stop before the value leaves int32: a long run of
  // digits must not overflow.
  int64_t result = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    const int64_t next = result * 10 + (c - '0');
    if (next > INT32_MAX) break;
    result = next;
  }
  return static_cast<int32_t>(result);
}
