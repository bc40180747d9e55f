#pragma once

// Conversions between UTF-8 text and code points, shared by the record-field codec and
// the text-file reader and writer. Ill-formed input becomes U+FFFD, never an error.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr char32_t QEL_REPLACEMENT_CHAR = 0xFFFD;

// Whether a byte continues a character begun before it (10xxxxxx): a character's first
// byte is any other.
constexpr bool qelIsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes UTF-8 bytes and appends the code points. Unless final, an incomplete sequence
// at the end is left undecoded. Returns the bytes consumed.
size_t qelDecodeUtf8(const uint8_t* bytes, size_t count, std::u32string& out, bool final);

// Whether the bytes are UTF-8 throughout: no stray, overlong, surrogate or cut
// sequence. An empty or ASCII text is.
bool qelIsWellFormedUtf8(const uint8_t* bytes, size_t count);

// Appends a code point as UTF-8 (a non-scalar value as U+FFFD).
void qelAppendUtf8(std::string& out, char32_t c);

std::u32string qelUtf8ToUtf32(const std::string& text);

// The first bytes of UTF-8 text, at most maxBytes, never splitting a character.
std::string qelUtf8Head(const std::string& text, size_t maxBytes);

// The text as it stands when it is UTF-8, else with each ill-formed sequence as U+FFFD:
// for a toolkit that shows nothing at all of text that is not UTF-8 throughout.
std::string qelWellFormedUtf8(const std::string& text);

// An 8-bit text field (a plug-in's name, a stored reverb name) as UTF-8: read up to its
// terminator or its end; kept as it stands when it is UTF-8, else taken byte by byte as
// Latin-1, the single-byte encoding older files were written in.
std::string qelEightBitToUtf8(const char* field, size_t fieldSize);

bool qelIsUnicodeScalar(char32_t c);
