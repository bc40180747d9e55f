#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/tweak/editors/qelTweakModelEditorSlots.h"
#include "gui/tweak/measure/qelMeasureRegistrations.h"
#include "gui/tweak/tube/qelTubeEditorRegistration.h"

// Each editor and measurement of the program adds its slot here.
void qelRegisterTweakEditors(qelTweakEditorFactory& factory) {
  qelRegisterModelEditors(factory);
  qelRegisterMeasureDialogs(factory);
  qelRegisterTubeEditor(factory);
}
