#include "modules/kesh/amp_brennixKesh.h"

void amp_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelKeshAmpLine>::registerModel<amp_brennixKesh>(cores);
}
