#include "framework/qelLog.h"

// Logging is off until a session log is opened.
void qelLog(const char*, int32_t, uint32_t, const char*, ...) {}

bool qelIsLogging() { return false; }
