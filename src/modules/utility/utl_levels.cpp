#include "modules/utility/utl_levels.h"

void utl_levels_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelLevelMeterTraits<1>>::registerModel<utl_levels>(cores);
}
