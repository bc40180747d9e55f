/*
 * Hands qelModuleRegistry one pair per module type: the type's name as text and the address of its
 * registration function. Only the address is passed, so no registration function is called by the
 * lines here. Because each function is named directly, the linker has to bring in the module that
 * defines it, even from a static library, and a missing definition stops the build instead of
 * leaving a type out at run time.
 */
#include "modules/qelModuleRegistrations.h"

#include "framework/qelModuleRegistry.h"
#include "modules/cabinet/convolver.h"
#include "modules/cabinet/reverb_3.h"
#include "modules/delay/delay.h"
#include "modules/duskan/amp_brennixDuskan.h"
#include "modules/duskan/power_brennixDuskan.h"
#include "modules/duskan/pre_brennixDuskan.h"
#include "modules/lorimer/amp_brennixLorimer.h"
#include "modules/lorimer/power_brennixLorimer.h"
#include "modules/lorimer/pre_brennixLorimer.h"
#include "modules/dynamics/fx_noisegate.h"
#include "modules/dynamics/qelcSimpleDynamics.h"
#include "modules/pedals/ped_guvnor.h"
#include "modules/pedals/ped_screamer.h"
#include "modules/modulation/chorus.h"
#include "modules/modulation/flanger.h"
#include "modules/modulation/fx_03.h"
#include "modules/modulation/wah.h"
#include "modules/utility/utl_fanalyzer.h"
#include "modules/utility/utl_levels.h"
#include "modules/utility/utl_multi_tuner.h"
#include "modules/utility/utl_stereo_levels.h"
#include "modules/utility/utl_tonestack.h"
#include "modules/utility/utl_tube.h"
#include "modules/utility/utl_tuner.h"

// Each module class adds one line here, naming its type and its registration
// function, e.g. qelModuleRegistry::install("fx_01", &fx_01_register). The order of
// the lines does not matter: the registry keeps its own fixed order.
void qelInstallModuleRegistrations() {
  // The type is spelled twice, as text and within the function's name. The compiler checks only
  // the second, so a misspelt string still builds and installs the function under that spelling.
  qelModuleRegistry::install("convolver", &convolver_register);
  qelModuleRegistry::install("reverb_3", &reverb_3_register);
  qelModuleRegistry::install("amp_brennixDuskan", &amp_brennixDuskan_register);
  qelModuleRegistry::install("power_brennixDuskan", &power_brennixDuskan_register);
  qelModuleRegistry::install("pre_brennixDuskan", &pre_brennixDuskan_register);
  qelModuleRegistry::install("amp_brennixLorimer", &amp_brennixLorimer_register);
  qelModuleRegistry::install("power_brennixLorimer", &power_brennixLorimer_register);
  qelModuleRegistry::install("pre_brennixLorimer", &pre_brennixLorimer_register);
  qelModuleRegistry::install("ped_screamer", &ped_screamer_register);
  qelModuleRegistry::install("ped_guvnor", &ped_guvnor_register);
  // No include above carries the name of this type or of limiter, so look for a registration
  // function by its symbol, not by a file name.
  qelModuleRegistry::install("compressor_simple", &compressor_simple_register);
  qelModuleRegistry::install("limiter", &limiter_register);
  qelModuleRegistry::install("fx_noisegate", &fx_noisegate_register);
  qelModuleRegistry::install("chorus", &chorus_register);
  qelModuleRegistry::install("flanger", &flanger_register);
  qelModuleRegistry::install("fx_03", &fx_03_register);
  qelModuleRegistry::install("wah", &wah_register);
  // The installed text is delay2 although the header is delay/delay.h: the string given here
  // counts, not the file's name.
  qelModuleRegistry::install("delay2", &delay2_register);
  qelModuleRegistry::install("utl_levels", &utl_levels_register);
  qelModuleRegistry::install("utl_stereo_levels", &utl_stereo_levels_register);
  qelModuleRegistry::install("utl_tube", &utl_tube_register);
  qelModuleRegistry::install("utl_tonestack", &utl_tonestack_register);
  qelModuleRegistry::install("utl_fanalyzer", &utl_fanalyzer_register);
  qelModuleRegistry::install("utl_tuner", &utl_tuner_register);
  qelModuleRegistry::install("utl_multi_tuner", &utl_multi_tuner_register);
}
