/*
 * Reads in one call; a null stream, an early end or an error gives false.
 */
#include "framework/qelStdioFile.h"

bool qelReadExactly(std::FILE* f, void* dst, size_t n) { return f != nullptr && std::fread(dst, 1, n, f) == n; }
