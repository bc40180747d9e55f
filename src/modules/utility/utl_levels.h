#pragma once

// The level meter: one level adjust and one peak for both channels.

#include "framework/qelModuleCategory.h"
#include "modules/utility/qelcLevelMeter.h"

#include <vector>

struct qelLevelsTraits {
  using State = qelLevelMeterState<1>;
  static constexpr const char* kTypeName = "utl_levels";
  static constexpr int32_t kCategory = QEL_CATEGORY_TOOLS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_TOOLS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static constexpr int kGains = 1;
  static constexpr const char* kPrepareScope[2] = {"utl_levels<float, 0>::OnPrepare",
                                                   "utl_levels<double, 1>::OnPrepare"};
};

template <typename T, int P>
class utl_levels : public qelcLevelMeter<T, P, qelLevelsTraits> {
 public:
  explicit utl_levels(II_miscEngineServices& engine) : qelcLevelMeter<T, P, qelLevelsTraits>(engine) {}
};

extern template class qelcLevelMeter<float, 0, qelLevelsTraits>;
extern template class qelcLevelMeter<double, 1, qelLevelsTraits>;

// Appends the record of "utl_levels" (category 6, "Tools").
void utl_levels_register(std::vector<MODULE_CORE_INFO>& cores);
