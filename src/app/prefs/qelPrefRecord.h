#pragma once

#include <cstddef>
#include <cstdint>

// The records of "/preferences.dat", byte for byte as in the file
// (little-endian, texts as zero-filled UTF-32BE fields).
struct qelPrefRecordHead {
  uint32_t length;       // total record length: 1692 integer, 3728 text
  char key[256];
  char text1[256];       // descriptive, stored and never read
  char text2[1024];      // descriptive, stored and never read
  int32_t auxiliary;     // stored and never read
  int32_t type;          // 1 integer, 7 text
  int32_t persistence;   // 6 = memory only, never written, dropped when read
  char text3[128];       // descriptive, stored and never read
};
static_assert(sizeof(qelPrefRecordHead) == 1680);
static_assert(offsetof(qelPrefRecordHead, key) == 4);
static_assert(offsetof(qelPrefRecordHead, text2) == 516);
static_assert(offsetof(qelPrefRecordHead, auxiliary) == 1540);
static_assert(offsetof(qelPrefRecordHead, type) == 1544);
static_assert(offsetof(qelPrefRecordHead, persistence) == 1548);
static_assert(offsetof(qelPrefRecordHead, text3) == 1552);

struct qelPrefIntRecord {
  qelPrefRecordHead head;
  int32_t value;
  int32_t minimum;
  int32_t maximum;
};
static_assert(sizeof(qelPrefIntRecord) == 1692);

struct qelPrefTextRecord {
  qelPrefRecordHead head;
  char value[2048];
};
static_assert(sizeof(qelPrefTextRecord) == 3728);

inline constexpr int32_t QEL_PREF_TYPE_INT = 1;
inline constexpr int32_t QEL_PREF_TYPE_TEXT = 7;
inline constexpr int32_t QEL_PREF_PERSISTENT = 1;
inline constexpr int32_t QEL_PREF_MEMORY_ONLY = 6;
