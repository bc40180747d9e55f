#pragma once

// The sample buffer of the whole system: heap storage whose data pointer sits on a
// 32-byte boundary for vector code, its length in samples and whether it owns the
// storage. A buffer that borrows its storage is never grown or freed here.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
class qelAlignedBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "samples are moved with memcpy");

 public:
  static constexpr std::size_t kAlignment = 32;
  static constexpr std::size_t kSlackSamples = 32;  // room to round the start up

  std::byte* pRaw = nullptr;  // what was allocated; what is freed
  T* pData = nullptr;         // pRaw rounded up to 32 bytes; where the samples are
  int32_t iLength = 0;        // samples available at pData
  bool bOwns = true;          // false: borrowed storage, never grown or freed

  qelAlignedBuffer() = default;
  ~qelAlignedBuffer() { release(); }

  qelAlignedBuffer(const qelAlignedBuffer&) = delete;
  qelAlignedBuffer& operator=(const qelAlignedBuffer&) = delete;

  qelAlignedBuffer(qelAlignedBuffer&& other) noexcept { take(other); }
  qelAlignedBuffer& operator=(qelAlignedBuffer&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }

  // Frees owned storage and returns to the empty owning state.
  void release() {
    if (bOwns) delete[] pRaw;
    pRaw = nullptr;
    pData = nullptr;
    iLength = 0;
    bOwns = true;
  }

  // Makes at least n samples available, keeping the old ones and zeroing the rest.
  // Never shrinks. May allocate: call it when preparing, or before a block only
  // when that block is longer than any seen before.
  void grow(int32_t n) {
    if (!bOwns || iLength >= n) return;
    std::byte* raw = nullptr;
    T* data = place(n, raw);
    std::memset(static_cast<void*>(data), 0, static_cast<std::size_t>(n) * sizeof(T));
    if (iLength > 0) std::memcpy(static_cast<void*>(data), pData, static_cast<std::size_t>(iLength) * sizeof(T));
    delete[] pRaw;
    pRaw = raw;
    pData = data;
    iLength = n;
  }

  // Re-creates the storage with exactly count zero samples, freeing owned storage
  // first; the buffer owns the new storage. Allocates.
  void allocate(int32_t count) {
    release();
    if (count < 0) count = 0;
    std::byte* raw = nullptr;
    T* data = place(count, raw);
    std::memset(static_cast<void*>(data), 0, static_cast<std::size_t>(count) * sizeof(T));
    pRaw = raw;
    pData = data;
    iLength = count;
  }

  // Shows samples owned by someone else; release() then only forgets them.
  void borrow(T* data, int32_t length) {
    release();
    pData = data;
    iLength = length;
    bOwns = false;
  }

 private:
  // n samples plus slack, the start rounded up to the next 32-byte boundary.
  static T* place(int32_t n, std::byte*& raw) {
    raw = new std::byte[(static_cast<std::size_t>(n) + kSlackSamples) * sizeof(T)];
    auto address = reinterpret_cast<std::uintptr_t>(raw);
    address = (address + kAlignment - 1) & ~static_cast<std::uintptr_t>(kAlignment - 1);
    return reinterpret_cast<T*>(address);
  }

  void take(qelAlignedBuffer& other) {
    pRaw = other.pRaw;
    pData = other.pData;
    iLength = other.iLength;
    bOwns = other.bOwns;
    other.pRaw = nullptr;
    other.pData = nullptr;
    other.iLength = 0;
    other.bOwns = true;
  }
};
