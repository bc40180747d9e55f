#include "framework/qelUnicode.h"

bool qelIsUnicodeScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

size_t qelDecodeUtf8(const uint8_t* s, size_t n, std::u32string& out, bool final) {
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  size_t i = 0;
  while (i < n) {
    const uint8_t b = s[i];
    size_t extra;
    char32_t c;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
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
      out.push_back(QEL_REPLACEMENT_CHAR);
      ++i;
      continue;
    }
    size_t j = 1;
    while (j <= extra && i + j < n && (s[i + j] & 0xC0) == 0x80) {
      c = (c << 6) | (s[i + j] & 0x3F);
      ++j;
    }
    if (j <= extra && i + j == n && !final) break;  // the rest arrives with the next block
    if (j <= extra || c < kMinimum[extra] || !qelIsUnicodeScalar(c)) c = QEL_REPLACEMENT_CHAR;
    out.push_back(c);
    i += j;
  }
  return i;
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
