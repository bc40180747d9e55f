/*
 * Pairs each page id with a function that builds its dialog and, unless the page is bound
 * elsewhere, one that hands the page's pointers to the dialog. The page entry carries object,
 * iface and extra as untyped pointers, so the page id is the only guide to their types and each
 * cast relies on the page having been filled to match. Registration builds no dialog; that happens
 * when a stored maker is called.
 */
#include "gui/tweak/editors/qelTweakModelEditorSlots.h"

#include "framework/II_miscTweakPages.h"
#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/framework/tweak/tweakPageEntry.h"
#include "gui/tweak/editors/TweakModuleCabinetBox.h"
#include "gui/tweak/editors/TweakModuleDB.h"
#include "gui/tweak/editors/TweakModuleGenfilter.h"
#include "gui/tweak/editors/TweakModuleMiking.h"
#include "gui/tweak/editors/TweakModuleNFB.h"
#include "gui/tweak/editors/TweakModulePowerSupply.h"
#include "gui/tweak/editors/TweakModuleSignalIO.h"
#include "gui/tweak/editors/TweakModuleSpeakers.h"
#include "gui/tweak/editors/TweakModuleTonestack.h"
#include "gui/tweak/editors/TweakModuleTransformer.h"

#include <memory>

namespace {

// Every opener builds an editor with id -1, the default position and 400 x 300.
template <typename D>
qelTweakEditorMaker maker() {
  // Nothing is captured: the type D alone tells one maker from another. Ownership of the dialog
  // passes to the caller.
  return [](wxWindow* parent, const wxString& caption, long style) -> std::unique_ptr<wxDialog> {
    return std::make_unique<D>(parent, wxID_ANY, caption, wxDefaultPosition, wxSize(400, 300), style);
  };
}

// The page's fields as the editor's set takes them.
template <typename D, typename F>
qelTweakPageBinding binding(F bind) {
  // The callable is copied into the returned function, so it outlives this call. The downcast is
  // not checked at run time: maker and binding in one setEditor call must name the same D, or the
  // dialog would be used as a class it is not.
  return [bind](wxDialog& editor, const tweakPageEntry& page, II_miscCoreAccess* module) {
    bind(static_cast<D&>(editor), page, module);
  };
}

}  // namespace

void qelRegisterModelEditors(qelTweakEditorFactory& factory) {
  factory.setEditor(TWEAK_PAGE_POWER_SUPPLY, maker<TweakModulePowerSupply>(),
                    binding<TweakModulePowerSupply>([](TweakModulePowerSupply& d, const tweakPageEntry& p,
                                                       II_miscCoreAccess*) {
                      // The power-supply logic keeps such a pointer and binds its sliders to the
                      // fields behind it, so the record has to outlive the open dialog.
                      d.set(static_cast<qelPowerSupplySettings*>(p.object));
                    }));
  factory.setEditor(TWEAK_PAGE_SIGNAL_IO, maker<TweakModuleSignalIO>(),
                    binding<TweakModuleSignalIO>([](TweakModuleSignalIO& d, const tweakPageEntry& p,
                                                    II_miscCoreAccess*) {
                      // Two pointers are needed here: the settings to edit, and the stage that
                      // takes them up.
                      d.set(static_cast<qelSignalIOSettings*>(p.object), static_cast<II_qelcSignalIO*>(p.iface));
                    }));
  factory.setEditor(TWEAK_PAGE_TRANSFORMER, maker<TweakModuleTransformer>(),
                    binding<TweakModuleTransformer>([](TweakModuleTransformer& d, const tweakPageEntry& p,
                                                       II_miscCoreAccess*) {
                      d.set(static_cast<qelTransformerSettings*>(p.object));
                    }));
  factory.setEditor(TWEAK_PAGE_NFB, maker<TweakModuleNFB>(),
                    binding<TweakModuleNFB>([](TweakModuleNFB& d, const tweakPageEntry& p, II_miscCoreAccess* m) {
                      // This page's object is a single float rather than a record.
                      d.set(static_cast<float*>(p.object), m);
                    }));
  factory.setEditor(TWEAK_PAGE_CABINET_BOX, maker<TweakModuleCabinetBox>(),
                    binding<TweakModuleCabinetBox>([](TweakModuleCabinetBox& d, const tweakPageEntry& p,
                                                      II_miscCoreAccess*) {
                      d.setStruct(static_cast<qelCabinetBoxSettings*>(p.object));
                    }));
  factory.setEditor(TWEAK_PAGE_SPEAKERS, maker<TweakModuleSpeakers>(),
                    binding<TweakModuleSpeakers>([](TweakModuleSpeakers& d, const tweakPageEntry& p,
                                                    II_miscCoreAccess*) {
                      // The speaker count is in the record, while the speaker type is a separate
                      // integer that arrives through extra.
                      d.set(static_cast<qelSpeakerSettings*>(p.object), static_cast<int32_t*>(p.extra));
                    }));
  factory.setEditor(TWEAK_PAGE_MICROPHONE, maker<TweakModuleMiking>(),
                    binding<TweakModuleMiking>([](TweakModuleMiking& d, const tweakPageEntry& p, II_miscCoreAccess*) {
                      d.set(static_cast<qelMikingSettings*>(p.object));
                    }));
  factory.setEditor(TWEAK_PAGE_DB_F, maker<TweakModuleDB>(),
                    binding<TweakModuleDB>([](TweakModuleDB& d, const tweakPageEntry& p, II_miscCoreAccess*) {
                      // On the level pages iface carries plain numbers, not an interface, and
                      // count goes along with the pointers.
                      d.set(static_cast<float*>(p.object), static_cast<float*>(p.iface), static_cast<float*>(p.extra),
                            p.count);
                    }));
  factory.setEditor(TWEAK_PAGE_DB_D, maker<TweakModuleDB>(),
                    binding<TweakModuleDB>([](TweakModuleDB& d, const tweakPageEntry& p, II_miscCoreAccess*) {
                      // The object stays float on the double page too; only iface and extra change
                      // to double, and their types select the matching set.
                      d.set(static_cast<float*>(p.object), static_cast<double*>(p.iface),
                            static_cast<double*>(p.extra), p.count);
                    }));
  // These bind through the interfaces the modules' own binders use.
  factory.setEditor(TWEAK_PAGE_TONESTACK, maker<TweakModuleTonestack>());
  factory.setEditor(TWEAK_PAGE_FILTER_F, maker<TweakModuleGenfilter>());
  // One dialog class serves both precisions, so the two filter pages differ here only in their
  // slot.
  factory.setEditor(TWEAK_PAGE_FILTER_D, maker<TweakModuleGenfilter>());
}
