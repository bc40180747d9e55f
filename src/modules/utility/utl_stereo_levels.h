#pragma once

// The stereo level meter: a level adjust and a peak for each channel, so the learn
// function can bring each channel's peak to 0 dB on its own.

#include "framework/qelModuleCategory.h"
#include "modules/utility/qelcLevelMeter.h"

#include <vector>

struct qelStereoLevelsTraits {
  using State = qelLevelMeterState<2>;
  static constexpr const char* kTypeName = "utl_stereo_levels";
  static constexpr int32_t kCategory = QEL_CATEGORY_TOOLS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_TOOLS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static constexpr int kGains = 2;
  static constexpr const char* kPrepareScope[2] = {"utl_stereo_levels<float, 0>::OnPrepare",
                                                   "utl_stereo_levels<double, 1>::OnPrepare"};
};

template <typename T, int P>
class utl_stereo_levels : public qelcLevelMeter<T, P, qelStereoLevelsTraits> {
 public:
  explicit utl_stereo_levels(II_miscEngineServices& engine)
      : qelcLevelMeter<T, P, qelStereoLevelsTraits>(engine) {}
};

extern template class qelcLevelMeter<float, 0, qelStereoLevelsTraits>;
extern template class qelcLevelMeter<double, 1, qelStereoLevelsTraits>;

// Appends the record of "utl_stereo_levels" (category 6, "Tools").
void utl_stereo_levels_register(std::vector<MODULE_CORE_INFO>& cores);
