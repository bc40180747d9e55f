#include "gui/framework/tweak/qelTweakEditorFactory.h"

// Each editor and measurement of the program adds its slot here.
void qelRegisterTweakEditors(qelTweakEditorFactory&) {}
