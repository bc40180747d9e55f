#include "framework/qelTweakPageCounter.h"

#include "framework/II_miscCoreAccess.h"

bool qelTweakPageCounter::hasPages(II_miscCoreAccess* module) {
  if (module == nullptr) return false;
  qelTweakPageCounter counter;
  module->addTweakPages(&counter);
  return counter.count() > 0;
}
