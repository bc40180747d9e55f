#pragma once

// Sample queue of one convolver channel, kept at the front of one aligned buffer: a read
// moves the rest to the front, so the oldest samples are always contiguous at data().
// Storage is reserved when the convolver is prepared; the queue grows only when a caller
// goes beyond that reserve, and then with 1024 samples of headroom.

#include "framework/qelAlignedBuffer.h"

#include <cstdint>

template <typename T>
class qelFifo {
 public:
  qelFifo() = default;
  virtual ~qelFifo() = default;

  // Makes room for capacity samples, keeping what is queued. May allocate.
  void reserve(int32_t capacity);
  // Queues n zeros and nothing else; keeps the storage when it is large enough.
  void recreate(int32_t n);
  // Appends n samples, or n zeros when source is null.
  void write(const T* source, int32_t n);
  // Takes n samples from the front into destination (dropped when it is null); does
  // nothing when fewer than n are queued.
  void read(T* destination, int32_t n);
  // Adds n samples into the queued values from offset on; the range must be queued.
  void addAt(int32_t offset, const T* source, int32_t n);
  // Zeroes the whole storage; the fill stays.
  void clearStorage();

  int32_t fill() const { return m_iFill; }
  int32_t capacity() const { return m_buffer.iLength; }
  T* data() { return m_buffer.pData; }
  const T* data() const { return m_buffer.pData; }

 private:
  static constexpr int32_t kHeadroom = 1024;  // growth beyond the need, for every FFT size

  qelAlignedBuffer<T> m_buffer;  // storage; its length is the capacity
  int32_t m_iFill = 0;           // queued samples at m_buffer[0 .. fill - 1]
};

extern template class qelFifo<float>;
extern template class qelFifo<double>;
