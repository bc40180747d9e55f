#pragma once

// How whole numbers kept as text in settings files are read back. Each file keeps the
// form its own readers have always used, and each form has one reader here:
//
// - whole: a number this program writes itself with its sign and reads back unchanged
//   (the bank and program the lists showed, "-1" for none; qelTextFile::readInt). The
//   value, blanks around it aside, is one optional sign and decimal digits, nothing
//   else, within the asked range; anything else is no number and the caller's default
//   stands in for it.
// - option: an integer option of "options.ini". The decimal digits at the start of the
//   value, up to the first other character; there is no sign, so "-4" and "abc" read 0
//   and "12 rows" reads 12. Digits too many for the option's 32 bits are never read as
//   some other number: the caller's default stands in for them.
// - list: a number of the plug-in list ("%d_id", "Version"): the digits at the start,
//   accumulated modulo 2^32, so 4294967295 is the id 0xFFFFFFFF; any other first
//   character gives 0. The list's checksum ("CRC") may begin with one minus sign, so
//   every value that "%d" wrote reads back.
//
// Where a default stands in, the log says so once for each place and text, however often
// the file is read again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class qelStoredNumber {
 public:
  // Whole: the number, or nothing when the text is no number within minimum..maximum.
  static std::optional<int64_t> parse(std::string_view text, int64_t minimum, int64_t maximum);
  // Whole, 32 bits signed, else defaultValue, with one log note naming where the text was
  // found (for example "\"shown program\" in options.ini").
  static int32_t readInt(std::string_view text, int32_t defaultValue, const std::string& where);

  // Option: the leading digits' value, or nothing when they do not fit 32 signed bits.
  static std::optional<int32_t> parseOption(std::string_view text);
  // Option, else defaultValue with one log note naming where the text was found.
  static int32_t readOption(std::string_view text, int32_t defaultValue, const std::string& where);

  // List: "%d_id" and "Version".
  static uint32_t readListNumber(std::string_view text);
  // List: "CRC".
  static int32_t readListChecksum(std::string_view text);
};
