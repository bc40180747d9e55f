#pragma once

// The stored records of the two tuners. Both begin with the reference pitch and the
// silence switch; the six-string tuner adds the note index of each string. Packed: the
// stored sizes (44 and 68 bytes) leave the double without its natural tail padding.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct qelTunerState {
  double dReferenceA;  // Hz, the pitch of "A 4" (kTunerReference)
  int32_t iSilence;    // switch word: output muted (kTunerSilence)
  uint8_t reserved[32];
};

struct qelMultiTunerState {
  double dReferenceA;      // Hz (kTunerReference)
  int32_t iSilence;        // switch word (kTunerSilence)
  int32_t iStringNote[6];  // note index of strings 1 to 6, lowest first (kStringNote)
  uint8_t reserved[32];
};
#pragma pack(pop)

static_assert(sizeof(qelTunerState) == 44);
static_assert(offsetof(qelTunerState, iSilence) == 8);
static_assert(offsetof(qelTunerState, reserved) == 12);
static_assert(sizeof(qelMultiTunerState) == 68);
static_assert(offsetof(qelMultiTunerState, iSilence) == 8);
static_assert(offsetof(qelMultiTunerState, iStringNote) == 12);
static_assert(offsetof(qelMultiTunerState, reserved) == 36);
