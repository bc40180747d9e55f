#pragma once

// Writes an entry record when a scope starts and an exit record when it ends, and keeps
// the thread's nesting depth (also while logging is off).

#include <cstdint>

class qelScopeLogger {
 public:
  qelScopeLogger(const char* file, int32_t line, const char* name);
  ~qelScopeLogger();
  qelScopeLogger(const qelScopeLogger&) = delete;
  qelScopeLogger& operator=(const qelScopeLogger&) = delete;

 private:
  const char* name;  // scope name, may be null
  const char* file;  // source path as the build gives it
  int32_t line;      // line of the constructor call
  int32_t slot;      // owning thread's table index, -1 none
};

#define QEL_SCOPE_CAT2(a, b) a##b
#define QEL_SCOPE_CAT(a, b) QEL_SCOPE_CAT2(a, b)
// Traces the enclosing scope under the given name.
#define QEL_SCOPE(name) qelScopeLogger QEL_SCOPE_CAT(qelScope_, __LINE__)(__FILE__, __LINE__, (name))
