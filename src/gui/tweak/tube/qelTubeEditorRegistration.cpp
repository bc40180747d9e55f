#include "gui/tweak/tube/qelTubeEditorRegistration.h"

#include "framework/II_miscTweakPages.h"
#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/tweak/tube/TweakModuleTubeV2.h"

void qelRegisterTubeEditor(qelTweakEditorFactory& factory) {
  // Bound through its tube-editor interface, by a page or by the module's binder.
  factory.setEditor(TWEAK_PAGE_TUBE, [](wxWindow* parent, const wxString& caption, long style) -> std::unique_ptr<wxDialog> {
    return std::make_unique<TweakModuleTubeV2>(parent, -1, caption, wxDefaultPosition, wxSize(400, 300), style);
  });
}
