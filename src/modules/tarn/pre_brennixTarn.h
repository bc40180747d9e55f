#pragma once

// The Tarn preamp: the amplifier's whole circuit with every preamp stage at the base
// rate and the feedback returning unshaped (the presence and resonance values are kept
// in the record, no code of this model reaches them). It keeps the line's record and
// shares the amplifier's parameter hook, voicing and Tweak layout under its own labels.

#include "modules/qelModelTraits.h"
#include "modules/qelcPreampModel.h"
#include "modules/tarn/amp_brennixTarn.h"

#include <cstdint>
#include <vector>

struct qelTarnPreTraits : qelPreampTraits<amp_brennixTarnState> {
  static constexpr const char* kTypeName = "pre_brennixTarn";
};

template <typename T, int P>
class pre_brennixTarn : public qelcPreampModel<amp_brennixTarn<T, P>, qelTarnPreTraits> {
 public:
  explicit pre_brennixTarn(II_miscEngineServices& engine);
};

void pre_brennixTarn_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class pre_brennixTarn<float, 0>;
extern template class pre_brennixTarn<double, 1>;
