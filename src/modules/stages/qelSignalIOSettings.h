#pragma once

// The input and output shaping record of the maker models (stored inside their
// parameter blocks): the nominal input level and three switchable filter slots on
// each side.

#include "dsp/filter/qelFilterSettings.h"
#include "modules/qelHeldRecords.h"

#include <cstddef>
#include <cstdint>

struct qelSignalIOSettings {
  float inputLevel;                          // volts a full-scale sample stands for
  qelFilterSettingsSlot inputSection[3];
  qelFilterSettingsSlot outputSection[3];
  int32_t inputOn[3];                        // switch words
  int32_t outputOn[3];
};
static_assert(sizeof(qelSignalIOSettings) == 244);
static_assert(offsetof(qelSignalIOSettings, inputSection) == 4);
static_assert(offsetof(qelSignalIOSettings, outputSection) == 112);
static_assert(offsetof(qelSignalIOSettings, inputOn) == 220);
static_assert(offsetof(qelSignalIOSettings, outputOn) == 232);

// The six filter records of a signal record at offset at in a model's record, as its
// description names them (qelHeldRecords.h): the input sections, then the output sections
// right after them.
static_assert(offsetof(qelSignalIOSettings, outputSection) ==
              offsetof(qelSignalIOSettings, inputSection) + 3 * sizeof(qelFilterSettingsSlot));
constexpr qelHeldRecord qelSignalIOFilterRecordsAt(size_t at) {
  return qelFilterRecordAt(at + offsetof(qelSignalIOSettings, inputSection) + offsetof(qelFilterSettingsSlot, settings),
                           6, sizeof(qelFilterSettingsSlot));
}
