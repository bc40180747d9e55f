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
  // An integer option: the decimal digits at the start of the value, no sign ("-4" and
  // "abc" read 0, "8 rows" reads 8). A missing value, or digits too many for 32 bits, give
  // the default (the latter noted in the log once, naming key).
  static int32_t toInt(const std::string& value, int32_t defaultValue, const std::string& key);
  // A number the program keeps there itself with its sign ("shown bank" = -1): the whole
  // value, read back as written; a missing value, or one that is no such number, gives the
  // default (the latter noted in the log once, naming key).
  static int32_t toSignedInt(const std::string& value, int32_t defaultValue, const std::string& key);
  static std::string fromSwitch(bool value) { return value ? "true" : "false"; }
  static std::string fromInt(int32_t value) { return std::to_string(value); }
};
