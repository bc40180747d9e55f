#include "gui/framework/tweak/qelTweakEditorFactory.h"
#include "gui/tweak/measure/qelMeasureRegistrations.h"

// Each editor and measurement of the program adds its slot here.
void qelRegisterTweakEditors(qelTweakEditorFactory& factory) { qelRegisterMeasureDialogs(factory); }
