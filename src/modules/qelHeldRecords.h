#pragma once

// A stage's own record inside a model's record (a filter record the Tweak filter editor sets,
// a tube record the tube editor sets) described once, beside the model's rows: its kind and
// where it lies, as a row describes a field. The traits name the description
// (kHeldRecords, qelcModelFrame.h) and the rows' prepared set holds each record in the frame's
// view with the rows (qelPreparedParams.h), so a damaged or hand-made record sounds as its
// editor's ends whichever stage reads it, and the stored record keeps what it holds:
//
// - a filter record: its frequency, gain, Q and level held to the Tweak filter editor's
//   ranges (qelHeldControl.h), a level's silence value kept, the type word the filter's own;
// - a filter's level alone, for a filter whose other fields are knobs its rows hold;
// - a tube record, by the tube record's hold (qelTubeRecordHold.h).
//
// Offsets count from the start of the model's whole record (its State), not from the place
// its rows count from, so one description serves a model whatever record its rows address.

#include <cstddef>
#include <cstdint>
#include <span>

enum class qelHeldRecordKind : int32_t {
  kFilter,       // a qelFilterSettings
  kFilterLevel,  // a qelFilterSettings whose level alone is held here
  kTube,         // a qelTubeStageParams
};

struct qelHeldRecord {
  qelHeldRecordKind kind;
  int32_t offset;      // of the first record, in the model's record
  int32_t count = 1;   // records of a run (an array of them)
  int32_t stride = 0;  // bytes from one record of the run to the next

  // The offset of the k-th record of the run.
  constexpr int32_t at(int32_t k) const { return offset + k * stride; }
};

// count records of kind, the first at offset, each stride bytes after the one before.
constexpr qelHeldRecord qelHeldRecordsAt(qelHeldRecordKind kind, size_t offset, int32_t count = 1, size_t stride = 0) {
  return {kind, static_cast<int32_t>(offset), count, static_cast<int32_t>(stride)};
}
constexpr qelHeldRecord qelFilterRecordAt(size_t offset, int32_t count = 1, size_t stride = 0) {
  return qelHeldRecordsAt(qelHeldRecordKind::kFilter, offset, count, stride);
}
constexpr qelHeldRecord qelFilterLevelAt(size_t offset, int32_t count = 1, size_t stride = 0) {
  return qelHeldRecordsAt(qelHeldRecordKind::kFilterLevel, offset, count, stride);
}
constexpr qelHeldRecord qelTubeRecordAt(size_t offset, int32_t count = 1, size_t stride = 0) {
  return qelHeldRecordsAt(qelHeldRecordKind::kTube, offset, count, stride);
}

// The size of a record of kind.
size_t qelHeldRecordSize(qelHeldRecordKind kind);
