/*
 * Shows the result's box, if any; stored() picks the icon.
 */
#include "engine/preset/qelStoreResult.h"

#include "framework/qelMessage.h"

void qelStoreResult::tell() const {
  if (box.empty()) return;
  qelMessage(stored() ? kQelBoxOkWarning : kQelBoxOkError, "%s", box.c_str());
}
