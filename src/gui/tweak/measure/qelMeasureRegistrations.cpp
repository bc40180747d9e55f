/*
 * Registers an editor for each of the five measurement pages with the Tweak editor factory. Each
 * page gets a maker that creates its dialog and a binding that later hands it the module.
 */
#include "gui/tweak/measure/qelMeasureRegistrations.h"

#include "framework/II_miscTweakPages.h"
#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/tweak/measure/TweakModuleFrequencyResponse.h"
#include "gui/tweak/measure/TweakModuleIR.h"
#include "gui/tweak/measure/TweakModuleOscilloscope.h"
#include "gui/tweak/measure/TweakModuleThdAnalysis.h"
#include "gui/tweak/measure/TweakModuleTransient.h"

namespace {

// The new dialog is returned as a unique_ptr to wxDialog, so the caller owns it and its real type
// is forgotten.
template <typename D>
qelTweakEditorMaker maker() {
  return [](wxWindow* parent, const wxString& caption, long style) -> std::unique_ptr<wxDialog> {
    return std::make_unique<D>(parent, -1, caption, wxDefaultPosition, wxSize(400, 300), style);
  };
}

// The cast back to D is unchecked, so a binding has to be registered with the maker of the same
// type.
template <typename D>
qelTweakPageBinding moduleBinding() {
  return [](wxDialog& dialog, const tweakPageEntry&, II_miscCoreAccess* module) { static_cast<D&>(dialog).set(module); };
}

// For views whose set also takes a tube stage; the null stage makes them run the module itself.
template <typename D>
qelTweakPageBinding burstBinding() {
  return [](wxDialog& dialog, const tweakPageEntry&, II_miscCoreAccess* module) {
    static_cast<D&>(dialog).set(module, nullptr);
  };
}

}  // namespace

void qelRegisterMeasureDialogs(qelTweakEditorFactory& factory) {
  factory.setEditor(TWEAK_PAGE_IR, maker<TweakModuleIR>(), moduleBinding<TweakModuleIR>());
  factory.setEditor(TWEAK_PAGE_FREQUENCY_RESPONSE, maker<TweakModuleFrequencyResponse>(),
                    moduleBinding<TweakModuleFrequencyResponse>());
  factory.setEditor(TWEAK_PAGE_THD, maker<TweakModuleThdAnalysis>(), moduleBinding<TweakModuleThdAnalysis>());
  factory.setEditor(TWEAK_PAGE_OSCILLOSCOPE, maker<TweakModuleOscilloscope>(), burstBinding<TweakModuleOscilloscope>());
  factory.setEditor(TWEAK_PAGE_TRANSIENT, maker<TweakModuleTransient>(), burstBinding<TweakModuleTransient>());
}
