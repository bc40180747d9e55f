#pragma once

// How a whole number kept as text in a settings file is read back: the value, blanks
// around it aside, is one optional sign and decimal digits, nothing else, within the range
// the reader asks for. Anything else (letters, a sign alone, digits followed by a word, a
// number out of range) is no number, and the caller's default stands in for it: a value
// is never read as part of itself. The log says so once for each place and text, however
// often the file is read again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class qelStoredNumber {
 public:
  // The number, or nothing when the text is no number within minimum..maximum.
  static std::optional<int64_t> parse(std::string_view text, int64_t minimum, int64_t maximum);
  // The number, else defaultValue, with one log note naming where the text was found
  // (for example "\"shown program\" in options.ini").
  static int64_t read(std::string_view text, int64_t minimum, int64_t maximum, int64_t defaultValue,
                      const std::string& where);
  static int32_t readInt(std::string_view text, int32_t defaultValue, const std::string& where);
  // A 32-bit word written either way ("%u" or "%d"): -1 and 4294967295 are the same word.
  static uint32_t readWord(std::string_view text, uint32_t defaultValue, const std::string& where);
};
