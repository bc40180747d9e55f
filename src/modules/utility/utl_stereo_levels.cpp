/*
 * Registers the two-channel level meter as a model, together with the meter's described rows.
 */
#include "modules/utility/utl_stereo_levels.h"

void utl_stereo_levels_register(std::vector<MODULE_CORE_INFO>& cores) {
  using Meter = qelcLevelMeter<float, 0, qelLevelMeterTraits<2>>;
  Meter::registerModel<utl_stereo_levels>(cores, Meter::describedRows());
}
