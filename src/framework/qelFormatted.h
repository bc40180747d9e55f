#pragma once

// printf-style text into a string, for messages built from a format and values. The
// text is cut at 1023 bytes (a message, not a document).

#include <string>

std::string qelFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
