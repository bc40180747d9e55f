/*
 * Packs a byte block into a zlib stream in one call, and unpacks one in pieces of up to 16384
 * bytes, each measured against the cap before it is kept.
 */
#include "modules/vsthost/qelVSTStateCodec.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

std::vector<uint8_t> qelVSTStateCodec::compress(const uint8_t* data, size_t size) {
  // The halved limit keeps compressBound, which adds to the size, from wrapping.
  if (data == nullptr || size == 0 || size > ULONG_MAX / 2) return {};
  uLongf packed = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> out(packed);
  // packed goes in as the room in out and comes back as the bytes written, hence the resize.
  if (compress2(out.data(), &packed, data, static_cast<uLong>(size), Z_DEFAULT_COMPRESSION) != Z_OK) return {};
  out.resize(packed);
  return out;
}

std::optional<std::vector<uint8_t>> qelVSTStateCodec::inflate(const uint8_t* data, size_t size, size_t cap) {
  std::vector<uint8_t> out;
  if (data == nullptr || size == 0) return out;
  z_stream z{};
  // 15 window bits plus 32: a zlib or a gzip header, found by itself.
  if (inflateInit2(&z, 15 + 32) != Z_OK) return out;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(std::min<size_t>(size, UINT_MAX));
  uint8_t buffer[16384];
  int result = Z_OK;
  while (result == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    result = ::inflate(&z, Z_NO_FLUSH);
    const size_t got = sizeof buffer - z.avail_out;
    // Exactly cap bytes still pass.
    if (out.size() + got > cap) {
      inflateEnd(&z);
      return std::nullopt;
    }
    // Appended before result is judged, since the call that ends the stream or meets damage may
    // also have delivered bytes.
    out.insert(out.end(), buffer, buffer + got);
    if (result == Z_BUF_ERROR && got == 0) break;  // input used up before the stream's end
    if (result == Z_BUF_ERROR) result = Z_OK;
  }
  inflateEnd(&z);
  return out;
}
