/*
 * Holds the process-wide chooser as an atomic pointer that it never deletes, and supplies the
 * default retry loop for prefix names.
 */
#include "engine/qelFileChooser.h"

#include <atomic>

namespace {
std::atomic<qelFileChooser*> g_chooser{nullptr};
}  // namespace

std::string qelFileChooser::choosePrefix(qelGenericGUI* parent, const std::string& extension,
                                         const std::string& caption, const NameCheck& mayUse) {
  for (;;) {
    const std::string path = choose(parent, Mode::Prefix, extension, caption);
    // The empty path of a cancelled choice ends the loop before mayUse is asked.
    if (path.empty() || !mayUse || mayUse(path)) return path;
  }
}

void qelInstallFileChooser(qelFileChooser* chooser) { g_chooser = chooser; }
qelFileChooser* qelGetFileChooser() { return g_chooser.load(); }
