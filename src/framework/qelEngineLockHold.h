#pragma once

// Holds a module's engine lock for one short scope: an editor wraps each live apply
// (filter setters, stage settings, level arrays) in one, so the audio thread never sees
// a record or a processing object half written. A null module holds nothing.

#include "framework/II_miscCoreAccess.h"

class qelEngineLockHold {
 public:
  explicit qelEngineLockHold(II_miscCoreAccess* module) : m_pModule(module) {
    if (m_pModule != nullptr) m_pModule->lockEngine();
  }
  ~qelEngineLockHold() {
    if (m_pModule != nullptr) m_pModule->unlockEngine();
  }
  qelEngineLockHold(const qelEngineLockHold&) = delete;
  qelEngineLockHold& operator=(const qelEngineLockHold&) = delete;

 private:
  II_miscCoreAccess* m_pModule;  // not owned
};
