/*
 * Converts between UTF-8 strings and fixed-size big-endian UTF-32 fields one byte at a time, so
 * neither the host's byte order nor the field's alignment matters.
 */
#include "framework/qelUtf32Field.h"

#include "framework/qelUnicode.h"

#include <cstring>

void qelStringToUtf32Buffer(const std::string& text, void* field, int32_t size) {
  if (!field || size <= 0) return;
  auto* bytes = static_cast<uint8_t*>(field);
  std::memset(bytes, 0, static_cast<size_t>(size));
  // Below 8 bytes there is no room for a character beside the closing zero, so the field stays all
  // zero.
  if (text.empty() || size < 8) return;
  // A 64-byte field takes (64 - 4) / 4 = 15 characters; longer text is cut there without notice.
  const size_t capacity = static_cast<size_t>(size - 4) / 4;  // the last code unit stays zero
  const std::u32string units = qelUtf8ToUtf32(text);
  for (size_t k = 0; k < units.size() && k < capacity; ++k) {
    const char32_t c = units[k];
    bytes[4 * k + 0] = static_cast<uint8_t>(c >> 24);
    bytes[4 * k + 1] = static_cast<uint8_t>(c >> 16);
    bytes[4 * k + 2] = static_cast<uint8_t>(c >> 8);
    bytes[4 * k + 3] = static_cast<uint8_t>(c);
  }
}

namespace {

char32_t unitAt(const uint8_t* bytes, size_t k) {
  return (static_cast<char32_t>(bytes[4 * k]) << 24) | (static_cast<char32_t>(bytes[4 * k + 1]) << 16) |
         (static_cast<char32_t>(bytes[4 * k + 2]) << 8) | static_cast<char32_t>(bytes[4 * k + 3]);
}

}  // namespace

void qelUtf32BufferToString(std::string& out, const void* field, int32_t size) {
  out.clear();
  if (!field || size <= 0) return;
  const auto* bytes = static_cast<const uint8_t*>(field);
  // Bytes past the last whole unit are ignored, and a field without a zero unit is read to its
  // end.
  const size_t units = static_cast<size_t>(size) / 4;
  for (size_t k = 0; k < units; ++k) {
    const char32_t c = unitAt(bytes, k);
    if (c == 0) break;
    qelAppendUtf8(out, c);
  }
}

bool qelUtf32FieldHoldsText(const void* field, int32_t size) {
  if (!field || size < 4) return false;
  const auto* bytes = static_cast<const uint8_t*>(field);
  const size_t units = static_cast<size_t>(size) / 4;
  // A full field with no closing zero is rejected here, before its characters are looked at.
  if (unitAt(bytes, units - 1) != 0) return false;
  for (size_t k = 0; k < units; ++k) {
    const char32_t c = unitAt(bytes, k);
    if (c == 0) return true;
    if (!qelIsUnicodeScalar(c)) return false;
  }
  return true;
}
