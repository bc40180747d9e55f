#pragma once

// Images read from files are measured before anything is decoded or allocated.

#include <wx/stream.h>

#include <cstdint>

// Largest pixel store a skin image may need (width x height x 4 bytes).
inline constexpr uint64_t QEL_MAX_IMAGE_BYTES = uint64_t{256} << 20;

enum class qelImageCheck {
  NotPng,     // not a PNG stream; left to its own decoder
  Fits,       // a PNG header whose size is within the limit
  TooLarge,   // a PNG header of zero size or beyond the limit
  Malformed,  // a PNG signature without a readable header chunk
};

// Reads the start of a seekable stream and seeks back to its beginning.
qelImageCheck qelCheckImageHeader(wxInputStream& stream, uint32_t* width, uint32_t* height);

// True when width x height 32-bit pixels fit within the limit.
bool qelImageSizeFits(int64_t width, int64_t height);
