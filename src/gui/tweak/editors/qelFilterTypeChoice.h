#pragma once

// The filter type list of every editor that offers one: seven entries standing for the
// record types 1 to 7 (entry index + 1). Types 0 and 8 to 11 have no entry.

#include <cstdint>

inline constexpr int32_t QEL_FILTER_TYPE_ENTRIES = 7;
extern const char* const qelFilterTypeEntries[QEL_FILTER_TYPE_ENTRIES];

// The entry showing a record type; -1 for a type without one.
int32_t qelFilterTypeEntry(int32_t type);
// The record type an entry stands for (entry >= 0).
inline int32_t qelFilterTypeOfEntry(int32_t entry) { return entry + 1; }
