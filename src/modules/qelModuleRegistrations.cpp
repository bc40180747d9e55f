#include "modules/qelModuleRegistrations.h"

#include "framework/qelModuleRegistry.h"
#include "modules/cabinet/convolver.h"
#include "modules/cabinet/reverb_3.h"
#include "modules/duskan/amp_brennixDuskan.h"
#include "modules/utility/utl_levels.h"
#include "modules/utility/utl_stereo_levels.h"
#include "modules/utility/utl_tonestack.h"
#include "modules/utility/utl_tube.h"

// Each module class adds one line here, naming its type and its registration
// function, e.g. qelModuleRegistry::install("fx_01", &fx_01_register). The order of
// the lines does not matter: the registry keeps its own fixed order.
void qelInstallModuleRegistrations() {
  qelModuleRegistry::install("convolver", &convolver_register);
  qelModuleRegistry::install("reverb_3", &reverb_3_register);
  qelModuleRegistry::install("amp_brennixDuskan", &amp_brennixDuskan_register);
  qelModuleRegistry::install("utl_levels", &utl_levels_register);
  qelModuleRegistry::install("utl_stereo_levels", &utl_stereo_levels_register);
  qelModuleRegistry::install("utl_tube", &utl_tube_register);
  qelModuleRegistry::install("utl_tonestack", &utl_tonestack_register);
}
