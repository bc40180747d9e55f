/*
 * Addresses rows by their position in the engine's map and walks the map again for each lookup,
 * under the engine's lock. Selecting a row starts a wait, the first message ends it and leaves its
 * bytes in atomics, and a queued apply turns row and bytes into a setMidiMapping call. Clearing a
 * row takes the same last step with -1 for both bytes.
 */
#include "gui/framework/midimap/qelMidiMapModel.h"

#include "engine/II_miscNativeAccess.h"

#include <cstdio>
#include <mutex>

// Whole status values are compared, so one with channel bits falls to the default: 0x91 with 60
// reads "Status=145 (ByteA=60)".
std::string qelMidiMapModel::describeMapping(int32_t status, int32_t dataByte) {
  char text[64];
  switch (status) {
    case 0x90: std::snprintf(text, sizeof text, "Note On (%d)", dataByte); break;
    case 0xB0: std::snprintf(text, sizeof text, "CC (%d)", dataByte); break;
    case 0xC0: std::snprintf(text, sizeof text, "Program Change (%d)", dataByte); break;
    case 0xE0: std::snprintf(text, sizeof text, "Pitch Bend (%d)", dataByte); break;
    case -1: return std::string();
    default: std::snprintf(text, sizeof text, "Status=%d (ByteA=%d)", status, dataByte); break;
  }
  return text;
}

void qelMidiMapModel::setSource(II_miscNativeAccess* engine, int32_t moduleFilter, int32_t parameterFilter) {
  m_pEngine = engine;
  m_iModuleFilter = moduleFilter;
  m_iParameterFilter = parameterFilter;
  m_iRow = -1;
  stopLearning();
}

std::vector<qelMidiMapModel::Row> qelMidiMapModel::rows() const {
  std::vector<Row> out;
  if (!m_pEngine || isSingleParameter()) return out;
  // Held for the whole walk, so the iterator stays valid while the engine is asked about each
  // entry.
  std::lock_guard<std::recursive_mutex> lock(*m_pEngine->getLock());
  qelParamMap* map = m_pEngine->getMidiMap();
  if (!map) return out;
  for (auto it = map->begin(); it != map->end(); ++it) {
    Row r;
    r.index = std::to_string(m_pEngine->getMidiMapModuleIndex(map, it));
    r.module = m_pEngine->getMidiMapModuleName(map, it);
    r.parameter = m_pEngine->getMidiMapParameterName(map, it);
    r.mapping = describeEntry(map, it);
    out.push_back(r);
  }
  return out;
}

std::string qelMidiMapModel::describeEntry(qelParamMap* map, qelParamMap::iterator entry) const {
  int32_t status = -1, data = -1;
  m_pEngine->getMidiMapEvent(map, entry, &status, &data);
  return describeMapping(status, data);
}

// With three entries, row 2 gives the last one and row 3 gives end(). A negative row needs its own
// test, as the loop would not run and would return begin().
qelParamMap::iterator qelMidiMapModel::entryAt(qelParamMap& map, int32_t row) {
  if (row < 0) return map.end();
  auto it = map.begin();
  for (int32_t i = 0; i < row && it != map.end(); ++i) ++it;
  return it;
}

std::string qelMidiMapModel::mappingOf(int32_t row) const {
  if (!m_pEngine) return std::string();
  std::lock_guard<std::recursive_mutex> lock(*m_pEngine->getLock());
  qelParamMap* map = m_pEngine->getMidiMap();
  if (!map) return std::string();
  const auto it = entryAt(*map, row);
  return it == map->end() ? std::string() : describeEntry(map, it);
}

void qelMidiMapModel::selectRow(int32_t row) {
  // Set before the flag, so a message taken at once on another thread belongs to this row.
  m_iRow = row;
  m_bWaiting = true;
  showLearningState();
}

void qelMidiMapModel::stopLearning() {
  m_bWaiting = false;
  // In list mode an apply that comes after this finds end() for row -1 and stores nothing.
  m_iRow = -1;
  showLearningState();
}

bool qelMidiMapModel::learnMidiMessage(int32_t status, int32_t data1, int32_t) {
  // Only one message is taken per wait: the exchange keeps a second one out until applied.
  if (!m_bWaiting.exchange(false)) return false;
  m_iLearnedStatus = status & 0xFF;
  m_iLearnedData = data1 & 0xFF;
  queueApply();
  return true;
}

int32_t qelMidiMapModel::applyLearned() {
  if (!m_pEngine) return -1;
  int32_t module = m_iModuleFilter;
  int32_t parameter = m_iParameterFilter;
  int32_t row = 0;
  std::lock_guard<std::recursive_mutex> lock(*m_pEngine->getLock());
  if (!isSingleParameter()) {
    qelParamMap* map = m_pEngine->getMidiMap();
    if (!map) return -1;
    const auto it = entryAt(*map, m_iRow);
    if (it == map->end()) return -1;
    module = it->iModule;
    parameter = it->iCode;
    row = m_iRow;
  }
  // A control without a parameter behind it has nothing to map.
  if (parameter < 0) return -1;
  m_pEngine->setMidiMapping(module, parameter, m_iLearnedStatus, m_iLearnedData);
  return row;
}

// A learnt byte lies in 0 to 255, so -1 cannot be mistaken for one.
int32_t qelMidiMapModel::clearRow() {
  m_iLearnedStatus = -1;
  m_iLearnedData = -1;
  return applyLearned();
}
