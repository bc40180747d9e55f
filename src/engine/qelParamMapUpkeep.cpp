/*
 * Edits one shared qelParamMap in place so that its chain indexes keep matching the chain after an
 * insert, delete or move. New entries come from asking the answerer about one code after another.
 * Map and answerer are held by reference and have to outlive this object.
 */
#include "engine/qelParamMapUpkeep.h"

#include "framework/qelLog.h"

void qelParamMapUpkeep::makeParameterMappable(int32_t module, int32_t code, int32_t kind, int32_t number) {
  for (auto& e : m_map) {
    if (e.iModule == module && e.iCode == code) {
      e.iMidiKind = kind;
      e.iMidiNumber = number;
      QEL_LOG(QEL_LOG_VERBOSE, "Updating mappable parameter. Module %d, Param %d.", module, code);
      return;
    }
  }
  m_map.push_back({module, code, kind, number});
  QEL_LOG(QEL_LOG_VERBOSE, "Making parameter mappable. Module %d, Param %d.", module, code);
}

void qelParamMapUpkeep::makeModuleMappable(int32_t module) {
  const int32_t n = m_answerer.chainLength();
  for (int32_t i = 0; i < n; ++i) {
    if (module != -1 && i != module) continue;
    for (int32_t code = 0; code < kScannedCodes; ++code) {
      // An entry already there loses its MIDI assignment, because -1, -1 is written over it.
      if (m_answerer.isAnswered(i, code)) makeParameterMappable(i, code, -1, -1);
    }
  }
}

void qelParamMapUpkeep::mapInsertedModule(int32_t position) {
  for (auto& e : m_map) {
    // Shifting comes first: an insert at 1 turns 1 and 2 into 2 and 3, leaving 1 free for the new
    // module.
    if (e.iModule >= position) ++e.iModule;
  }
  makeModuleMappable(position);
}

void qelParamMapUpkeep::clearParamMap(int32_t module) {
  if (module == -1) {
    m_map.clear();
    return;
  }
  for (auto it = m_map.begin(); it != m_map.end();) {
    if (it->iModule == module) {
      it = m_map.erase(it);
      continue;
    }
    if (it->iModule > module) --it->iModule;
    ++it;
  }
}

bool qelParamMapUpkeep::hasEntry(int32_t module, int32_t code) const {
  for (const auto& e : m_map) {
    if (e.iModule == module && e.iCode == code) return true;
  }
  return false;
}

void qelParamMapUpkeep::verifyParamMap() {
  // Stale entries (older presets, modules that failed to load) are reported and kept.
  for (const auto& e : m_map) {
    if (!m_answerer.isAnswered(e.iModule, e.iCode)) {
      QEL_LOG(QEL_LOG_WARNING, "Mapping %d in module %d is no longer mappable. Old preset?", e.iCode, e.iModule);
    }
  }
  const int32_t n = m_answerer.chainLength();
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t code = 0; code < kScannedCodes; ++code) {
      // hasEntry protects existing MIDI assignments from being reset to -1.
      if (m_answerer.isAnswered(i, code) && !hasEntry(i, code)) makeParameterMappable(i, code, -1, -1);
    }
  }
}

void qelParamMapUpkeep::remapMovedModule(int32_t from, int32_t to) {
  for (auto& e : m_map) {
    // Marked entries stay out of the shift. For a move from 1 to 3, the entries of 2 and 3 become
    // 1 and 2, then the marked ones become 3.
    if (e.iModule == from) e.iModule = kMoveMark;
  }
  for (auto& e : m_map) {
    if (from > to && e.iModule >= to && e.iModule < from) ++e.iModule;
    if (from < to && e.iModule > from && e.iModule <= to) --e.iModule;
  }
  for (auto& e : m_map) {
    if (e.iModule == kMoveMark) e.iModule = to;
  }
}
