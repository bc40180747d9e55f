/*
 * Scrambles payload bytes and parses digits, both on raw bytes with an explicit length.
 */
#include "framework/qelEncodingKeys.h"

#include <limits>

void qelScramble(uint8_t* bytes, std::size_t length, int32_t integer) {
  if (integer == 0 || !qelIsKnownEncoding(integer)) return;
  const uint8_t key = qelEncodingKeys[static_cast<std::size_t>(integer)];
  for (std::size_t i = 0; i < length; ++i) bytes[i] ^= key;
}

int32_t qelParseDecimal(const uint8_t* bytes, std::size_t length) {
  int32_t value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') break;
    const int32_t digit = bytes[i] - '0';
    // Checked before multiplying, as signed overflow is undefined: after 214748364 a 7 is still
    // taken, an 8 is not.
    if (value > (std::numeric_limits<int32_t>::max() - digit) / 10) break;  // next digit would overflow
    value = value * 10 + digit;
  }
  return value;
}
