#pragma once

// Reads small pieces of a seekable stream at given offsets, through a buffer, so a
// header walk that steps byte by byte costs no read per byte.

#include <wx/stream.h>

#include <cstddef>
#include <cstdint>

class qelImageHeaderReader {
 public:
  explicit qelImageHeaderReader(wxInputStream& stream) : m_stream(stream) {}

  // False when the stream ends before n bytes from offset.
  bool readAt(int64_t offset, uint8_t* out, size_t n);
  // Copies up to n bytes from the stream's beginning; the number copied.
  size_t readStart(uint8_t* out, size_t n);
  // Back to the stream's beginning for the decoder.
  void rewind();

  static uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  static uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
  }

 private:
  bool fill(int64_t offset);

  wxInputStream& m_stream;
  uint8_t m_buffer[4096] = {};
  int64_t m_start = -1;  // stream offset of m_buffer[0]; -1 before the first fill
  size_t m_length = 0;   // valid bytes in m_buffer
};
