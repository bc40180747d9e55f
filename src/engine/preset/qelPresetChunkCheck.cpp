#include "engine/preset/qelPresetChunkCheck.h"

qelPresetChunkCheck::Result qelPresetChunkCheck::check(const uint8_t* data, int64_t size, const Reader& reader) {
  qelPresetChunkReader walk(data, size, reader);
  switch (walk.opening()) {
    case qelPresetChunkReader::Opening::Read: break;
    case qelPresetChunkReader::Opening::NotAPreset: return {Verdict::Corrupt, walk.refusal()};
    case qelPresetChunkReader::Opening::Outdated: return {Verdict::Outdated, walk.refusal()};
  }
  walk.mapEntries();
  qelPresetChunkReader::Record record;
  while (walk.next(record)) {
  }
  if (!walk.damage().empty()) return {Verdict::Corrupt, walk.damage().front()};
  return {Verdict::Whole, {}, walk.assignmentsLeftOut()};
}
