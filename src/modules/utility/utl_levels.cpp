#include "modules/utility/utl_levels.h"

void utl_levels_register(std::vector<MODULE_CORE_INFO>& cores) {
  using Meter = qelcLevelMeter<float, 0, qelLevelMeterTraits<1>>;
  Meter::registerModel<utl_levels>(cores, Meter::describedRows());
}
