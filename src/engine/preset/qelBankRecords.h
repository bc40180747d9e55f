#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bank files "<data>/banks/<id>.bank": a header, then program records back to
// back up to the end of the file. Little-endian; names are 512-byte UTF-32BE fields.
struct qelBankHeader {
  int32_t version;     // always 2
  int32_t bankId;      // id given at creation or import; readers use the file name
  char name[512];
  char reserved[512];  // kept as read on every rewrite
};
static_assert(sizeof(qelBankHeader) == 1032);
static_assert(offsetof(qelBankHeader, name) == 8);
static_assert(offsetof(qelBankHeader, reserved) == 520);

struct qelProgramRecordHead {
  int32_t programIndex;  // the program's slot, 0..127
  char name[512];
  int32_t dataSize;      // bytes of preset chunk that follow
};
static_assert(sizeof(qelProgramRecordHead) == 520);
static_assert(offsetof(qelProgramRecordHead, dataSize) == 516);

// An exported program file: like a record head with a format version in place of the index.
struct qelProgramFileHead {
  int32_t version;  // always 1
  char name[512];
  int32_t dataSize;
};
static_assert(sizeof(qelProgramFileHead) == 520);

struct qelProgramRecord {
  qelProgramRecordHead head;
  std::vector<uint8_t> data;
};

// The characters a bank's or a program's name field keeps (its last code unit stays zero).
inline constexpr int32_t QEL_NAME_FIELD_CHARS = static_cast<int32_t>(sizeof(qelBankHeader::name) - 4) / 4;
static_assert(sizeof(qelProgramRecordHead::name) == sizeof(qelBankHeader::name));
static_assert(QEL_NAME_FIELD_CHARS == 127);

inline constexpr int32_t QEL_BANK_VERSION = 2;
inline constexpr int32_t QEL_PROGRAM_FILE_VERSION = 1;
inline constexpr int32_t QEL_BANK_COUNT = 256;
inline constexpr int32_t QEL_PROGRAMS_PER_BANK = 128;
// Largest bank file imported: room for several programs of the largest chunk read
// (QEL_MAX_PRESET_CHUNK_BYTES) or all 128 of a few megabytes each.
inline constexpr int64_t QEL_MAX_BANK_FILE_BYTES = int64_t{256} << 20;
