/*
 * Formats into a fixed stack buffer; vsnprintf cuts and terminates longer text.
 */
#include "framework/qelFormatted.h"

#include <cstdarg>
#include <cstdio>

std::string qelFormatted(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // A negative count is a formatting error.
  return n < 0 ? std::string() : std::string(text);
}
