#pragma once

// Text in a fixed-size binary record field as UTF-32 big-endian code units, zero
// filled; the last 4 bytes always stay zero, so n bytes hold (n - 4) / 4 characters.
// The text side is UTF-8.

#include <cstdint>
#include <string>

void qelStringToUtf32Buffer(const std::string& text, void* field, int32_t size);
void qelUtf32BufferToString(std::string& out, const void* field, int32_t size);
