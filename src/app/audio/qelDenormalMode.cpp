#include "app/audio/qelDenormalMode.h"

#if defined(__SSE__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned kFlushToZero = 0x8000;
constexpr unsigned kDenormalsAreZero = 0x0040;

// The processor reports the control-word bits it accepts in the save area of FXSAVE.
bool hasDenormalsAreZero() {
  alignas(16) uint8_t area[512];
  std::memset(area, 0, sizeof area);
  _fxsave(area);
  uint32_t mask = 0;
  std::memcpy(&mask, area + 28, sizeof mask);
  return (mask & kDenormalsAreZero) != 0;
}

}  // namespace

void qelSetFlushDenormals() {
  static const bool daz = hasDenormalsAreZero();
  _mm_setcsr(_mm_getcsr() | kFlushToZero | (daz ? kDenormalsAreZero : 0u));
}

bool qelIsFlushingDenormals() { return (_mm_getcsr() & kFlushToZero) != 0; }

#else

void qelSetFlushDenormals() {}
bool qelIsFlushingDenormals() { return false; }

#endif
