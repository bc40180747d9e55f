#include "gui/tweak/editors/qelFilterTypeChoice.h"

const char* const qelFilterTypeEntries[QEL_FILTER_TYPE_ENTRIES] = {"Eq",        "Low shelf", "High shelf", "Low pass",
                                                                   "High pass", "Notch",     "Band pass"};

int32_t qelFilterTypeEntry(int32_t type) {
  return type >= 1 && type <= QEL_FILTER_TYPE_ENTRIES ? type - 1 : -1;
}
