#pragma once

// Fills the editor factory's slots of the model-internals editors: power supply,
// signal stage, transformer, feedback loop, tone stack, generic filters, cabinet box,
// speakers, microphone and both level pages.

class qelTweakEditorFactory;

void qelRegisterModelEditors(qelTweakEditorFactory& factory);
