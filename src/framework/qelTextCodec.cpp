#include "framework/qelTextCodec.h"

#include "framework/qelUnicode.h"

namespace {

size_t decodeUtf16(bool bigEndian, const uint8_t* s, size_t n, std::u32string& out, bool final) {
  size_t i = 0;
  auto unitAt = [&](size_t k) -> char32_t {
    return bigEndian ? (static_cast<char32_t>(s[k]) << 8) | s[k + 1] : (static_cast<char32_t>(s[k + 1]) << 8) | s[k];
  };
  while (i + 2 <= n) {
    const char32_t u = unitAt(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 4 > n) {
        if (!final) return i;
        out.push_back(QEL_REPLACEMENT_CHAR);
        i += 2;
        continue;
      }
      const char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 4;
      } else {
        out.push_back(QEL_REPLACEMENT_CHAR);
        i += 2;
      }
      continue;
    }
    out.push_back(u >= 0xDC00 && u <= 0xDFFF ? QEL_REPLACEMENT_CHAR : u);
    i += 2;
  }
  if (final && i < n) {
    out.push_back(QEL_REPLACEMENT_CHAR);
    i = n;
  }
  return i;
}

size_t decodeUtf32(bool bigEndian, const uint8_t* s, size_t n, std::u32string& out, bool final) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const char32_t c = bigEndian ? (static_cast<char32_t>(s[i]) << 24) | (static_cast<char32_t>(s[i + 1]) << 16) |
                                       (static_cast<char32_t>(s[i + 2]) << 8) | s[i + 3]
                                 : (static_cast<char32_t>(s[i + 3]) << 24) | (static_cast<char32_t>(s[i + 2]) << 16) |
                                       (static_cast<char32_t>(s[i + 1]) << 8) | s[i];
    out.push_back(qelIsUnicodeScalar(c) ? c : QEL_REPLACEMENT_CHAR);
  }
  if (final && i < n) {
    out.push_back(QEL_REPLACEMENT_CHAR);
    i = n;
  }
  return i;
}

void putUnit16(bool bigEndian, char32_t u, std::string& out) {
  const char hi = static_cast<char>((u >> 8) & 0xFF);
  const char lo = static_cast<char>(u & 0xFF);
  out += bigEndian ? hi : lo;
  out += bigEndian ? lo : hi;
}

void putUnit32(bool bigEndian, char32_t c, std::string& out) {
  for (int k = 0; k < 4; ++k) {
    const int shift = bigEndian ? 24 - 8 * k : 8 * k;
    out += static_cast<char>((c >> shift) & 0xFF);
  }
}

}  // namespace

size_t qelDecodeText(qelTextEncoding encoding, const uint8_t* bytes, size_t count, std::u32string& out, bool final) {
  switch (encoding) {
    case qelTextEncoding::Utf8: return qelDecodeUtf8(bytes, count, out, final);
    case qelTextEncoding::Utf16Be: return decodeUtf16(true, bytes, count, out, final);
    case qelTextEncoding::Utf16Le: return decodeUtf16(false, bytes, count, out, final);
    case qelTextEncoding::Utf32Be: return decodeUtf32(true, bytes, count, out, final);
    case qelTextEncoding::Utf32Le: return decodeUtf32(false, bytes, count, out, final);
    case qelTextEncoding::Ansi: break;
  }
  for (size_t i = 0; i < count; ++i) out.push_back(bytes[i]);  // ISO-8859-1
  return count;
}

void qelEncodeText(qelTextEncoding encoding, const std::u32string& text, std::string& out) {
  for (char32_t c : text) {
    if (!qelIsUnicodeScalar(c)) c = QEL_REPLACEMENT_CHAR;
    switch (encoding) {
      case qelTextEncoding::Ansi:
      case qelTextEncoding::Utf8: qelAppendUtf8(out, c); break;
      case qelTextEncoding::Utf16Be:
      case qelTextEncoding::Utf16Le: {
        const bool be = encoding == qelTextEncoding::Utf16Be;
        if (c >= 0x10000) {
          putUnit16(be, 0xD800 + ((c - 0x10000) >> 10), out);
          putUnit16(be, 0xDC00 + ((c - 0x10000) & 0x3FF), out);
        } else {
          putUnit16(be, c, out);
        }
        break;
      }
      case qelTextEncoding::Utf32Be:
      case qelTextEncoding::Utf32Le: putUnit32(encoding == qelTextEncoding::Utf32Be, c, out); break;
    }
  }
}

std::string qelByteOrderMark(qelTextEncoding encoding) {
  switch (encoding) {
    case qelTextEncoding::Utf8: return "\xEF\xBB\xBF";
    case qelTextEncoding::Utf16Be: return std::string("\xFE\xFF", 2);
    case qelTextEncoding::Utf16Le: return std::string("\xFF\xFE", 2);
    case qelTextEncoding::Utf32Be: return std::string("\x00\x00\xFE\xFF", 4);
    case qelTextEncoding::Utf32Le: return std::string("\xFF\xFE\x00\x00", 4);
    case qelTextEncoding::Ansi: break;
  }
  return std::string();
}
