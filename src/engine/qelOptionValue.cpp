/*
 * Converts option text, testing for the missing marker before any parsing so that an absent key
 * gives the default. qelStoredNumber parses the numbers.
 */
#include "engine/qelOptionValue.h"

#include "framework/qelStoredNumber.h"

#include <strings.h>

bool qelOptionValue::toSwitch(const std::string& value, bool defaultValue) {
  if (value == kMissing) return defaultValue;
  const char* v = value.c_str();
  // Any other present text, "1" or an empty value included, gives false and not the default.
  return strcasecmp(v, "true") == 0 || strcasecmp(v, "yes") == 0 || strcasecmp(v, "on") == 0;
}

namespace {
// For the key "shown bank" this gives "shown bank" in quotes, then: in options.ini.
std::string placeOf(const std::string& key) { return "\"" + key + "\" in options.ini"; }
}  // namespace

int32_t qelOptionValue::toInt(const std::string& value, int32_t defaultValue, const std::string& key) {
  if (value == kMissing) return defaultValue;
  return qelStoredNumber::readOption(value, defaultValue, placeOf(key));
}

int32_t qelOptionValue::toSignedInt(const std::string& value, int32_t defaultValue, const std::string& key) {
  if (value == kMissing) return defaultValue;
  return qelStoredNumber::readInt(value, defaultValue, placeOf(key));
}
