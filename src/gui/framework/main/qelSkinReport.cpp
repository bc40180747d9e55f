/*
 * One process-wide flag, set when the layouts fail and cleared when they load, decides whether a
 * fault opens a box or only reaches the log.
 */
#include "gui/framework/main/qelSkinReport.h"

#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <atomic>

namespace {
std::atomic<bool> g_layoutsMissing{false};
}  // namespace

void qelSkinReport::layoutsMissing(const std::string& path) {
  QEL_LOG(QEL_LOG_ERROR, "Could not load the skin layouts from %s", path.c_str());
  // exchange returns the former value, so only the call that raises the flag goes on.
  if (g_layoutsMissing.exchange(true)) return;
  qelMessage(kQelBoxOkError, "Please reinstall program.\nCould not load resource file:\n%s", path.c_str());
}

void qelSkinReport::layoutsLoaded() { g_layoutsMissing = false; }

void qelSkinReport::partMissing(const std::string& text) {
  if (g_layoutsMissing) {
    QEL_LOG(QEL_LOG_ERROR, "%s (the skin layouts are missing)", text.c_str());
    return;
  }
  qelMessage(kQelBoxOkError, "%s", text.c_str());
}
