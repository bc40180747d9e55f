/*
 * Enters a dialog on the modal stack found for its parent and takes it off again at the latest on
 * destruction.
 */
#include "gui/framework/modal/autoModalWindow.h"

#include "framework/qelScopeLogger.h"
#include "gui/framework/modal/qelModalWindowStack.h"

autoModalWindow::autoModalWindow() { QEL_SCOPE("autoModalWindow::autoModalWindow"); }

autoModalWindow::~autoModalWindow() {
  QEL_SCOPE("autoModalWindow::~autoModalWindow");
  unset();
}

void autoModalWindow::set(wxWindow* dialog, wxWindow* parent) {
  QEL_SCOPE("autoModalWindow::set");
  // Comes before m_pWindow changes, because the old stack must be given the old window.
  unset();
  m_pWindow = dialog;
  m_pGUI = qelModalWindowStack::findFor(parent);
  if (m_pGUI) m_pGUI->storeModalWindowOnStack(m_pWindow);
}

void autoModalWindow::unset() {
  if (m_pGUI) m_pGUI->removeModalWindowOnStack(m_pWindow);
  m_pGUI = nullptr;
}
