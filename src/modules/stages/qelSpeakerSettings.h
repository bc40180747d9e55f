#pragma once

// The speaker record of a modelled cabinet. The Tweak pages and editors read and
// write only the speaker count; the first three words belong to the module.

#include <cstddef>
#include <cstdint>

struct qelSpeakerSettings {
  int32_t reserved[3];  // the module's own
  int32_t count;        // speakers in the cabinet: 1, 2 or 4
};
static_assert(sizeof(qelSpeakerSettings) == 16);
static_assert(offsetof(qelSpeakerSettings, count) == 12);
