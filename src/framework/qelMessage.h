#pragma once

// Modal message box that logs the user's answer. Styles: 0x204 = OK button with
// error icon, 0xA = Yes and No. Returns the answer, 0 when there was none.

#include <cstdint>

int32_t qelMessage(int32_t style, const char* format, ...) __attribute__((format(printf, 2, 3)));
