#pragma once

// The Duskan preamp: the amplifier's input triode, clean and lead channels, noise gate
// and built-in reverb, ending after the reverb sum and the output shaping. Its power
// supply and last three stages are set up for their Tweak pages only. It keeps the
// line's record and shares the amplifier's parameter hook and controls; its input
// triode runs in the engine's precision and it forms its constants its own way.

#include "modules/duskan/amp_brennixDuskan.h"
#include "modules/qelModelTraits.h"
#include "modules/qelcPreampModel.h"

#include <cstdint>
#include <vector>

struct qelDuskanPreTraits : qelPreampTraits<qelDuskanState> {
  static constexpr const char* kTypeName = "pre_brennixDuskan";
  using Forms = qelDuskanPreForms;
};

template <typename T, int P>
class pre_brennixDuskan : public qelcPreampModel<amp_brennixDuskan<T, P, qelDuskanPreTraits::Forms>, qelDuskanPreTraits> {
 public:
  explicit pre_brennixDuskan(II_miscEngineServices& engine);

  int32_t addTweakPages(II_miscTweakPages* pages) override;
};

void pre_brennixDuskan_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class pre_brennixDuskan<float, 0>;
extern template class pre_brennixDuskan<double, 1>;
