// Surviving a plug-in that took the program down while it opened: the note the load
// leaves behind is found at the next start, and the plug-in is marked in the list. Where
// the note cannot be written, the chain's plug-ins are not opened at start at all.

#include "modules/vsthost/qelVSThost.h"

#include "framework/qelAppPaths.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "modules/vsthost/qelVSTOpeningNote.h"
#include "modules/vsthost/qelVSTPluginList.h"

#include <atomic>

namespace {

// OK button with the exclamation icon.
constexpr int32_t kWarningBox = 0x104;

std::atomic<bool> g_openingAtStart{false};
std::atomic<bool> g_toldHeldBack{false};

}  // namespace

void qelVSThost::setOpeningAtStart(bool starting) {
  // Once per start.
  if (starting) g_toldHeldBack.store(false);
  g_openingAtStart.store(starting);
}

bool qelVSThost::openingAtStart() { return g_openingAtStart.load(); }

void qelVSThost::tellHeldBackOnce(qelVSThost& host, const std::string& note, const std::string& failure) {
  if (g_toldHeldBack.exchange(true)) return;
  host.showMessage(kWarningBox,
                   "The VST plug-ins of the chain were not opened at start: the program could not write\n" + note +
                       "\n(" + failure +
                       ")\nwhich lets the next start survive a plug-in that crashes while it opens.\n\n"
                       "The chain keeps their settings.\nTo open one, choose it in the plug-in manager.");
}

bool qelVSThost::recoverInterruptedOpen() {
  QEL_SCOPE("qelVSThost::recoverInterruptedOpen");
  const std::optional<std::string> left = qelVSTOpeningNote::leftBehind();
  if (!left) return false;
  qelVSTOpeningNote::remove();
  const std::string& path = *left;
  if (path.empty()) return false;
  QEL_LOG(QEL_LOG_ERROR, "The last run ended while it opened the VST plug-in %s", path.c_str());
  qelVSTPluginList list(qelDataDir());
  list.readPluginList(nullptr);
  std::string name;
  if (list.markOpenCrashed(path, name)) list.writePluginList();
  if (name.empty()) name = baseName(path);
  qelMessage(kWarningBox,
             "The VST plug-in %s crashed or stopped responding while it opened, the last time the program ran.\n\n"
             "It is now marked as unusable in the plug-in list, and the chain opens without it; the chain keeps "
             "its settings.\nTo try it again, choose it in the plug-in manager.",
             name.c_str());
  return true;
}

void qelVSThost::forgiveOpenCrash(const std::string& path) {
  const std::string dir = qelDataDir();
  if (dir.empty()) return;
  qelVSTPluginList list(dir);
  list.readPluginList(nullptr);
  if (list.clearOpenCrashed(path)) {
    QEL_LOG(QEL_LOG_STATUS, "%s opened; it is usable again", path.c_str());
    list.writePluginList();
  }
}
