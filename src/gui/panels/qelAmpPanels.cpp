/*
 * Tells the panel factory how to build the panel for each amplifier, preamp and power-amp type. A
 * single function template supplies all the creators, and registration pairs each type name with
 * the creator for one panel class, so callers of the factory need not know the classes.
 */
#include "gui/panels/qelAmpPanels.h"

#include "gui/framework/panel/qelModulePanelFactory.h"
#include "gui/panels/amp_brennixDuskan_gui.h"
#include "gui/panels/amp_brennixFenmore_gui.h"
#include "gui/panels/amp_brennixKesh_gui.h"
#include "gui/panels/amp_brennixLorimer_gui.h"
#include "gui/panels/amp_brennixOberlin_gui.h"
#include "gui/panels/amp_brennixTarn_gui.h"
#include "gui/panels/power_01_gui.h"
#include "gui/panels/power_brennixDuskan_gui.h"
#include "gui/panels/power_brennixLorimer_gui.h"
#include "gui/panels/power_brennixTarn_gui.h"
#include "gui/panels/pre_brennixDuskan_gui.h"
#include "gui/panels/pre_brennixKesh_gui.h"
#include "gui/panels/pre_brennixLorimer_gui.h"
#include "gui/panels/pre_brennixTarn_gui.h"

namespace {

// Each instantiation is a plain function with the same signature, which lets it be passed as a
// pointer whatever class it builds.
template <typename Panel>
qelModulePanel* make(wxWindow* parent, II_miscCoreAccess& module, II_miscNativeAccess* engine, int32_t x, int32_t y) {
  // The module arrives as a reference, so the panel gets a non-null pointer; the engine pointer is
  // passed on unchecked.
  return new Panel(parent, &module, engine, wxPoint(x, y));
}

}  // namespace

// A further model needs its header included above and one line here.
void qelRegisterAmpPanels() {
  qelModulePanelFactory::registerPanel("amp_brennixTarn", &make<amp_brennixTarn_gui>);
  qelModulePanelFactory::registerPanel("amp_brennixFenmore", &make<amp_brennixFenmore_gui>);
  qelModulePanelFactory::registerPanel("amp_brennixDuskan", &make<amp_brennixDuskan_gui>);
  qelModulePanelFactory::registerPanel("amp_brennixOberlin", &make<amp_brennixOberlin_gui>);
  qelModulePanelFactory::registerPanel("amp_brennixLorimer", &make<amp_brennixLorimer_gui>);
  qelModulePanelFactory::registerPanel("amp_brennixKesh", &make<amp_brennixKesh_gui>);
  // From here on the keys equal the type names given in the panels' own layouts; keep both alike
  // when renaming.
  qelModulePanelFactory::registerPanel("pre_brennixKesh", &make<pre_brennixKesh_gui>);
  qelModulePanelFactory::registerPanel("pre_brennixLorimer", &make<pre_brennixLorimer_gui>);
  qelModulePanelFactory::registerPanel("pre_brennixDuskan", &make<pre_brennixDuskan_gui>);
  qelModulePanelFactory::registerPanel("pre_brennixTarn", &make<pre_brennixTarn_gui>);
  qelModulePanelFactory::registerPanel("power_01", &make<power_01_gui>);
  qelModulePanelFactory::registerPanel("power_brennixTarn", &make<power_brennixTarn_gui>);
  qelModulePanelFactory::registerPanel("power_brennixLorimer", &make<power_brennixLorimer_gui>);
  qelModulePanelFactory::registerPanel("power_brennixDuskan", &make<power_brennixDuskan_gui>);
}
