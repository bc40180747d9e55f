#pragma once

// The scramble keys of encoded impulse files: the integer of a file's "qele" marker
// chooses one key byte, and every byte of its sample payload is combined with it by
// exclusive-or. Integer 0 means a plain file.

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::array<uint8_t, 16> qelEncodingKeys = {
    0x00, 0x5a, 0xc3, 0x96, 0x3c, 0xa5, 0x69, 0xe1, 0x1e, 0x87, 0x4b, 0xd2, 0x2d, 0xb4, 0x78, 0xf0,
};

// True when the marker integer names a key of the table (0 included: no scrambling).
inline bool qelIsKnownEncoding(int32_t integer) {
  return integer >= 0 && static_cast<std::size_t>(integer) < qelEncodingKeys.size();
}

// XORs length bytes with the key of a known, non-zero marker integer; the same call
// scrambles and unscrambles.
void qelScramble(uint8_t* bytes, std::size_t length, int32_t integer);

// The leading decimal digits of bytes[0..length) as a value; 0 when the first byte is
// not a digit. No sign, no blanks. Stops before a digit that would overflow int32.
int32_t qelParseDecimal(const uint8_t* bytes, std::size_t length);
