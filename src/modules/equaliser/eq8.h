#pragma once

// The eight-band parametric equaliser: one filter per band and channel; stored types
// reach the filters unchanged.

#include "framework/qelModuleCategory.h"
#include "modules/equaliser/qelParametricEqState.h"
#include "modules/equaliser/qelcParametricEq.h"

#include <cstddef>
#include <vector>

struct qelEq8Traits {
  using State = qelEq8State;
  static constexpr const char* kTypeName = "eq8";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static constexpr int kBands = 8;
  static constexpr int kFiltersPerBand = 2;
  static constexpr float kFirstFrequency = 1000.0f;
  // Each band's level, the one field of its filter record no knob sets (qelHeldRecords.h).
  static constexpr qelHeldRecord kHeldRecords[] = {
      qelFilterLevelAt(offsetof(State, band) + offsetof(qelFilterSettingsSlot, settings), kBands, sizeof(qelFilterSettingsSlot))};
  static constexpr bool kReapplyTypes = false;
  static int filterType(int32_t stored) { return stored; }
  static const char* prepareScope(int p) { return p == 0 ? "eq8<float, 0>::OnPrepare" : "eq8<double, 1>::OnPrepare"; }
};

template <typename T, int P>
class eq8 : public qelcParametricEq<T, P, qelEq8Traits> {
 public:
  explicit eq8(II_miscEngineServices& engine) : qelcParametricEq<T, P, qelEq8Traits>(engine) {}
};

extern template class qelcParametricEq<float, 0, qelEq8Traits>;
extern template class qelcParametricEq<double, 1, qelEq8Traits>;

void eq8_register(std::vector<MODULE_CORE_INFO>& cores);
