/*
 * Resets a module's record between unprepare and prepare, under one scoped engine lock.
 */
#include "framework/qelModuleReset.h"

#include "framework/II_miscCoreAccess.h"
#include "framework/II_miscEngineServices.h"

void qelResetModule(II_miscCoreAccess& module) {
  qelEngineLockGuard lock(module);
  module.unprepare();
  module.resetPreset();
  module.prepare();
}
