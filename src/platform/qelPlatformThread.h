#pragma once

#include <cstdint>

// Operating-system id of the calling thread (gettid), as the logs and the
// engine's "critical thread" record show it.
uint32_t qelPlatformThreadId();

// Marks a thread id that has not been recorded yet.
inline constexpr uint32_t kQelNoThreadId = 0xCDCDCDCDu;
