#pragma once

// A measurement's skip bracket as a scope: the engine outputs silence while it is open.
// It is opened before the engine lock is taken and closed after the lock is released, so
// guards made in that order unwind in the right order on every path. A module that is not
// prepared is prepared inside the bracket, since its processing assumes it.

#include "framework/II_miscCoreAccess.h"

class qelSkipBracket {
 public:
  explicit qelSkipBracket(II_miscCoreAccess& core) : m_core(core) {
    m_core.beginSkipProcessing();
    if (!m_core.isPrepared()) m_core.prepare();
  }
  ~qelSkipBracket() { m_core.endSkipProcessing(); }
  qelSkipBracket(const qelSkipBracket&) = delete;
  qelSkipBracket& operator=(const qelSkipBracket&) = delete;

 private:
  II_miscCoreAccess& m_core;
};
