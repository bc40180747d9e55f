#include "modules/kesh/pre_brennixKesh.h"

void pre_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores) {
  qelcModelFrame<float, 0, qelKeshPreLine>::registerModel<pre_brennixKesh>(cores);
}
