/*
 * Compiles the eight-band equaliser for float and double and registers it with its parameter rows.
 */
#include "modules/equaliser/eq8.h"

template class qelcParametricEq<float, 0, qelEq8Traits>;
template class qelcParametricEq<double, 1, qelEq8Traits>;

void eq8_register(std::vector<MODULE_CORE_INFO>& cores) {
  using Eq = qelcParametricEq<float, 0, qelEq8Traits>;
  Eq::registerModel<eq8>(cores, Eq::kTable.rows);
}
