#pragma once

// How option values read from "options.ini" become switches and integers. The
// text "nan" stands for a key that has no value.

#include <cstdint>
#include <string>

class qelOptionValue {
 public:
  static constexpr const char* kMissing = "nan";

  // "true", "yes" or "on" in any letter case; a missing value gives the default.
  static bool toSwitch(const std::string& value, bool defaultValue);
  // The whole value as a signed decimal number (qelStoredNumber); a missing value, or one
  // that is no number, gives the default (the latter noted in the log once, naming key).
  static int32_t toInt(const std::string& value, int32_t defaultValue, const std::string& key);
  static std::string fromSwitch(bool value) { return value ? "true" : "false"; }
  static std::string fromInt(int32_t value) { return std::to_string(value); }
};
