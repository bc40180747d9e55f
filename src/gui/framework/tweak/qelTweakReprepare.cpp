/*
 * Tells which page kinds need their module prepared again after editing, and runs that cycle on a
 * module.
 */
#include "gui/framework/tweak/qelTweakReprepare.h"

#include "framework/II_miscCoreAccess.h"
#include "framework/II_miscTweakPages.h"

bool qelTweakKindReprepares(int32_t kind) {
  switch (kind) {
    case TWEAK_PAGE_CABINET_BOX:
    case TWEAK_PAGE_SPEAKERS:
    case TWEAK_PAGE_MICROPHONE:
    case TWEAK_PAGE_POWER_SUPPLY:
    case TWEAK_PAGE_TUBE:
    case TWEAK_PAGE_TONESTACK:
    case TWEAK_PAGE_TRANSFORMER:
    case TWEAK_PAGE_NFB:
    case TWEAK_PAGE_SIGNAL_IO:
      return true;
    // A kind that is not listed counts as live, so a new prepared kind must be added above.
    default:
      return false;
  }
}

void qelReprepareModule(II_miscCoreAccess& module) {
  module.unprepare();
  module.prepare();
}
