// Loading a plug-in by the unique id a preset names, through the stored plug-in list,
// and choosing one through the plug-in manager.

#include "modules/vsthost/qelVSThost.h"

#include "framework/qelAppPaths.h"
#include "framework/qelFile.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "framework/qelScopeLogger.h"
#include "modules/vsthost/qelVSTPluginList.h"

#include <sys/stat.h>

#include <mutex>

namespace {

std::mutex g_managerLock;
qelVSThost::ManagerRunner g_manager;

qelVSThost::ManagerRunner managerRunner() {
  std::lock_guard<std::mutex> guard(g_managerLock);
  return g_manager;
}

}  // namespace

void qelVSThost::setManagerRunner(ManagerRunner runner) {
  std::lock_guard<std::mutex> guard(g_managerLock);
  g_manager = std::move(runner);
}

bool qelVSThost::hasManagerRunner() { return static_cast<bool>(managerRunner()); }

void qelVSThost::showMessage(int32_t style, const std::string& text) {
  if (m_messageSink) {
    m_messageSink(style, text);
    return;
  }
  qelMessage(style, "%s", text.c_str());
}

bool qelVSThost::loadPlugin(uint32_t uniqueID, const std::string& name, qelWindowHandle parent) {
  QEL_SCOPE("qelVSThost::loadPlugin by id");
  releaseInterruptedOpen();
  if (uniqueID == 0) {
    QEL_LOG(QEL_LOG_VERBOSE, "iID == 0");
    return false;
  }
  // A record without a name still says which plug-in it means.
  const std::string shown = !name.empty() ? name : "with the unique id " + std::to_string(uniqueID);
  qelVSTPluginList list(qelDataDir());
  const qelVSTPluginList::MessageSink sink = [this](int32_t style, const std::string& text) {
    showMessage(style, text);
  };
  list.readPluginList(parent != nullptr ? &sink : nullptr);
  if (list.m_aPlugins.empty()) {
    tellUnlistedOnce(uniqueID, list.tooLarge() ? list.tooLargeText(shown)
                                               : "The VST plug-in " + shown +
                                                     " could not be found on this system.\nPlease use the scan "
                                                     "function to find the plug-in.");
    const ManagerRunner manager = managerRunner();
    if (parent == nullptr || !manager) {
      QEL_LOG(QEL_LOG_WARNING, "No GUI opened, so the scan functionality will not be called. Sorry...");
      return false;
    }
    manager(parent, m_pbAutoScanVSTs);
    list.readPluginList(nullptr);
  }
  // Only the id decides; a marker id (a file that crashed or is no plug-in) never loads.
  const std::string path = list.getPathByID(uniqueID);
  if (qelVSTPluginList::isMarkerID(uniqueID))
    QEL_LOG(QEL_LOG_WARNING, "Unique id %u marks a failed probe; nothing is loaded", uniqueID);
  VSTpluginEntry entry;
  if (!path.empty() && list.findPluginByID(uniqueID, entry) && entry.bOpenCrashed) {
    // The user was told at the start that found it; the manager still offers it.
    QEL_LOG(QEL_LOG_WARNING, "%s took the program down while it opened; not loaded until it is chosen again",
            path.c_str());
    holdInterruptedOpen(path);
    unloadPlugin();
    return false;
  }
  if (path.empty())
    tellUnlistedOnce(uniqueID, "Could not find VST plug-in " + shown +
                                   "\nEither it is not installed, or the correct search path is not specified.");
  else if (tellMissingFile(shown, path)) {
    unloadPlugin();
    return false;
  }
  if (!path.empty() && path == m_sOtherPluginPath && uniqueID == m_iOtherPluginFor) {
    // Its code stays mapped until the program ends: it would open the same plug-in again.
    QEL_LOG(QEL_LOG_WARNING, "%s holds another plug-in than %s; not opened again", path.c_str(), shown.c_str());
    unloadPlugin();
    return false;
  }
  if (!load(path, openingAtStart())) return false;
  if (getUniqueID() == uniqueID) return true;
  tellOtherPlugin(shown, uniqueID, path);
  unloadPlugin();
  return false;
}

void qelVSThost::tellOtherPlugin(const std::string& wanted, uint32_t uniqueID, const std::string& path) {
  // The list still names what the file held when it was scanned (an installer replaced
  // it since): the record is not handed to another plug-in, and the chain keeps it.
  QEL_LOG(QEL_LOG_WARNING, "%s holds %s (unique id %u), not %s (unique id %u); the chain opens without it",
          path.c_str(), m_sName.c_str(), getUniqueID(), wanted.c_str(), uniqueID);
  m_sOtherPluginPath = path;
  m_iOtherPluginFor = uniqueID;
  showMessage(kQelBoxOkInfo, "Could not open the VST plug-in " + wanted + ": its file\n" + path +
                                 "\nnow holds the VST plug-in " + m_sName +
                                 ".\n\nThe chain opens without it and keeps its settings for " + wanted +
                                 ".\nA refresh in the plug-in manager lists the file anew.");
}

void qelVSThost::tellUnlistedOnce(uint32_t uniqueID, const std::string& text) {
  // Every preparation of the chain looks the plug-in up again: the user hears of it once.
  if (m_iToldUnlisted == uniqueID) return;
  m_iToldUnlisted = uniqueID;
  showMessage(kQelBoxOkInfo, text);
}

bool qelVSThost::tellMissingFile(const std::string& name, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return false;
  QEL_LOG(QEL_LOG_WARNING, "The plug-in file %s of %s is missing; the chain opens without it", path.c_str(),
          name.c_str());
  // Every preparation of the chain tries again: the user hears of it once.
  if (m_sToldMissing == path) return true;
  m_sToldMissing = path;
  showMessage(kQelBoxOkInfo, "Could not open the VST plug-in " + name + ".\n" + qelFile::openErrorText(path.c_str()) +
                            "\n\nThe chain opens without it and keeps its settings.");
  return true;
}

std::string qelVSThost::managePlugins(qelWindowHandle parent, bool load) {
  QEL_SCOPE("qelVSThost::managePlugins");
  const ManagerRunner manager = managerRunner();
  if (!manager) {
    QEL_LOG(QEL_LOG_WARNING, "No plug-in manager is available");
    return std::string();
  }
  const std::string result = manager(parent, m_pbAutoScanVSTs);
  if (load && !result.empty()) loadPlugin(result);
  return result;
}
