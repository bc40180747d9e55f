#include "modules/equaliser/fx_01.h"

template class qelcParametricEq<float, 0, qelFx01Traits>;
template class qelcParametricEq<double, 1, qelFx01Traits>;

void fx_01_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelFx01Traits>::registerModel<fx_01>(cores);
}
