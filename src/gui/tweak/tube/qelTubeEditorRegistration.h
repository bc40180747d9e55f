#pragma once

// The tube stage editor's slot of the Tweak editor factory.

class qelTweakEditorFactory;

void qelRegisterTubeEditor(qelTweakEditorFactory& factory);
