#pragma once

// One field of a tube record that a model sets after the tube type's defaults, as data:
// {byte offset in qelTubeStageParams, value}. Integer fields (the circuit word, the
// switches) are marked so they are written as integers.

#include "dsp/tube/qelTubeStageParams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct qelTubeOverride {
  int32_t offset;
  float value;
  bool integer = false;
};

// Applies rows in order to a record of size bytes; rows whose offset does not fit are
// skipped. The same rows serve a whole model record (offsets from its start).
template <size_t N>
void qelApplyRecordOverrides(void* record, size_t size, const qelTubeOverride (&rows)[N]) {
  for (const qelTubeOverride& row : rows) {
    if (row.offset < 0 || static_cast<size_t>(row.offset) + 4 > size) continue;
    auto* at = static_cast<unsigned char*>(record) + row.offset;
    if (row.integer) {
      const int32_t v = static_cast<int32_t>(row.value);
      std::memcpy(at, &v, 4);
    } else {
      std::memcpy(at, &row.value, 4);
    }
  }
}

template <size_t N>
void qelApplyTubeOverrides(qelTubeStageParams& record, const qelTubeOverride (&rows)[N]) {
  qelApplyRecordOverrides(&record, sizeof record, rows);
}
