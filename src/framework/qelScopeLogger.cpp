/*
 * Brackets a scope with two records at the same raised depth: the constructor raises it before
 * logging, the destructor lowers it after.
 */
#include "framework/qelScopeLogger.h"

#include "framework/qelLog.h"

qelScopeLogger::qelScopeLogger(const char* file_, int32_t line_, const char* name_)
    : name(name_), file(file_), line(line_), slot(-1) {
  qelLogInitThreads();
  slot = qelLogThreadSlot();
  qelLogAddDepth(slot, +1);
  qelLogScope(file, line, name, true);
}

qelScopeLogger::~qelScopeLogger() {
  qelLogScope(file, line, name, false);
  qelLogAddDepth(slot, -1);
}
