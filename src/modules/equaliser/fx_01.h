/*
 * Gives the shared parametric equaliser template a traits struct that fixes the block type, band
 * count, start values and the step from stored type to filter design. The class adds only a
 * constructor that passes the engine on. The extern declarations keep including files from
 * instantiating the template again.
 */
#pragma once

// The three-band parametric equaliser. Its shelf types run the filter's designs 8 and 9.

#include "framework/qelModuleCategory.h"
#include "modules/equaliser/qelParametricEqState.h"
#include "modules/equaliser/qelcParametricEq.h"

#include <cstddef>
#include <vector>

struct qelFx01Traits {
  using State = qelFx01State;
  static constexpr const char* kTypeName = "fx_01";
  static constexpr int32_t kCategory = QEL_CATEGORY_EFFECTS;
  static constexpr int32_t kRegistryCategory = QEL_CATEGORY_EFFECTS;
  static constexpr const char* kDefaultCabinet = "";
  static constexpr int32_t kChannels = 2;
  static constexpr int kBands = 3;
  static constexpr int kFiltersPerBand = 1;
  static constexpr float kFirstFrequency = 600.0f;
  // Each band's level, the one field of its filter record no knob sets (qelHeldRecords.h).
  static constexpr qelHeldRecord kHeldRecords[] = {
      qelFilterLevelAt(offsetof(State, band) + offsetof(qelFilterSettingsSlot, settings), kBands, sizeof(qelFilterSettingsSlot))};
  static constexpr bool kReapplyTypes = true;
  // The block keeps types 2 and 3 while the filter gets 8 and 9. Other values pass unchanged, so a
  // stored 1 stays 1.
  static int filterType(int32_t stored) { return stored == 2 ? 8 : (stored == 3 ? 9 : stored); }
  static const char* prepareScope(int p) { return p == 0 ? "fx_01<float, 0>::OnPrepare" : "fx_01<double, 1>::OnPrepare"; }
};

template <typename T, int P>
class fx_01 : public qelcParametricEq<T, P, qelFx01Traits> {
 public:
  explicit fx_01(II_miscEngineServices& engine) : qelcParametricEq<T, P, qelFx01Traits>(engine) {}
};

extern template class qelcParametricEq<float, 0, qelFx01Traits>;
extern template class qelcParametricEq<double, 1, qelFx01Traits>;

void fx_01_register(std::vector<MODULE_CORE_INFO>& cores);
