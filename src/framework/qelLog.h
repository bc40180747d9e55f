#pragma once

// One call for every diagnostic record, and the scope tracer that brackets methods.

#include <cstdint>

inline constexpr uint32_t QEL_LOG_NOSOUND = 0x10000001u;
inline constexpr uint32_t QEL_LOG_VERBOSE = 0x10000002u;
inline constexpr uint32_t QEL_LOG_INFO = 0x10000004u;
inline constexpr uint32_t QEL_LOG_STATUS = 0x10000008u;
inline constexpr uint32_t QEL_LOG_WARNING = 0x10000010u;
inline constexpr uint32_t QEL_LOG_ERROR = 0x10000020u;
inline constexpr uint32_t QEL_LOG_BUG = 0x10000040u;
inline constexpr uint32_t QEL_LOG_TEXTDUMP = 0x10010001u;
inline constexpr uint32_t QEL_LOG_IMPLEMENT = 0x10010002u;

// Writes one record (a row of the session log) when logging is on.
void qelLog(const char* file, int32_t line, uint32_t level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// True when logging is switched on and a log target is active.
bool qelIsLogging();

#define QEL_LOG(level, ...) qelLog(__FILE__, __LINE__, (level), __VA_ARGS__)
