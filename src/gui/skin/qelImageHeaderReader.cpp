/*
 * Answers small reads from one buffered window of the stream, which fill moves when a read falls
 * outside it.
 */
#include "gui/skin/qelImageHeaderReader.h"

#include <cstring>

bool qelImageHeaderReader::fill(int64_t offset) {
  m_start = offset;
  m_length = 0;
  m_stream.Reset();  // an earlier read may have hit the end
  if (m_stream.SeekI(static_cast<wxFileOffset>(offset), wxFromStart) != offset) return false;
  m_stream.Read(m_buffer, sizeof m_buffer);
  m_length = m_stream.LastRead();
  return m_length > 0;
}

bool qelImageHeaderReader::readAt(int64_t offset, uint8_t* out, size_t n) {
  if (offset < 0 || n > sizeof m_buffer) return false;
  // A refill starts at the offset itself, so a read across the window's end becomes one piece. A
  // stream ending too early gives false.
  if (m_start < 0 || offset < m_start || offset + static_cast<int64_t>(n) > m_start + static_cast<int64_t>(m_length)) {
    if (!fill(offset)) return false;
    if (n > m_length) return false;
  }
  std::memcpy(out, m_buffer + (offset - m_start), n);
  return true;
}

// May return fewer bytes than asked for when the stream is short.
size_t qelImageHeaderReader::readStart(uint8_t* out, size_t n) {
  if (m_start != 0 && !fill(0)) return 0;
  const size_t copied = n < m_length ? n : m_length;
  std::memcpy(out, m_buffer, copied);
  return copied;
}

void qelImageHeaderReader::rewind() {
  m_stream.Reset();
  m_stream.SeekI(0);
}
