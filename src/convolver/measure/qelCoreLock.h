#pragma once

// The engine lock of a module as a scope; taken inside an open skip bracket.

#include "framework/II_miscCoreAccess.h"

class qelCoreLock {
 public:
  explicit qelCoreLock(II_miscCoreAccess& core) : m_core(core) { m_core.lockEngine(); }
  ~qelCoreLock() { m_core.unlockEngine(); }
  qelCoreLock(const qelCoreLock&) = delete;
  qelCoreLock& operator=(const qelCoreLock&) = delete;

 private:
  II_miscCoreAccess& m_core;
};
