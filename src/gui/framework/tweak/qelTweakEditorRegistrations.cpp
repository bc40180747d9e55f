#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/tweak/editors/qelTweakModelEditorSlots.h"

// Each editor and measurement of the program adds its slot here.
void qelRegisterTweakEditors(qelTweakEditorFactory& factory) { qelRegisterModelEditors(factory); }
