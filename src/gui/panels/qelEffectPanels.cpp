/*
 * Fills the panel factory with one creator function per module type. Classes that serve a single
 * type use make, table-only panels share makePlain, and classes that serve several types go
 * through makeFamily, which passes the type name on. All creators have the same signature, so the
 * factory can hold them as plain function pointers. Each creator allocates the panel with new,
 * hands it back and keeps no pointer to it. qelRegisterEffectPanels has to run before the factory
 * can find any of these types.
 */
#include "gui/panels/qelEffectPanels.h"

#include "framework/II_miscCoreAccess.h"
#include "gui/framework/panel/qelModulePanelFactory.h"
#include "gui/panels/effects/delay2_gui.h"
#include "gui/panels/effects/delay_gui.h"
#include "gui/panels/effects/fx_noisegate_gui.h"
#include "gui/panels/effects/qelCharacterPanel.h"
#include "gui/panels/effects/qelConvolutionPanel.h"
#include "gui/panels/effects/qelMeterPanel.h"
#include "gui/panels/effects/qelPlainEffectLayouts.h"
#include "gui/panels/effects/vsthost_gui.h"
#include "gui/panels/effects/wah_gui.h"
#include "gui/panels/equaliser/fx_gr8_gui.h"
#include "gui/panels/equaliser/qelParametricEqPanel.h"
#include "gui/panels/utility/utl_fanalyzer_gui.h"
#include "gui/panels/utility/utl_levels_gui.h"
#include "gui/panels/utility/utl_multi_tuner_gui.h"
#include "gui/panels/utility/utl_splitter_a_gui.h"
#include "gui/panels/utility/utl_stereo_levels_gui.h"
#include "gui/panels/utility/utl_tonestack_gui.h"
#include "gui/panels/utility/utl_tube_gui.h"
#include "gui/panels/utility/utl_tuner_gui.h"

#include <string_view>

namespace {

// Each Panel argument yields a separate function of the common signature, so its address can be
// registered directly. The module arrives as a reference and is passed on as the pointer the
// constructors take.
template <typename Panel>
qelModulePanel* make(wxWindow* parent, II_miscCoreAccess& module, II_miscNativeAccess* engine, int32_t x, int32_t y) {
  return new Panel(parent, &module, engine, wxPoint(x, y));
}

// One creator for every plain layout: the module's type picks its layout, so a layout
// added to the list is registered by the list itself.
qelModulePanel* makePlain(wxWindow* parent, II_miscCoreAccess& module, II_miscNativeAccess* engine, int32_t x,
                          int32_t y) {
  // Held as a string_view so that the comparison below looks at the text and not at pointers. The
  // whole name has to match, and the first layout with that name wins.
  const std::string_view type = module.getTypeName();
  for (const qelPanelLayout& layout : qelPlainEffectLayouts())
    if (type == layout.typeName) return new qelEffectPanel(parent, &module, engine, wxPoint(x, y), layout);
  // The registration loop takes its keys from the same list, so this is reached only when the
  // module reports a type name that the list does not hold.
  return nullptr;
}

// The same class serves both splitters; the branch-B module's panel is marked as such.
qelModulePanel* makeSplitterB(wxWindow* parent, II_miscCoreAccess& module, II_miscNativeAccess* engine, int32_t x,
                              int32_t y) {
  auto* panel = new utl_splitter_a_gui(parent, &module, engine, wxPoint(x, y));
  // Set after construction, so the constructor runs the same way for both branches, and before the
  // return, so the caller receives the panel already marked.
  panel->setChainB();
  return panel;
}

// A plain function pointer cannot carry a type name along, so the name is part of the template.
// The instance for kLimiter, for example, hands "limiter" to Family::create.
template <typename Family, const char* Type>
qelModulePanel* makeFamily(wxWindow* parent, II_miscCoreAccess& module, II_miscNativeAccess* engine, int32_t x,
                           int32_t y) {
  return Family::create(Type, parent, &module, engine, wxPoint(x, y));
}

// One Type serves both as the factory key and as the name given to create, so the two cannot drift
// apart.
template <typename Family, const char* Type>
void registerFamily() {
  qelModulePanelFactory::registerPanel(Type, &makeFamily<Family, Type>);
}

// These are named arrays because a string literal cannot be a template argument, while the address
// of a constexpr array with static storage can. The text itself becomes the factory key.
constexpr char kCompressor2[] = "compressor2";
constexpr char kCompressorTube[] = "compressor_tube";
constexpr char kCompressorSimple[] = "compressor_simple";
constexpr char kLimiter[] = "limiter";
constexpr char kFx02[] = "fx_02";
constexpr char kReverb2[] = "reverb_2";
constexpr char kFx01[] = "fx_01";
constexpr char kEq8[] = "eq8";
constexpr char kReverb3[] = "reverb_3";
constexpr char kConvolver[] = "convolver";

}  // namespace

// A new plain panel needs only an entry in the layout list. A panel with its own class needs a
// make line here, and a new member of a family needs a name constant above and a registerFamily
// line.
void qelRegisterEffectPanels() {
  // Utilities.
  qelModulePanelFactory::registerPanel("utl_tuner", &make<utl_tuner_gui>);
  qelModulePanelFactory::registerPanel("utl_multi_tuner", &make<utl_multi_tuner_gui>);
  qelModulePanelFactory::registerPanel("utl_levels", &make<utl_levels_gui>);
  qelModulePanelFactory::registerPanel("utl_stereo_levels", &make<utl_stereo_levels_gui>);
  qelModulePanelFactory::registerPanel("utl_fanalyzer", &make<utl_fanalyzer_gui>);
  qelModulePanelFactory::registerPanel("utl_splitter_a", &make<utl_splitter_a_gui>);
  qelModulePanelFactory::registerPanel("utl_splitter_b", &makeSplitterB);
  qelModulePanelFactory::registerPanel("utl_tube", &make<utl_tube_gui>);
  qelModulePanelFactory::registerPanel("utl_tonestack", &make<utl_tonestack_gui>);
  // Pedals, modulation, delays, ambience and the stereo delay.
  for (const qelPanelLayout& layout : qelPlainEffectLayouts())
    qelModulePanelFactory::registerPanel(layout.typeName, &makePlain);
  // These have classes of their own, so the loop over the plain layouts does not provide their
  // creators.
  qelModulePanelFactory::registerPanel("wah", &make<wah_gui>);
  qelModulePanelFactory::registerPanel("delay", &make<delay_gui>);
  qelModulePanelFactory::registerPanel("delay2", &make<delay2_gui>);
  // Dynamics.
  registerFamily<qelMeterPanel, kCompressor2>();
  registerFamily<qelMeterPanel, kCompressorTube>();
  registerFamily<qelMeterPanel, kCompressorSimple>();
  registerFamily<qelMeterPanel, kLimiter>();
  qelModulePanelFactory::registerPanel("fx_noisegate", &make<fx_noisegate_gui>);
  // Reverbs and equalisers.
  registerFamily<qelCharacterPanel, kFx02>();
  registerFamily<qelCharacterPanel, kReverb2>();
  registerFamily<qelParametricEqPanel, kFx01>();
  registerFamily<qelParametricEqPanel, kEq8>();
  qelModulePanelFactory::registerPanel("fx_gr8", &make<fx_gr8_gui>);
  // The class follows the panel family and not the module's name: reverb_3 shares its class with
  // convolver, while reverb_2 shares one with fx_02.
  registerFamily<qelConvolutionPanel, kReverb3>();
  registerFamily<qelConvolutionPanel, kConvolver>();
  qelModulePanelFactory::registerPanel("vsthost", &make<vsthost_gui>);
}
