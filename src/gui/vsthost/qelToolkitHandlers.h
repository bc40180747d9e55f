#pragma once

// The toolkit's process-wide X handlers (the X error handler and the X I/O error
// handler), kept from plug-ins. A plug-in's editor may put a handler of its own in place
// and not put the old one back (some swap them from two threads without a lock), which
// leaves every X error of the process to code of a plug-in whose editor has closed, or
// which has closed altogether. The handlers in place are noted as the toolkit's at start
// and before each plug-in editor opens (unless plug-in code holds them then); once no
// plug-in editor is open, after an editor closes and after a plug-in closes, a handler that
// lies in plug-in code (qelPluginCode) is replaced by the toolkit's. GUI thread only.

#include <cstdint>

class qelToolkitHandlers {
 public:
  // Notes the handlers in place as the toolkit's, each where it lies outside plug-in code.
  static void note();
  // Before a plug-in's own editor opens, and after it has closed.
  static void editorOpening();
  static void editorClosed();
  // After a plug-in has closed (what the host runs through its hook).
  static void pluginClosed();
  static int32_t openEditors();
};
