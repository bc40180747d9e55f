#pragma once

// The ".aeg" skin-image form: a PNG file whose signature bytes 1 to 3 carry the tag
// below and whose colour bytes are stored through a keyless per-pixel transform.

#include <wx/string.h>

#include <cstdint>

class qelBitmap;

// Stands in bytes 1 to 3 of a written file; the reader never looks at it.
inline constexpr char QEL_AEG_TAG[3] = {'A', 'E', 'G'};

// The transform flips fixed bits of the colour bytes and leaves alpha alone, so
// applying it twice restores every pixel.
inline constexpr uint8_t QEL_AEG_MASK_BLUE = 0x5a;
inline constexpr uint8_t QEL_AEG_MASK_GREEN = 0xa5;
inline constexpr uint8_t QEL_AEG_MASK_RED = 0x3c;

// Applies the transform in place to every pixel of a usable bitmap.
void qelAegTransform(qelBitmap& bitmap);

// Writes the bitmap as an ".aeg" file: 8-bit RGBA PNG, transformed, tagged.
// Writes a temporary file beside the target and renames it over; touches files.
bool qelWriteAegFile(const qelBitmap& bitmap, const wxString& path);
