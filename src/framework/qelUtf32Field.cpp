#include "framework/qelUtf32Field.h"

#include <cstring>
#include <vector>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// UTF-8 to code points; an ill-formed sequence becomes one replacement character.
std::vector<char32_t> decodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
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
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t j = 1;
    while (j <= extra && i + j < n && (s[i + j] & 0xC0) == 0x80) {
      c = (c << 6) | (s[i + j] & 0x3F);
      ++j;
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (j <= extra || c < kMinimum[extra] || !isScalar(c)) c = kReplacement;
    out.push_back(c);
    i += j;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  if (!isScalar(c)) c = kReplacement;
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

}  // namespace

void qelStringToUtf32Buffer(const std::string& text, void* field, int32_t size) {
  if (!field || size <= 0) return;
  auto* bytes = static_cast<unsigned char*>(field);
  std::memset(bytes, 0, static_cast<size_t>(size));
  if (text.empty() || size < 8) return;
  const size_t capacity = static_cast<size_t>(size - 4) / 4;  // last code unit stays zero
  const std::vector<char32_t> units = decodeUtf8(text);
  for (size_t k = 0; k < units.size() && k < capacity; ++k) {
    const char32_t c = units[k];
    bytes[4 * k + 0] = static_cast<unsigned char>(c >> 24);
    bytes[4 * k + 1] = static_cast<unsigned char>(c >> 16);
    bytes[4 * k + 2] = static_cast<unsigned char>(c >> 8);
    bytes[4 * k + 3] = static_cast<unsigned char>(c);
  }
}

void qelUtf32BufferToString(std::string& out, const void* field, int32_t size) {
  out.clear();
  if (!field || size <= 0) return;
  const auto* bytes = static_cast<const unsigned char*>(field);
  const size_t units = static_cast<size_t>(size) / 4;
  for (size_t k = 0; k < units; ++k) {
    const char32_t c = (static_cast<char32_t>(bytes[4 * k]) << 24) | (static_cast<char32_t>(bytes[4 * k + 1]) << 16) |
                       (static_cast<char32_t>(bytes[4 * k + 2]) << 8) | static_cast<char32_t>(bytes[4 * k + 3]);
    if (c == 0) break;
    appendUtf8(out, c);
  }
}
