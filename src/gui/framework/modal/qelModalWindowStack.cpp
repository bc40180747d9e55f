/*
 * Keeps a list of open dialogs, switching the module panels and the foreign-input flag off at each
 * store and back on when a removal empties the list. The list is used under m_modalLock, while the
 * flag is one atomic for the whole process that isForeignInputAllowed reads without that lock.
 */
#include "gui/framework/modal/qelModalWindowStack.h"

#include "engine/II_miscNativeAccess.h"
#include "framework/II_miscModulePanel.h"
#include "framework/qelLog.h"
#include "framework/qelScopeLogger.h"

#include <algorithm>
#include <atomic>

namespace {
// The message filter of the main loop reads it; dialogs of several GUIs may switch it.
std::atomic<bool> g_foreignInputAllowed{true};
}  // namespace

void qelModalWindowStack::storeModalWindowOnStack(wxWindow* window) {
  QEL_SCOPE("qelGenericGUI::storeModalWindowOnStack");
  std::lock_guard<std::recursive_mutex> lock(m_modalLock);
  QEL_LOG(QEL_LOG_STATUS, "A modal dialog is now opened.");
  m_pModalWindows.push_back(window);
  g_foreignInputAllowed = false;
  enableModulePanels(false);
}

void qelModalWindowStack::removeModalWindowOnStack(wxWindow* window) {
  QEL_SCOPE("qelGenericGUI::removeModalWindowOnStack");
  std::lock_guard<std::recursive_mutex> lock(m_modalLock);
  QEL_LOG(QEL_LOG_STATUS, "A modal dialog is now closed.");
  // One call takes off one entry: a window stored twice leaves a count of 1 after the first
  // removal, and the panels stay disabled until the second.
  auto it = std::find(m_pModalWindows.begin(), m_pModalWindows.end(), window);
  if (it == m_pModalWindows.end()) return;
  m_pModalWindows.erase(it);
  if (!m_pModalWindows.empty()) return;
  g_foreignInputAllowed = true;
  enableModulePanels(true);
}

std::size_t qelModalWindowStack::modalWindowCount() {
  std::lock_guard<std::recursive_mutex> lock(m_modalLock);
  return m_pModalWindows.size();
}

void qelModalWindowStack::enableModulePanels(bool enable) {
  if (!m_pModalEngine) return;
  // The stack is no wxWindow itself. The cast finds the window of an object that derives from
  // both, and gives null for any other.
  wxWindow* gui = dynamic_cast<wxWindow*>(this);
  const int32_t count = m_pModalEngine->getModuleCount();
  for (int32_t i = 0; i < count; ++i) {
    // Creates a missing panel, as the column would.
    II_miscModulePanel* panel = m_pModalEngine->getModuleGUI(i, gui);
    if (auto* w = dynamic_cast<wxWindow*>(panel)) w->Enable(enable);
  }
}

qelModalWindowStack* qelModalWindowStack::findFor(wxWindow* window) {
  for (wxWindow* w = window; w; w = w->GetParent())
    if (auto* stack = dynamic_cast<qelModalWindowStack*>(w)) return stack;
  return nullptr;
}

bool qelModalWindowStack::isForeignInputAllowed() { return g_foreignInputAllowed; }
