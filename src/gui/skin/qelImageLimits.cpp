#include "gui/skin/qelImageLimits.h"

#include <cstring>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kHeaderBytes = 24;  // signature, chunk length, "IHDR", width, height

uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool qelImageSizeFits(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return false;
  if (width > INT32_MAX || height > INT32_MAX) return false;
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 <= QEL_MAX_IMAGE_BYTES;
}

qelImageCheck qelCheckImageHeader(wxInputStream& stream, uint32_t* width, uint32_t* height) {
  uint8_t head[kHeaderBytes] = {};
  stream.Read(head, sizeof head);
  size_t got = stream.LastRead();
  stream.Reset();
  stream.SeekI(0);
  if (got < sizeof kPngSignature || std::memcmp(head, kPngSignature, sizeof kPngSignature) != 0)
    return qelImageCheck::NotPng;
  if (got < kHeaderBytes || bigEndian32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return qelImageCheck::Malformed;
  uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
  if (width) *width = w;
  if (height) *height = h;
  return qelImageSizeFits(w, h) ? qelImageCheck::Fits : qelImageCheck::TooLarge;
}
