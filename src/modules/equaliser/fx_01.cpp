/*
 * Compiles the three-band equaliser for float and double and registers it with its own table's
 * rows.
 */
#include "modules/equaliser/fx_01.h"

template class qelcParametricEq<float, 0, qelFx01Traits>;
template class qelcParametricEq<double, 1, qelFx01Traits>;

void fx_01_register(std::vector<MODULE_CORE_INFO>& cores) {
  using Eq = qelcParametricEq<float, 0, qelFx01Traits>;
  Eq::registerModel<fx_01>(cores, Eq::kTable.rows);
}
