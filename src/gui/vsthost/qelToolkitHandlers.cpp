#include "gui/vsthost/qelToolkitHandlers.h"

#include "framework/qelLog.h"
#include "modules/vsthost/qelPluginCode.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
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

// Where a handler lies, as the log names it: plug-in code by its file, any other library
// (one that swapped in a do-nothing handler of its own and raced to put the old one back)
// by its file too.
std::string placeOf(const void* code) {
  std::string file;
  if (qelPluginCode::contains(code, &file)) return file + ", plug-in code";
  Dl_info info;
  if (dladdr(code, &info) != 0 && info.dli_fname != nullptr) return info.dli_fname;
  return "unknown code";
}

template <typename Handler>
void putBack(Handler inPlace, Handler toolkits, Handler (*set)(Handler), const char* which, const char* after) {
  if (inPlace == toolkits) return;
  set(toolkits);
  QEL_LOG(QEL_LOG_WARNING, "After %s the %s lay in %s: the toolkit's is put back", after, which,
          placeOf(codeOf(inPlace)).c_str());
}

void reclaimLocked(const char* after) {
  if (g_openEditors > 0) return;
  if (g_toolkit.errorNoted) putBack(_XErrorFunction, g_toolkit.error, XSetErrorHandler, "X error handler", after);
  if (g_toolkit.ioNoted) putBack(_XIOErrorFunction, g_toolkit.io, XSetIOErrorHandler, "X I/O error handler", after);
}

}  // namespace

void qelToolkitHandlers::note() {
  std::lock_guard<std::mutex> guard(g_lock);
  noteLocked();
}

void qelToolkitHandlers::editorOpening() {
  // What is in place now may be a library's or a plug-in's: the toolkit's stay as noted.
  std::lock_guard<std::mutex> guard(g_lock);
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
