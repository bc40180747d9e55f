#include "gui/skin/qelImageLimits.h"

#include "gui/skin/qelImageHeaderReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int64_t kMaxJpegHeaderBytes = int64_t{16} << 20;  // no real frame header lies further in

struct Size {
  int64_t width = 0;
  int64_t height = 0;
};

enum class Read { Ok, Malformed };

// PNG: the IHDR chunk follows the signature at once.
Read pngSize(qelImageHeaderReader& in, int64_t at, Size& size) {
  uint8_t head[24];
  if (!in.readAt(at, head, sizeof head) || qelImageHeaderReader::bigEndian32(head + 8) != 13 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    return Read::Malformed;
  size.width = qelImageHeaderReader::bigEndian32(head + 16);
  size.height = qelImageHeaderReader::bigEndian32(head + 20);
  return Read::Ok;
}

// The decoder trusts its stream to hold every byte a chunk announces and, fed a
// file cut short, decodes stale buffers row after row. So a whole PNG file is
// walked chunk by chunk before decoding: each chunk lies within the file, the
// image data is there, and the chain ends with IEND.
Read pngChunksComplete(qelImageHeaderReader& in) {
  constexpr int64_t kMaxChunkLength = 0x7FFFFFFF;
  int64_t at = 8;  // after the signature
  bool sawData = false;
  for (;;) {
    uint8_t head[8];
    if (!in.readAt(at, head, sizeof head)) return Read::Malformed;
    const int64_t length = qelImageHeaderReader::bigEndian32(head);
    if (length > kMaxChunkLength) return Read::Malformed;
    const int64_t end = at + 12 + length;  // length, type, data, CRC
    uint8_t last = 0;
    if (!in.readAt(end - 1, &last, 1)) return Read::Malformed;
    if (std::memcmp(head + 4, "IDAT", 4) == 0) sawData = sawData || length > 0;
    if (std::memcmp(head + 4, "IEND", 4) == 0) return sawData ? Read::Ok : Read::Malformed;
    at = end;
  }
}

bool isFrameMarker(uint8_t marker) {
  // SOF0..SOF15 carry the frame size; C4 (tables), C8 (reserved) and CC (arithmetic
  // conditioning) share the range but are no frames.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: walk the marker segments, as the decoder does, up to the frame header.
Read jpegSize(qelImageHeaderReader& in, Size& size) {
  int64_t at = 2;  // after the start-of-image marker
  while (at < kMaxJpegHeaderBytes) {
    uint8_t c = 0;
    // Like the decoder: bytes before a marker are skipped, fill bytes too, and
    // 0xFF 0x00 is no marker.
    do {
      do {
        if (!in.readAt(at++, &c, 1)) return Read::Malformed;
      } while (c != 0xFF);
      do {
        if (!in.readAt(at++, &c, 1)) return Read::Malformed;
      } while (c == 0xFF);
    } while (c == 0x00);
    const uint8_t marker = c;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return Read::Malformed;  // no frame before it
    uint8_t segment[7];
    if (!in.readAt(at, segment, 2)) return Read::Malformed;
    const int64_t length = (int64_t{segment[0]} << 8) | segment[1];
    if (length < 2) return Read::Malformed;
    if (isFrameMarker(marker)) {
      if (length < 7 || !in.readAt(at, segment, sizeof segment)) return Read::Malformed;
      size.height = (int64_t{segment[3]} << 8) | segment[4];
      size.width = (int64_t{segment[5]} << 8) | segment[6];
      return Read::Ok;
    }
    at += length;
  }
  return Read::Malformed;
}

// ICO: a directory of images, each a PNG or a device-independent bitmap whose
// header holds the size (for an icon, twice the height: image and mask).
Read icoSize(qelImageHeaderReader& in, uint16_t count, Size& largest) {
  if (count == 0) return Read::Malformed;
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t entry[16];
    if (!in.readAt(6 + 16 * int64_t{i}, entry, sizeof entry)) return Read::Malformed;
    const int64_t offset = qelImageHeaderReader::littleEndian32(entry + 12);
    uint8_t head[12];
    if (!in.readAt(offset, head, sizeof head)) return Read::Malformed;
    Size size;
    if (std::memcmp(head, kPngSignature, sizeof kPngSignature) == 0) {
      if (pngSize(in, offset, size) != Read::Ok) return Read::Malformed;
    } else if (qelImageHeaderReader::littleEndian32(head) == 12) {  // the old 16-bit header
      size.width = head[4] | (head[5] << 8);
      size.height = head[6] | (head[7] << 8);
    } else {
      size.width = std::llabs(static_cast<int32_t>(qelImageHeaderReader::littleEndian32(head + 4)));
      size.height = std::llabs(static_cast<int32_t>(qelImageHeaderReader::littleEndian32(head + 8)));
    }
    if (!qelImageSizeFits(size.width, size.height)) {
      largest = size;
      return Read::Ok;
    }
    if (size.width * size.height > largest.width * largest.height) largest = size;
  }
  return Read::Ok;
}

}  // namespace

bool qelImageSizeFits(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return false;
  if (width > INT32_MAX || height > INT32_MAX) return false;
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 <= QEL_MAX_IMAGE_BYTES;
}

qelImageCheck qelCheckImageHeader(wxInputStream& stream, uint32_t* width, uint32_t* height, const char** format) {
  qelImageHeaderReader in(stream);
  uint8_t start[8] = {};
  const size_t got = in.readStart(start, sizeof start);
  Size size;
  Read read = Read::Malformed;
  const char* name = nullptr;
  if (got == sizeof start && std::memcmp(start, kPngSignature, sizeof kPngSignature) == 0) {
    name = "PNG";
    read = pngSize(in, 0, size);
    if (read == Read::Ok && qelImageSizeFits(size.width, size.height)) read = pngChunksComplete(in);
  } else if (got >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF) {
    name = "JPEG";
    read = jpegSize(in, size);
  } else if (got >= 6 && start[0] == 0 && start[1] == 0 && start[2] == 1 && start[3] == 0) {
    name = "ICO";
    read = icoSize(in, static_cast<uint16_t>(start[4] | (start[5] << 8)), size);
  }
  in.rewind();
  if (format) *format = name;
  if (name == nullptr) return qelImageCheck::Unknown;
  if (read != Read::Ok) return qelImageCheck::Malformed;
  if (width) *width = static_cast<uint32_t>(std::min<int64_t>(size.width, UINT32_MAX));
  if (height) *height = static_cast<uint32_t>(std::min<int64_t>(size.height, UINT32_MAX));
  return qelImageSizeFits(size.width, size.height) ? qelImageCheck::Fits : qelImageCheck::TooLarge;
}
