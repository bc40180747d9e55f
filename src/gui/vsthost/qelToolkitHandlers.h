#pragma once

// The toolkit's process-wide X handlers (the X error handler and the X I/O error
// handler), kept from plug-ins. A plug-in's editor may put a handler of its own in place
// and not put the old one back (some swap them from two threads without a lock), which
// leaves every X error of the process to code of a plug-in whose editor has closed, or
// which has closed altogether; and a library that swaps in a do-nothing handler of its own
// while it works, from a plug-in's thread and the GUI thread at once, can leave that one in
// place. The toolkit's handlers are noted once, at start, where the toolkit has set them;
// once no plug-in editor is open, after an editor closes and after a plug-in closes, any
// other handler in place is replaced by the toolkit's. GUI thread only.

#include <cstdint>

class qelToolkitHandlers {
 public:
  // Notes the handlers in place as the toolkit's, each where it lies outside plug-in code:
  // once, at start, after the toolkit has set them.
  static void note();
  // Before a plug-in's own editor opens, and after it has closed.
  static void editorOpening();
  static void editorClosed();
  // After a plug-in has closed (what the host runs through its hook).
  static void pluginClosed();
  static int32_t openEditors();
};
