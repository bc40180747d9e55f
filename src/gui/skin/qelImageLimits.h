#pragma once

// Images read from files are measured before anything is decoded or allocated.

#include <wx/stream.h>

#include <cstdint>

// Largest pixel store a skin image may need (width x height x 4 bytes).
inline constexpr uint64_t QEL_MAX_IMAGE_BYTES = uint64_t{256} << 20;

enum class qelImageCheck {
  Unknown,    // not a PNG, JPEG or ICO stream; left to its own decoder
  Fits,       // a header whose size is within the limit
  TooLarge,   // a header of zero size or beyond the limit
  Malformed,  // a known signature without a readable size, or a PNG cut short
};

// Reads the headers of a seekable PNG, JPEG or ICO stream (for a PNG file, also that
// every chunk lies within it up to IEND; for an icon file, the
// header of every image it holds, reporting the largest) and seeks back to the
// beginning. The format's name goes to format when it is known.
qelImageCheck qelCheckImageHeader(wxInputStream& stream, uint32_t* width, uint32_t* height,
                                  const char** format = nullptr);

// True when width x height 32-bit pixels fit within the limit.
bool qelImageSizeFits(int64_t width, int64_t height);
