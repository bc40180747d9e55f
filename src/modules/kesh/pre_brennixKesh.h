#pragma once

// The Kesh preamp: the line's whole circuit with V2A, V2B and V3A at the base rate, the
// output stage biased at 0.25, filed under the preamps and proposing no cabinet.

#include "modules/kesh/qelKeshLines.h"
#include "modules/kesh/qelcKeshModel.h"

#include <vector>

template <typename T, int P>
class pre_brennixKesh : public qelcKeshModel<T, P, qelKeshPreLine> {
 public:
  using qelcKeshModel<T, P, qelKeshPreLine>::qelcKeshModel;
};

void pre_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores);
