#pragma once

// The Kesh amplifier: the line's circuit with V2A, V2B and V3A at twice the rate, the
// output stage biased at 0.99, and its own cabinet.

#include "modules/kesh/qelKeshLines.h"
#include "modules/kesh/qelcKeshModel.h"

#include <vector>

template <typename T, int P>
class amp_brennixKesh : public qelcKeshModel<T, P, qelKeshAmpLine> {
 public:
  using qelcKeshModel<T, P, qelKeshAmpLine>::qelcKeshModel;
};

void amp_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores);
