#pragma once

// The tube-stage editor a panel opens; the module binds it to its stage in
// setupTubeTweak. The dialog implements it; tests record the binding.

#include <cstdint>

struct qelTubeStageParams;
class II_miscCoreAccess;
class II_qelcTube;

class II_miscTubeEditor {
 public:
  virtual ~II_miscTubeEditor() = default;
  // stages: the count stages that run from params; the editor's Apply sets each up.
  virtual void set(qelTubeStageParams* params, II_miscCoreAccess* module, II_qelcTube* const* stages,
                   int32_t count, int32_t value) = 0;
};
