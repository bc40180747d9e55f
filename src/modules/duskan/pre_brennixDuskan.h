#pragma once

// The Duskan preamp: the amplifier's input triode, clean and lead channels, noise gate
// and built-in reverb, ending after the reverb sum and the output shaping. Its power
// supply and last three stages are set up for their Tweak pages only. It keeps the
// line's record and shares the amplifier's parameter hook and controls.

#include "modules/duskan/amp_brennixDuskan.h"

#include <cstdint>
#include <string>
#include <vector>

template <typename T, int P>
class pre_brennixDuskan : public amp_brennixDuskan<T, P> {
 public:
  static constexpr const char* kTypeName = "pre_brennixDuskan";
  static constexpr int32_t kCategory = 0;

  explicit pre_brennixDuskan(II_miscEngineServices& engine);

  const char* getTypeName() override { return kTypeName; }
  int32_t getCategory() override { return kCategory; }
  std::string getDefaultCabinet() override { return ""; }
  int32_t addTweakPages(II_miscTweakPages* pages) override;
};

void pre_brennixDuskan_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class pre_brennixDuskan<float, 0>;
extern template class pre_brennixDuskan<double, 1>;
