#include "framework/qelScopeLogger.h"

#include "framework/qelLog.h"

qelScopeLogger::qelScopeLogger(const char* file_, int32_t line_, const char* name_)
    : name(name_), file(file_), line(line_), slot(-1) {
  qelLogInitThreads();
  slot = qelLogThreadSlot();
  qelLogAddDepth(slot, +1);
  if (name)
    qelLog(file, line, QEL_LOG_VERBOSE, "-> Entering scope \"%s\"", name);
  else
    qelLog(file, line, QEL_LOG_VERBOSE, "-> Entering scope");
}

qelScopeLogger::~qelScopeLogger() {
  if (name)
    qelLog(file, line, QEL_LOG_VERBOSE, "<- Leaving scope \"%s\"", name);
  else
    qelLog(file, line, QEL_LOG_VERBOSE, "<- Leaving scope");
  qelLogAddDepth(slot, -1);
}
