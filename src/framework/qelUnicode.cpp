#include "framework/qelUnicode.h"

#include <cstring>

bool qelIsUnicodeScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

namespace {

enum class Step { Scalar, IllFormed, Incomplete };

// Decodes the character at s[i]: its code point and byte count. An ill-formed start
// byte counts 1; an ill-formed sequence counts the bytes that belong to it.
Step decodeOne(const uint8_t* s, size_t n, size_t i, char32_t& c, size_t& length) {
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  const uint8_t b = s[i];
  size_t extra;
  if (b < 0x80) {
    c = b;
    length = 1;
    return Step::Scalar;
  }
  if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
  } else {
    length = 1;
    return Step::IllFormed;
  }
  size_t j = 1;
  while (j <= extra && i + j < n && qelIsUtf8Continuation(s[i + j])) {
    c = (c << 6) | (s[i + j] & 0x3F);
    ++j;
  }
  length = j;
  if (j <= extra && i + j == n) return Step::Incomplete;
  if (j <= extra || c < kMinimum[extra] || !qelIsUnicodeScalar(c)) return Step::IllFormed;
  return Step::Scalar;
}

}  // namespace

size_t qelDecodeUtf8(const uint8_t* s, size_t n, std::u32string& out, bool final) {
  size_t i = 0;
  while (i < n) {
    char32_t c = 0;
    size_t length = 0;
    const Step step = decodeOne(s, n, i, c, length);
    if (step == Step::Incomplete && !final) break;  // the rest arrives with the next block
    out.push_back(step == Step::Scalar ? c : QEL_REPLACEMENT_CHAR);
    i += length;
  }
  return i;
}

bool qelIsWellFormedUtf8(const uint8_t* s, size_t n) {
  for (size_t i = 0; i < n;) {
    char32_t c = 0;
    size_t length = 0;
    if (decodeOne(s, n, i, c, length) != Step::Scalar) return false;
    i += length;
  }
  return true;
}

void qelAppendUtf8(std::string& out, char32_t c) {
  if (!qelIsUnicodeScalar(c)) c = QEL_REPLACEMENT_CHAR;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u32string qelUtf8ToUtf32(const std::string& text) {
  std::u32string out;
  qelDecodeUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, true);
  return out;
}

std::string qelUtf8Head(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  while (end > 0 && qelIsUtf8Continuation(text[end])) --end;
  return text.substr(0, end);
}

std::string qelWellFormedUtf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  if (qelIsWellFormedUtf8(bytes, text.size())) return text;
  std::string out;
  for (char32_t c : qelUtf8ToUtf32(text)) qelAppendUtf8(out, c);
  return out;
}

std::string qelEightBitToUtf8(const char* field, size_t fieldSize) {
  const size_t n = strnlen(field, fieldSize);
  const auto* bytes = reinterpret_cast<const uint8_t*>(field);
  if (qelIsWellFormedUtf8(bytes, n)) return std::string(field, n);
  std::string out;
  for (size_t i = 0; i < n; ++i) qelAppendUtf8(out, static_cast<char32_t>(bytes[i]));
  return out;
}
