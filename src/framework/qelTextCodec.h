#pragma once

// The byte forms of the text encodings that text and INI files may use.

#include <cstddef>
#include <cstdint>
#include <string>

enum class qelTextEncoding : int32_t { Ansi = 0, Utf8 = 1, Utf16Be = 2, Utf16Le = 3, Utf32Be = 4, Utf32Le = 5 };

// Appends the code points of bytes (ANSI as ISO-8859-1). Unless final, an incomplete
// character at the end is left undecoded. Returns the bytes consumed.
size_t qelDecodeText(qelTextEncoding encoding, const uint8_t* bytes, size_t count, std::u32string& out, bool final);

// Appends text in the encoding (ANSI is written as UTF-8).
void qelEncodeText(qelTextEncoding encoding, const std::u32string& text, std::string& out);

// The byte-order mark written before the text (none for ANSI).
std::string qelByteOrderMark(qelTextEncoding encoding);
