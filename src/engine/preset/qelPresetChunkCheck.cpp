/*
 * Judges a preset chunk by walking it with qelPresetChunkReader and asking afterwards what was
 * damaged. A chunk without damage that had assignments left out also gets a rewritten copy, which
 * withAssignments makes from the map entries the reader gives.
 */
#include "engine/preset/qelPresetChunkCheck.h"

#include <cstring>

namespace {

// The chunk with only the assignments loading places: its header counts them, and the
// module records follow as they were stored.
std::vector<uint8_t> withAssignments(const uint8_t* data, int64_t size, const qelPresetChunkHeader& header,
                                     const std::vector<qelParamMapEntry>& assignments) {
  constexpr int64_t kHeaderBytes = static_cast<int64_t>(sizeof(qelPresetChunkHeader));
  // The stored count finds where the module records begin, while the new count goes into the
  // header: with 5 entries stored and 3 placed, copying starts after the fifth and the header says
  // 3.
  const int64_t records = kHeaderBytes + int64_t{header.mapEntryCount} * static_cast<int64_t>(sizeof(qelParamMapEntry));
  qelPresetChunkHeader counted = header;
  counted.mapEntryCount = static_cast<int32_t>(assignments.size());
  std::vector<uint8_t> out(sizeof counted + assignments.size() * sizeof(qelParamMapEntry));
  std::memcpy(out.data(), &counted, sizeof counted);
  if (!assignments.empty())
    std::memcpy(out.data() + sizeof counted, assignments.data(), assignments.size() * sizeof(qelParamMapEntry));
  out.insert(out.end(), data + records, data + size);
  return out;
}

}  // namespace

qelPresetChunkCheck::Result qelPresetChunkCheck::check(const uint8_t* data, int64_t size, const Reader& reader) {
  qelPresetChunkReader walk(data, size, reader);
  switch (walk.opening()) {
    case qelPresetChunkReader::Opening::Read: break;
    case qelPresetChunkReader::Opening::NotAPreset: return {Verdict::Corrupt, walk.refusal()};
    case qelPresetChunkReader::Opening::Outdated: return {Verdict::Outdated, walk.refusal()};
  }
  const std::vector<qelParamMapEntry> assignments = walk.mapEntries();
  qelPresetChunkReader::Record record;
  // The records themselves are not used here; the loop runs until next gives no more, so that
  // damage() is asked only after the walk.
  while (walk.next(record)) {
  }
  if (!walk.damage().empty()) return {Verdict::Corrupt, walk.damage().front()};
  Result whole{Verdict::Whole, {}, walk.assignmentsLeftOut()};
  // kept stays empty when nothing was left out.
  if (whole.assignmentsLeftOut > 0) whole.kept = withAssignments(data, size, walk.header(), assignments);
  return whole;
}
