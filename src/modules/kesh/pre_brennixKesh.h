#pragma once

// The Kesh preamp: the amplifier's whole circuit with V2A, V2B and V3A at the base rate
// and the output stage biased at 0.25, filed under the preamps and proposing no cabinet.

#include "modules/kesh/amp_brennixKesh.h"
#include "modules/qelModelTraits.h"
#include "modules/qelcPreampModel.h"

#include <vector>

struct qelKeshPreTraits : qelPreampTraits<qelKeshParams> {
  static constexpr const char* kTypeName = "pre_brennixKesh";
  using Line = qelKeshPreLine;
};

template <typename T, int P>
class pre_brennixKesh : public qelcPreampModel<amp_brennixKesh<T, P, qelKeshPreTraits::Line>, qelKeshPreTraits> {
  using Base = qelcPreampModel<amp_brennixKesh<T, P, qelKeshPreTraits::Line>, qelKeshPreTraits>;

 public:
  explicit pre_brennixKesh(II_miscEngineServices& engine) : Base(engine) {}
};

void pre_brennixKesh_register(std::vector<MODULE_CORE_INFO>& cores);
