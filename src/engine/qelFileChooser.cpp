#include "engine/qelFileChooser.h"

#include <atomic>

namespace {
std::atomic<qelFileChooser*> g_chooser{nullptr};
}  // namespace

void qelInstallFileChooser(qelFileChooser* chooser) { g_chooser = chooser; }
qelFileChooser* qelGetFileChooser() { return g_chooser.load(); }
