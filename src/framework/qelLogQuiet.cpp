/*
 * Counts nested scopes per thread, so a record is left out only while its own thread is quiet.
 */
#include "framework/qelLogQuiet.h"

#include "framework/qelLog.h"

namespace {
thread_local int t_quiet = 0;
}  // namespace

qelLogQuiet::qelLogQuiet() { ++t_quiet; }

qelLogQuiet::~qelLogQuiet() { --t_quiet; }

bool qelLogQuiet::leavesOut(unsigned level) {
  return t_quiet > 0 && level != QEL_LOG_WARNING && level != QEL_LOG_ERROR && level != QEL_LOG_BUG;
}
