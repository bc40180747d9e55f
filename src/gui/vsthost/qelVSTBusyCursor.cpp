/*
 * Hands out the busy cursor as a shared pointer, so releasing the last copy ends it.
 */
#include "gui/vsthost/qelVSTBusyCursor.h"

#include "modules/vsthost/qelVSThost.h"

#include <wx/thread.h>
#include <wx/utils.h>

std::shared_ptr<void> qelVSTBusyCursor::show() {
  if (!wxIsMainThread()) return nullptr;
  return std::make_shared<wxBusyCursor>();
}

void qelVSTBusyCursor::install() { qelVSThost::setBusyIndicator(&qelVSTBusyCursor::show); }
