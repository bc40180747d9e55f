/*
 * Registers the Kesh preamp model, starting from its single-precision instantiation.
 */
#include "modules/kesh/pre_brennixKesh.h"

void pre_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores) {
  pre_brennixKesh<float, 0>::registerModel<pre_brennixKesh>(cores);
}
