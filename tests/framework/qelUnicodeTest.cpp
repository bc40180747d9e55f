// A continuation byte is any byte of a character after its first: the cutters and
// counters of UTF-8 text (a name field's letters, the splash's lines, a head of a text)
// step over exactly those.

#include "framework/qelUnicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Continuation, EveryByteAfterACharactersFirstAndNoOther) {
  // One character of each length, from the first and the last code point of its length.
  for (const char32_t c : {U'\0', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xFFFF', U'\x10000', U'\x10FFFF'}) {
    std::string bytes;
    qelAppendUtf8(bytes, c);
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(qelIsUtf8Continuation(bytes[0])) << "U+" << std::hex << static_cast<uint32_t>(c);
    for (size_t i = 1; i < bytes.size(); ++i)
      EXPECT_TRUE(qelIsUtf8Continuation(bytes[i])) << "U+" << std::hex << static_cast<uint32_t>(c) << " byte " << i;
  }
  // Bytes no well-formed text holds count as a character's first: a cut never steps back over them.
  EXPECT_FALSE(qelIsUtf8Continuation(0xC0));
  EXPECT_FALSE(qelIsUtf8Continuation(0xFF));
}

}  // namespace
