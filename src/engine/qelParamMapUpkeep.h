#pragma once

// Keeps the parameter map in step with the chain: entries name modules by chain
// index, so every insert, delete and move brings the map along.

#include "engine/qelParamAnswerer.h"
#include "engine/qelParamMapEntry.h"

class qelParamMapUpkeep {
 public:
  // The scans look at these codes only, although the stock table is larger.
  static constexpr int32_t kScannedCodes = 300;
  // Temporary mark of the moved module's entries while the others shift.
  static constexpr int32_t kMoveMark = -10;

  qelParamMapUpkeep(qelParamMap& map, const qelParamAnswerer& answerer) : m_map(map), m_answerer(answerer) {}

  // Updates the MIDI fields of the first (module, code) entry, or appends a new one.
  void makeParameterMappable(int32_t module, int32_t code, int32_t kind, int32_t number);
  // Every answered code of the module at `module` (every chain module for -1).
  void makeModuleMappable(int32_t module);
  // A module has just been placed at `position`.
  void mapInsertedModule(int32_t position);
  // Removes the entries of `module` and renumbers the later ones; -1 empties the map.
  void clearParamMap(int32_t module);
  // Warns about unanswered entries and appends every answered pair still missing.
  void verifyParamMap();
  // The module at `from` now stands at `to`.
  void remapMovedModule(int32_t from, int32_t to);

 private:
  bool hasEntry(int32_t module, int32_t code) const;

  qelParamMap& m_map;
  const qelParamAnswerer& m_answerer;
};
