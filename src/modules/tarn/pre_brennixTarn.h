#pragma once

// The Tarn preamp: the amplifier's whole circuit with every preamp stage at the base
// rate and the feedback returning unshaped (the presence and resonance values are kept
// in the record, no code of this model reaches them). It keeps the line's record and
// shares the amplifier's parameter hook, voicing and Tweak layout under its own labels.

#include "modules/tarn/amp_brennixTarn.h"

#include <cstdint>
#include <string>
#include <vector>

template <typename T, int P>
class pre_brennixTarn : public amp_brennixTarn<T, P> {
 public:
  static constexpr const char* kTypeName = "pre_brennixTarn";
  static constexpr int32_t kCategory = 0;

  explicit pre_brennixTarn(II_miscEngineServices& engine);

  const char* getTypeName() override { return kTypeName; }
  int32_t getCategory() override { return kCategory; }
  std::string getDefaultCabinet() override { return ""; }
};

void pre_brennixTarn_register(std::vector<MODULE_CORE_INFO>& cores);

extern template class pre_brennixTarn<float, 0>;
extern template class pre_brennixTarn<double, 1>;
