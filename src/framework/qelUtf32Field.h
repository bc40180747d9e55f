#pragma once

// Text in a fixed-size binary record field as UTF-32 big-endian code units, zero
// filled; the last 4 bytes always stay zero, so n bytes hold (n - 4) / 4 characters.
// The text side is UTF-8.

#include <cstdint>
#include <string>

void qelStringToUtf32Buffer(const std::string& text, void* field, int32_t size);
void qelUtf32BufferToString(std::string& out, const void* field, int32_t size);
// Whether the field can be what qelStringToUtf32Buffer writes: its last code unit zero and
// every unit before the first zero a Unicode scalar value (what follows that zero is not
// judged).
bool qelUtf32FieldHoldsText(const void* field, int32_t size);
