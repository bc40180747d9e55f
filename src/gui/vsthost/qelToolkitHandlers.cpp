#include "gui/vsthost/qelToolkitHandlers.h"

#include "framework/qelLog.h"
#include "modules/vsthost/qelPluginCode.h"

#include <X11/Xlib.h>
// The handlers in place, read without replacing them: replacing one only to read it would
// leave the process without it for a moment.
#include <X11/Xlibint.h>

#include <mutex>
#include <string>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);

// Null is libX11's default, which ends the process: only a noted handler is put back.
struct Kept {
  ErrorHandler error = nullptr;
  IOErrorHandler io = nullptr;
  bool errorNoted = false;
  bool ioNoted = false;
};

std::mutex g_lock;
Kept g_toolkit;
int32_t g_openEditors = 0;

template <typename Handler>
const void* codeOf(Handler handler) {
  return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(handler));
}

void noteLocked() {
  const ErrorHandler error = _XErrorFunction;
  const IOErrorHandler io = _XIOErrorFunction;
  if (!qelPluginCode::contains(codeOf(error))) {
    g_toolkit.error = error;
    g_toolkit.errorNoted = true;
  }
  if (!qelPluginCode::contains(codeOf(io))) {
    g_toolkit.io = io;
    g_toolkit.ioNoted = true;
  }
}

void reclaimLocked(const char* after) {
  if (g_openEditors > 0) return;
  std::string file;
  if (g_toolkit.errorNoted && qelPluginCode::contains(codeOf(_XErrorFunction), &file)) {
    XSetErrorHandler(g_toolkit.error);
    QEL_LOG(QEL_LOG_WARNING, "After %s the X error handler lay in %s, plug-in code: the toolkit's is put back", after,
            file.c_str());
  }
  if (g_toolkit.ioNoted && qelPluginCode::contains(codeOf(_XIOErrorFunction), &file)) {
    XSetIOErrorHandler(g_toolkit.io);
    QEL_LOG(QEL_LOG_WARNING, "After %s the X I/O error handler lay in %s, plug-in code: the toolkit's is put back",
            after, file.c_str());
  }
}

}  // namespace

void qelToolkitHandlers::note() {
  std::lock_guard<std::mutex> guard(g_lock);
  noteLocked();
}

void qelToolkitHandlers::editorOpening() {
  std::lock_guard<std::mutex> guard(g_lock);
  noteLocked();
  ++g_openEditors;
}

void qelToolkitHandlers::editorClosed() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_openEditors > 0) --g_openEditors;
  reclaimLocked("a plug-in editor closed");
}

void qelToolkitHandlers::pluginClosed() {
  std::lock_guard<std::mutex> guard(g_lock);
  reclaimLocked("a plug-in closed");
}

int32_t qelToolkitHandlers::openEditors() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_openEditors;
}
