// The maker's library the editor-handler test plug-in opens at its entry: its editor puts
// X error handlers of its own in place and never puts the old ones back. They work on the
// plug-in's state, which is gone once the plug-in has closed: a handler that runs after
// that ends the process, as a plug-in's handler that reads what it freed would.

#include "qelTestPluginLog.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#define QEL_TP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool g_open = false;
int32_t g_errors = 0;

int coreError(Display*, XErrorEvent*) {
  if (!g_open) {
    std::fputs("handler_core: X error handler of a closed plug-in called\n", stderr);
    std::abort();
  }
  ++g_errors;
  return 0;
}

int coreIOError(Display*) {
  std::fputs("handler_core: X I/O error handler called\n", stderr);
  std::abort();
}

}  // namespace

QEL_TP_EXPORT void qelTestCoreOpen() { g_open = true; }
QEL_TP_EXPORT void qelTestCoreClose() { g_open = false; }
QEL_TP_EXPORT void qelTestCoreTakeHandlers() {
  XSetErrorHandler(coreError);
  XSetIOErrorHandler(coreIOError);
}
QEL_TP_EXPORT int32_t qelTestCoreErrors() { return g_errors; }
