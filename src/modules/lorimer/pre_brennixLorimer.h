#pragma once

// The Lorimer preamp: the amplifier's input triode, normal and gain channels, spring
// reverb beside the dry path, V1B, the tone stack and V3A, then the output shaping; no
// power section runs. It keeps the line's whole record (the driver, output stage,
// supply, feedback and transformer records are stored, never heard) and shares the
// amplifier's parameter hook.

#include "modules/lorimer/amp_brennixLorimer.h"
#include "modules/qelModelTraits.h"
#include "modules/qelcPreampModel.h"

#include <cstdint>
#include <vector>

struct qelLorimerPreTraits : qelPreampTraits<qelLorimerParams> {
  static constexpr const char* kTypeName = "pre_brennixLorimer";
};

template <typename T, int P>
class pre_brennixLorimer : public qelcPreampModel<amp_brennixLorimer<T, P>, qelLorimerPreTraits> {
 public:
  explicit pre_brennixLorimer(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
};

void pre_brennixLorimer_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class pre_brennixLorimer<float, 0>;
extern template class pre_brennixLorimer<double, 1>;
